/*
 * Checks the label component that shows a localized string in its object's Text, and the language
 * button that switches and saves the locale. Both are built on game objects in a test host. A
 * label or button follows changes while it is active and enabled, and takes the current state when
 * it is turned on again. The settings are process-wide and reset around each test; starting them
 * is left to the test, because one case needs them not yet started.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/JosaFormatter.h"
#include "localization/LanguagePreference.h"
#include "ui/LanguageOption.h"
#include "ui/LocalizedLabel.h"

namespace Velmora::Ossward {
namespace {

namespace Settings = Engine::LocalizationSettings;
using UI::LocalizedLabel;

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Reset();
    Settings::AddFormatter(std::make_unique<Localization::JosaFormatter>());
    host = std::make_unique<Engine::TestHost>();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the host goes before the settings that its labels and buttons use.
    host.reset();
    Settings::Reset();
  }
  static void Start(const char* code) {
    Settings::Initialize(std::filesystem::path(OSSWARD_TEST_DATA_DIR) / "tables");
    // No startup selector is added, so the wanted language is selected explicitly.
    Settings::SetSelectedLocale(Settings::GetLocale(code));
  }
  static void Select(const char* code) { Settings::SetSelectedLocale(Settings::GetLocale(code)); }

  // Built the way screens build labels: inactive, variables, then active.
  LocalizedLabel* Build(const char* name, const char* key, const std::function<void(LocalizedLabel&)>& vars = {}) {
    auto* go = Engine::GameObject::Create(name, nullptr, true);
    // Keeps the label from showing anything before its reference and variables are set; otherwise
    // a half-filled text could appear first.
    go->SetActive(false);
    auto* label = go->AddComponent<LocalizedLabel>();
    label->text.SetReference("UI", key);
    // Calling an empty std::function throws, so the default argument has to be skipped.
    if (vars) vars(*label);
    go->SetActive(true);
    // The pointer is borrowed: the label belongs to its object and goes when that is destroyed.
    return label;
  }
  static std::string Shown(LocalizedLabel* l) { return l->Label()->GetText(); }

  std::unique_ptr<Engine::TestHost> host;
};

TEST_F(LabelTest, AddsATextOnlyWhenItsObjectHasNone) {
  Start("en");
  auto* bare = Engine::GameObject::Create("Bare", nullptr, true);
  auto* label = bare->AddComponent<LocalizedLabel>();
  std::vector<Engine::Text*> texts;
  bare->GetComponents(texts);
  // Exactly one Text may exist, and the label must point to it. The styled object below starts
  // with its own Text, so there nothing may be added.
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(label->Label(), texts[0]);

  auto* styled = Engine::GameObject::Create("Styled", nullptr, true);
  auto* own = styled->AddComponent<Engine::Text>();
  own->SetText("Authored");
  auto* second = styled->AddComponent<LocalizedLabel>();
  texts.clear();
  styled->GetComponents(texts);
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(second->Label(), own);
  EXPECT_EQ(own->GetText(), "Authored");  // no reference yet: left alone
  // This object is active, so setting the reference is enough to replace the authored text at
  // once.
  second->text.SetReference("UI", "chapter.1.name");
  EXPECT_EQ(own->GetText(), "The Barrow");
}

TEST_F(LabelTest, TheFirstTextShownIsAlreadyFormatted) {
  Start("en");
  std::vector<std::string> seen;
  auto* go = Engine::GameObject::Create("Gold", nullptr, true);
  go->SetActive(false);
  auto* label = go->AddComponent<LocalizedLabel>();
  label->text.SetReference("UI", "gold");
  label->SetInt("gold", 1200);
  EXPECT_EQ(label->Label()->GetText(), "");  // nothing looked up while inactive
  go->SetActive(true);
  EXPECT_EQ(Shown(label), "1,200 gold");
  label->SetInt("gold", 1300);
  EXPECT_EQ(Shown(label), "1,300 gold");
}

TEST_F(LabelTest, SetIntReplacesARealVariableAndSetFloatAnInteger) {
  Start("en");
  auto* label = Build("Value", "value", [](LocalizedLabel& l) { l.SetFloat("value", 2.25f); });
  EXPECT_EQ(Shown(label), "Value 2.3");
  label->SetInt("value", 5);
  EXPECT_EQ(Shown(label), "Value 5");
  // A name holds one variable of one kind, so after SetInt the lookup as a float gives null;
  // SetFloat below works the same way in the other direction.
  EXPECT_EQ(label->text.FindFloat("value"), nullptr);
  ASSERT_NE(label->text.FindInt("value"), nullptr);
  EXPECT_EQ(label->text.FindInt("value")->Value(), 5);
  label->SetFloat("value", 0.5f);
  EXPECT_EQ(Shown(label), "Value 0.5");
  EXPECT_EQ(label->text.FindInt("value"), nullptr);
}

TEST_F(LabelTest, SetLocalizedRepointsTheNestedStringInsteadOfAddingOne) {
  Start("en");
  auto* label = Build("Region", "stage_select.region", [](LocalizedLabel& l) {
    l.SetInt("region", 1);
    l.SetLocalized("name", "UI", "chapter.1.name");
  });
  EXPECT_EQ(Shown(label), "Region 1: The Barrow");
  Engine::LocalizedString* nested = label->text.FindNested("name");
  ASSERT_NE(nested, nullptr);
  label->SetInt("region", 2);
  label->SetLocalized("name", "UI", "chapter.2.name");
  // Comparing addresses proves that the nested string was repointed, not replaced by a new one
  // with an equal text.
  EXPECT_EQ(label->text.FindNested("name"), nested);  // the same nested string
  EXPECT_EQ(Shown(label), "Region 2: Ashen Fields");
  label->SetInt("name", 3);  // another kind replaces it
  // The nested string is no longer held under this name, so the pointer taken above must not be
  // used from here on.
  EXPECT_EQ(label->text.FindNested("name"), nullptr);
  EXPECT_EQ(Shown(label), "Region 2: 3");
}

TEST_F(LabelTest, ALocaleSwitchReformatsEnabledLabelsAndADisabledOneCatchesUpWhenEnabled) {
  Start("en");
  auto* region = Build("Region", "stage_select.region", [](LocalizedLabel& l) {
    l.SetInt("region", 1);
    l.SetLocalized("name", "UI", "chapter.1.name");
  });
  auto* summon =
      Build("Summon", "summon", [](LocalizedLabel& l) { l.SetLocalized("unit", "Game", "unit.sword.name"); });
  auto* hidden = Build("Hidden", "chapter.1.name");
  EXPECT_EQ(Shown(summon), "Summon Sword");
  // Turns off the whole object; further down the component alone is disabled, and both must stop
  // the updates.
  hidden->Owner().SetActive(false);

  Select("ko");
  EXPECT_EQ(Shown(region), "지역 1: 무덤");
  // The sword's Korean name ends in a consonant, so the registered particle formatter writes 을.
  EXPECT_EQ(Shown(summon), "검을 소환하세요");
  EXPECT_EQ(Shown(hidden), "The Barrow");  // kept its last text

  hidden->text.SetReference("UI", "chapter.2.name");  // changed while inactive
  EXPECT_EQ(Shown(hidden), "The Barrow");
  // Becoming active picks up the new language and the new reference together.
  hidden->Owner().SetActive(true);
  EXPECT_EQ(Shown(hidden), "잿빛 들판");

  hidden->SetEnabled(false);
  Select("en");
  EXPECT_EQ(Shown(hidden), "잿빛 들판");
  hidden->SetEnabled(true);
  EXPECT_EQ(Shown(hidden), "Ashen Fields");
  EXPECT_EQ(Shown(region), "Region 1: The Barrow");
}

TEST_F(LabelTest, ADestroyedLabelIsNoLongerDelivered) {
  Start("en");
  auto* label = Build("Gone", "chapter.1.name");
  // A second label on the same key shows that the switch was really delivered, so the test cannot
  // pass just because nothing was sent.
  auto* kept = Build("Kept", "chapter.1.name");
  Engine::Objects::Destroy(&label->Owner());
  // Runs a frame after the request to destroy, and the next line makes sure the object is gone
  // before the locale changes.
  host->Step();
  ASSERT_EQ(host->Find("Gone"), nullptr);
  Select("ko");  // must not reach the freed label
  EXPECT_EQ(Shown(kept), "무덤");
}

class LanguageOptionTest : public LabelTest {
 protected:
  Localization::LanguageOption* Button(const char* code) {
    auto* go = Engine::GameObject::Create(std::string("Lang_") + code, nullptr, true);
    go->AddComponent<Engine::Image>();
    go->AddComponent<Engine::Button>();
    auto* option = go->AddComponent<Localization::LanguageOption>();
    option->localeCode = code;
    // The object is already active when the component is added, before its code is set, so the
    // tint has to be brought up to date by hand.
    option->Refresh(Settings::SelectedLocale());
    return option;
  }
  static Engine::Color ColorOf(Localization::LanguageOption* o) {
    // Reads the Image without a null check, so it may only be given options whose object has one.
    return o->Owner().GetComponent<Engine::Image>()->GetColor();
  }
  // The two tints are compared with what the component sets, so they must change together with its
  // colours.
  const Engine::Color normal{0.22f, 0.18f, 0.30f, 1};
  const Engine::Color selected{0.36f, 0.27f, 0.52f, 1};
};

TEST_F(LanguageOptionTest, SelectingSavesTheChoiceAndRetintsEveryButton) {
  Start("ko");
  auto* ko = Button("ko");
  auto* en = Button("en");
  EXPECT_EQ(ColorOf(ko), selected);
  EXPECT_EQ(ColorOf(en), normal);
  auto* label = Build("Title", "chapter.1.name");
  // Only the English button is clicked; the Korean one has to lose its tint through the change of
  // locale.
  en->Select();
  EXPECT_EQ(Settings::SelectedLocale()->code, "en");
  EXPECT_EQ(Localization::LanguagePreference::Saved(), "en");
  EXPECT_EQ(ColorOf(en), selected);
  EXPECT_EQ(ColorOf(ko), normal);
  EXPECT_EQ(Shown(label), "The Barrow");
}

TEST_F(LanguageOptionTest, AClickBeforeTheServiceStartedOrForAnUnofferedCodeIsIgnored) {
  // The settings are not started yet, so the selected locale passed to Refresh is null and the
  // button takes the normal tint.
  auto* en = Button("en");
  EXPECT_EQ(ColorOf(en), normal);
  en->Select();
  // An ignored click must not be saved either, or it would decide the language at the next start.
  EXPECT_EQ(Localization::LanguagePreference::Saved(), "");
  EXPECT_EQ(Settings::SelectedLocale(), nullptr);

  Start("ko");
  auto* fr = Button("fr");
  fr->Select();
  EXPECT_EQ(Localization::LanguagePreference::Saved(), "");
  EXPECT_EQ(Settings::SelectedLocale()->code, "ko");
  EXPECT_EQ(ColorOf(fr), normal);
}

TEST_F(LanguageOptionTest, AButtonEnabledAfterStartUpTakesTheCurrentSelectionAtOnce) {
  Start("en");
  auto* go = Engine::GameObject::Create("Lang_en", nullptr, true);
  // Inactive while it is built, so the code is set before the button is first enabled and no call
  // to Refresh is needed.
  go->SetActive(false);
  go->AddComponent<Engine::Image>();
  auto* option = go->AddComponent<Localization::LanguageOption>();
  option->localeCode = "en";
  go->SetActive(true);
  EXPECT_EQ(ColorOf(option), selected);
  go->SetActive(false);
  Select("ko");  // not listening while disabled
  EXPECT_EQ(ColorOf(option), selected);
  go->SetActive(true);
  // Enabling compares the code with the selection anew: "ko" is selected by now, so the "en"
  // button loses its tint.
  EXPECT_EQ(ColorOf(option), normal);
}

}  // namespace
}  // namespace Velmora::Ossward
