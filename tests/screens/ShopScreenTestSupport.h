/*
 * Fills the audio catalogue with silent stand-alone clips, boots a screen on a prepared profile
 * and reads widgets back by path. A profile is made first, with WithBag, Staff and Armor, and then
 * handed to BootOn, which clears the save count and the sound log so that a test counts what its
 * own actions cause.
 */
#pragma once
// The menu screen host with the real equipment, hero skills and shop
// recipes and the sounds those screens play, plus profile builders.

#include <string>
#include <vector>

#include "TitleStageArmySupport.h"
#include "data/ItemKind.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/Button.h"
#include "progress/PlayerProfile.h"
#include "ui/LocalizedLabel.h"

namespace Velmora::Ossward::UI::MenuTesting {

class ShopScreensTest : public MenuScreenTest {
 protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    for (const char* id : {"ui_buy", "coin", "gem", "gacha_open", "gacha_new", "gacha_card"}) {
      // The catalogue entry below keeps a raw pointer, so the clip is owned by the clips list,
      // where it stays put even when the list grows.
      clips.push_back(std::make_unique<Engine::AudioClip>(id, "", 0.f));
      sounds.sounds.push_back({id, clips.back().get(), 1});
    }
    Audio::GameAudio::Instance()->SetCatalog(&sounds);
  }

  // Boots `screen` on `profile` and forgets the saves and sounds of the start.
  void BootOn(const std::string& screen, Progress::PlayerProfile profile) {
    SetProfile(std::move(profile));
    host->Boot(screen);
    ASSERT_EQ(host->CurrentScreen(), screen);
    saveCount = 0;
    device.ClearLog();
  }

  LocalizedLabel* Label(std::string_view path) const { return Get<LocalizedLabel>(path); }
  std::string Key(std::string_view path) const { return Label(path)->text.Entry(); }
  int IntVar(std::string_view path, std::string_view name) const {
    auto* v = Label(path)->text.FindInt(name);
    // A number far from the prices and counts in use marks a missing variable, so the comparison
    // fails instead of dereferencing null.
    return v ? v->Value() : -999999;
  }
  bool Interactable(std::string_view path) const { return ButtonAt(path)->Interactable(); }
  bool ActiveInTree(std::string_view path) const { return host->Require(path).ActiveInHierarchy(); }
  std::vector<std::string> ChildNames(std::string_view path) const {
    std::vector<std::string> names;
    // A destroyed child can still be listed under its parent, so it is filtered out here.
    for (Engine::Transform* child : host->Require(path).GetTransform().Children())
      if (!child->Owner().IsDestroyed()) names.push_back(child->Owner().Name());
    return names;
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const auto& s : device.Log()) out.push_back(s.clip);
    return out;
  }
  static std::string N0(int n) { return Engine::NumberFormat::Format(n, "N0"); }

  // A profile whose starter kit is settled, with the given bag.
  static Progress::PlayerProfile WithBag(std::vector<Progress::ItemEntry> bag, int gold = 0, int gems = 0) {
    Progress::PlayerProfile p;
    p.starterKitGiven = true;
    p.gold = gold;
    p.gems = gems;
    int next = 1;
    // The next free uid is one above the highest in the bag: uids 3 and 7 give 8, an empty bag
    // gives 1. It is worked out before the bag is moved from.
    for (const auto& item : bag) next = std::max(next, item.uid + 1);
    p.items = std::move(bag);
    p.nextItemUid = next;
    return p;
  }
  static Progress::ItemEntry Staff(int uid, std::string id, int e = 0) {
    return {uid, Data::ItemKind::Staff, std::move(id), e};
  }
  static Progress::ItemEntry Armor(int uid, std::string id, int e = 0) {
    return {uid, Data::ItemKind::Armor, std::move(id), e};
  }
};

}  // namespace Velmora::Ossward::UI::MenuTesting
