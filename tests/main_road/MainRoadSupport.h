#pragma once
// The whole game as a player meets it, with no window: the real content and
// start-up, a fresh data folder per test, a 1920 x 1080 host on a virtual
// clock, and a fake audio device whose log names each sound by its id (the
// shipped catalogue's ids, over silent clips).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/GameAudio.h"
#include "audio/SoundCatalog.h"
#include "battle_screen/BattleController.h"
#include "common/Event.h"
#include "data/ContentLoader.h"
#include "data/MenuCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/FakeAudioDevice.h"
#include "engine/headless/TestHost.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Button.h"
#include "localization/LanguagePreference.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"
#include "screens/GameStartup.h"
#include "ui/Popup.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::MainRoad {

using Engine::Key;
using Progress::ProfileStore;
using Progress::StageSelection;

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// Every id of the shipped sound catalogue, each on a silent clip named after it.
class LoggedSounds {
 public:
  LoggedSounds() {
    std::ifstream in(std::filesystem::path(OSSWARD_CONTENT_DIR) / "audio" / "SoundCatalog.json");
    const auto document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.contains("sounds")) return;
    for (const auto& entry : document["sounds"]) {
      const std::string id = entry.value("id", "");
      if (id.empty()) continue;
      clips.push_back(std::make_unique<Engine::AudioClip>(id, "", 0.f));
      catalog.sounds.push_back({id, clips.back().get(), 1});
    }
  }
  std::vector<std::unique_ptr<Engine::AudioClip>> clips;
  Audio::SoundCatalog catalog;
};

// A player far along the road: regions cleared with stars, money, levels,
// skill points and a bag of every item, some equipped.
inline void MakeVeteran(Progress::PlayerProfile& p) {
  p.highestCleared = 40;
  p.bossesDefeated = 3;
  p.gold = 2'000'000;
  p.gems = 9'000;
  p.heroLevel = 30;
  p.skillPoints = 4;
  for (int stage = 1; stage <= 40; ++stage) p.stars.push_back({std::to_string(stage), stage % 2 ? 7 : 3});
  for (const Data::UnitData* unit : Data::MenuCatalog::Current()->units)
    if (unit) p.units.push_back({unit->id, 7});
  const auto* items = Engine::Assets::Load<Data::ItemCatalog>(Data::ContentNames::Items);
  ASSERT_NE(items, nullptr);
  for (const auto& staff : items->staffs)
    if (staff.spell) p.items.push_back({p.nextItemUid++, Data::ItemKind::Staff, staff.spell->id, 3});
  for (const auto& piece : items->armor) p.items.push_back({p.nextItemUid++, Data::ItemKind::Armor, piece.id, 2});
  for (const auto& item : p.items) {
    auto& slots = item.kind == Data::ItemKind::Staff ? p.equippedStaffs : p.equippedArmor;
    if (slots.size() < 2) slots.push_back(item.uid);
    p.seenItems.push_back(item.id);
  }
  p.starterKitGiven = true;
}

class MainRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    host = std::make_unique<Engine::TestHost>(Engine::TestHost::Options{.content = OSSWARD_CONTENT_DIR, .data = {}});
    // The start-up locale otherwise follows the machine's.
    Localization::LanguagePreference::Save("en");
    std::vector<std::string> problems;
    ASSERT_TRUE(UI::StartGame(problems)) << Joined(problems);
    ASSERT_FALSE(sounds.catalog.sounds.empty());
    Audio::GameAudio::Instance()->SetCatalog(&sounds.catalog);
    saves = ProfileStore::Saved.Connect([this] { ++saveCount; });
  }

  void TearDown() override {
    saves.Disconnect();
    host.reset();
    ResetProcessState();
  }

  // What lives for the process between screens and hosts.
  static void ResetProcessState() {
    Engine::Time::SetTimeScale(1);
    ProfileStore::Unload();
    ProfileStore::SetFolderOverride("");
    StageSelection::SetNumber(1);
    StageSelection::SetRegion(0);
    UI::UiSkin::Forget();
    Data::MenuCatalog::ForgetCurrent();
    Engine::LocalizationSettings::Reset();
  }

  // Clicks through the real raycast; fails the test when something else is hit.
  void Tap(const std::string& path) {
    const auto hit = host->Click(path);
    ASSERT_TRUE(hit) << "nothing under " << path;
    ASSERT_TRUE(hit.hitPath.starts_with(path)) << "the click on " << path << " landed on " << hit.hitPath;
  }
  // A screen load lands at the end of the frame that asked for it.
  void ExpectScreen(const std::string& name) {
    host->Step();
    ASSERT_EQ(host->CurrentScreen(), name);
  }
  bool Shown(const std::string& path) const {
    Engine::GameObject* go = host->Find(path);
    return go && go->ActiveInHierarchy();
  }
  Engine::Button* ButtonAt(const std::string& path) const { return host->Require(path).GetComponent<Engine::Button>(); }

  Battle::BattleController* Battle() const { return Engine::World::Get().FindAnyOfType<Battle::BattleController>(); }
  const Battle::BattleSimulation& Sim() const { return *Battle()->Simulation(); }

  std::vector<std::string> SoundsPlayed() const {
    std::vector<std::string> ids;
    for (const auto& start : device.Log()) ids.push_back(start.clip);
    return ids;
  }
  int Played(const std::string& id) const {
    const auto ids = SoundsPlayed();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }
  // Where the id was first started after `from`, or -1.
  int IndexOf(const std::string& id, int from = 0) const {
    const auto ids = SoundsPlayed();
    for (int i = std::max(from, 0); i < static_cast<int>(ids.size()); ++i)
      if (ids[static_cast<std::size_t>(i)] == id) return i;
    return -1;
  }

  // Every unit of the menu's army unlocked at the level given, nothing else
  // changed: still no stage cleared.
  static void RaiseArmy(int level) {
    Progress::PlayerProfile& profile = ProfileStore::Current();
    profile.units.clear();
    for (const Data::UnitData* unit : Data::MenuCatalog::Current()->units)
      if (unit) profile.units.push_back({unit->id, level});
  }

  // From the title to a running battle of stage 1, the way a player goes.
  void WalkIntoFirstBattle() {
    host->Boot("Title");
    ASSERT_EQ(host->CurrentScreen(), "Title");
    Tap("Canvas/StartButton");
    ExpectScreen("StageSelect");
    Tap("StageSelect/Grid/Stage_1");
    ExpectScreen("Battle");
    ASSERT_NE(Battle(), nullptr);
    ASSERT_NE(Battle()->Simulation(), nullptr);
  }

  // Stage 1 won by the scripted player with the whole army open at level 1
  // (a lone skeleton soldier, the real fresh deck, does not carry it).
  void WinStageOne() {
    RaiseArmy(1);
    WalkIntoFirstBattle();
    if (HasFatalFailure()) return;
    const int frames = PlayOut({}, 60 * 60 * 4);
    ASSERT_EQ(Sim().Result(), Battle::BattleResult::Victory)
        << "after " << frames << " frames; hero " << Sim().Hero().Hp << " of " << Sim().Hero().MaxHp << ", enemy base "
        << Sim().EnemyBase().Hp << ", " << Played("summon") << " summons";
  }

  struct Player {
    bool summon = true;
    bool cast = true;
    bool advance = true;
  };
  // Plays the running battle through the screen's own controls until it is
  // decided or the frames run out: a summon slot is tapped whenever the soul
  // pays for it, a spell key pressed whenever the mana does, and the hero
  // walked behind the army's front (right on key D, back on key A), falling
  // back while hurt. Returns the frames used.
  int PlayOut(Player player, int maxFrames) {
    const std::uint64_t first = Engine::Time::FrameCount();
    auto used = [&] { return static_cast<int>(Engine::Time::FrameCount() - first); };
    auto running = [&] { return Sim().Result() == Battle::BattleResult::InProgress; };
    int heading = 0;
    auto head = [&](int to) {
      if (to == heading) return;
      if (heading != 0) host->HoldKey(heading > 0 ? Key::D : Key::A, false);
      if (to != 0) host->HoldKey(to > 0 ? Key::D : Key::A, true);
      heading = to;
    };
    while (running() && used() < maxFrames) {
      if (player.summon)
        for (const Data::UnitData* unit : Battle()->Deck()) {
          const std::string slot = "BattleHud/Summon_" + unit->id;
          Engine::GameObject* go = host->Find(slot);
          const auto* button = go ? go->GetComponent<Engine::Button>() : nullptr;
          if (running() && button && button->Interactable() && go->ActiveInHierarchy() &&
              Sim().Soul() >= static_cast<float>(unit->soulCost) && Sim().SummonCooldown(*unit) <= 0)
            host->Click(slot);
        }
      // Destiny hands and the graveyard's rally, where the stage has them.
      for (int card = 0; player.summon && card < static_cast<int>(Sim().Cards().size()); ++card) {
        const std::string path = "BattleHud/Card_" + std::to_string(card);
        if (running() && Shown(path)) host->Click(path);
      }
      if (player.summon && running() && Shown("BattleHud/Rally") &&
          Sim().Mana() >= static_cast<float>(Sim().Config().graveyardRallyMana))
        host->Click("BattleHud/Rally");
      if (player.cast) {
        // The healing staff while the hero is hurt, the others otherwise.
        const auto staffs = Battle()->Staffs();
        const bool hurt = Sim().Hero().Hp < Sim().Hero().MaxHp * HealBelow;
        for (std::size_t k = 0; k < staffs.size() && k < 3; ++k) {
          const Data::SpellData* spell = staffs[k].spell;
          if (!spell || (spell->kind == Data::SpellKind::Mend) != hurt) continue;
          if (running() && Sim().SpellCooldown() <= 0 && Sim().Mana() >= static_cast<float>(Sim().ManaCost(*spell)))
            host->TapKey(static_cast<Key>(static_cast<int>(Key::Alpha1) + static_cast<int>(k)));
        }
      }
      if (player.advance) head(Heading());
      host->Step(10);
    }
    head(0);
    // The end of the battle and its panel come with the next frames.
    host->Step(3);
    return used();
  }

  static inline float HurtShare = 0.3f, BehindFront = 150, HealBelow = 0.7f;
  // Right while the army is well ahead, back while hurt, else stand.
  int Heading() const {
    const Battle::Combatant& hero = Sim().Hero();
    if (hero.Hp < hero.MaxHp * HurtShare) return -1;
    float front = -1;
    for (const Battle::Combatant* body : Sim().Combatants())
      if (body->IsAlive() && body->Team == Battle::Team::Undead && body->Kind == Battle::CombatantKind::Unit)
        front = std::max(front, body->X);
    if (front > 0 && hero.X < front - BehindFront) return 1;
    return 0;
  }

  std::string WarningsAndErrors() const {
    std::string all;
    for (const auto& e : host->LogEntries())
      if (e.level != Engine::Log::Level::Info) all += e.text + "\n";
    return all;
  }

  Engine::FakeAudioDevice device;
  LoggedSounds sounds;
  std::unique_ptr<Engine::TestHost> host;
  int saveCount = 0;
  Connection saves;
};

}  // namespace Velmora::Ossward::MainRoad
