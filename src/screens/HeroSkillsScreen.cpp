/*
 * Builds the hero's skill page once in Start and from then on only repaints it from the current
 * profile. Clicks lead to Learn, Reroll and ResetSkills, which change the profile through
 * HeroSkills and report success to MenuSave; the handler connected in OnEnable answers changes
 * with Refresh. Offer cards stand for positions in the profile's skillOffer, while list rows are
 * found by skill id. A reset takes two presses, and Update runs down the time allowed between
 * them.
 */
#include "screens/HeroSkillsScreen.h"

#include <string>

#include "audio/GameAudio.h"
#include "data/ContentLoader.h"
#include "data/HeroSkillCatalog.h"
#include "data/ProgressionConfig.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/HeroSkills.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"
#include "screens/MenuFrame.h"
#include "screens/MenuSave.h"
#include "screens/MenuWindows.h"
#include "screens/TitleMenu.h"
#include "ui/LocalizedLabel.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;
using Progress::HeroSkills;
using Progress::PlayerProfile;

HeroScreen::HeroScreen() = default;
HeroScreen::~HeroScreen() = default;

void HeroScreen::PlaceLabel(LocalizedLabel* label, Vector2 anchor, Vector2 position, Vector2 size) {
  MenuWindows::PlaceLabel(label, anchor, position, size);
}

void HeroScreen::OnEnable() {
  // The handler captures this, so the connection is kept and dropped in OnDisable. It may fire
  // before Start has built anything, which the first test in Refresh covers.
  m_Saved = MenuSave::OnChange([this] { Refresh(); });
}

void HeroScreen::OnDisable() { m_Saved.Disconnect(); }

void HeroScreen::Start() {
  m_Ui = std::make_unique<UiBuilder>(font);
  const UiBuilder& ui = *m_Ui;
  RectTransform* canvas = UiBuilder::CreateCanvas("Hero", 0.5f);
  UiSkin::Backdrop(canvas, "bg_menu_common");
  // The menu frame is still created, so the page keeps its navigation. m_Points stays null on this
  // path, and that makes every later Refresh return before it touches skills.
  if (!skills) {
    Log::Error("Hero screen: the skill catalogue is missing");
    MenuFrame::Create(ui, canvas, progression, MenuFrame::Tab::Revenant)->RevenantPages(true);
    return;
  }

  m_Points = ui.LocalizedText(canvas, "Points", "UI", "hero.points", 44, TextAlign::Left, {"points"});
  PlaceLabel(m_Points, UiBuilder::TopLeft, {Margin, -222}, {580, 60});
  m_Hint = ui.LocalizedText(canvas, "Hint", "UI", "hero.pick_hint", 32, TextAlign::Left);
  PlaceLabel(m_Hint, UiBuilder::TopLeft, {Margin, -280}, {580, 46});
  m_Reroll = ActionButton(ui, canvas, "RerollButton", UiBuilder::TopLeft, {660, -222}, {RerollWidth, 96}, LearnColor,
                          "hero.reroll_free", m_RerollLabel);
  m_Reroll->OnClick.Connect([this] { Reroll(); });
  m_Reset = ActionButton(ui, canvas, "ResetButton", UiBuilder::TopRight, {-40, -142}, {430, 76}, BackColor,
                         "hero.reset", m_ResetLabel);
  m_Reset->OnClick.Connect([this] { ResetSkills(); });

  // The number of cards is fixed here by the catalogue; Refresh hides those the current offer
  // doesn't fill.
  for (int i = 0; i < skills->offerCount; ++i)
    m_Offers.push_back(AddOffer(ui, canvas, i, {Margin, -350.f - OfferPitch * static_cast<float>(i)}));

  // The second column starts at the first aura skill and takes every later
  // skill, aura or not.
  int c = 0, r = 0;
  // c is the column and r the next free row in it, with row 0 kept for the heading. Two personal
  // skills followed by an aura skill land at column 0 rows 1 and 2, then column 1 row 1. A list
  // that begins with an aura skill leaves column 0 empty.
  for (const Data::HeroSkill& skill : skills->skills) {
    if (skill.aura && c == 0) {
      c = 1;
      AddHeading(ui, canvas, 1, "hero.aura");
      r = 1;
    } else if (r == 0) {
      AddHeading(ui, canvas, c, skill.aura ? "hero.aura" : "hero.personal");
      r = 1;
    }
    AddRow(ui, canvas, skill,
           {ListLeft + ColumnPitch * static_cast<float>(c), ListTop - RowHeight * static_cast<float>(r)});
    ++r;
  }

  MenuFrame::Create(ui, canvas, progression, MenuFrame::Tab::Revenant)->RevenantPages(true);

  PlayerProfile& profile = Progress::ProfileStore::Current();
  // Taken before EnsureOffer runs, so that a change is reported only when an empty offer was
  // filled. Opening the page with an offer already in place reports none.
  const bool hadOffer = !profile.skillOffer.empty();
  HeroSkills::EnsureOffer(profile, *skills, *m_Random);
  if (!hadOffer && !profile.skillOffer.empty()) MenuSave::AfterChange();
  // The labels still hold their initial texts and the cards no skill, so this first repaint is
  // needed whether or not a change was reported.
  Refresh();
}

// The colour also picks the skin: LearnColor asks UiSkin for the highlighted kind of button, any
// other colour for the plain one. The label comes back through the reference because Refresh
// changes its key and its "gems" number later.
Engine::Button* HeroScreen::ActionButton(const UiBuilder& ui, RectTransform* canvas, const std::string& name,
                                         Vector2 anchor, Vector2 position, Vector2 size, Color color,
                                         const std::string& key, LocalizedLabel*& label) {
  RectTransform* rect = UiBuilder::Place(canvas, name, anchor, position, size);
  Image* image = UiBuilder::AddImage(rect->Owner(), color);
  auto* button = rect->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(image);
  UiSkin::Button(*button, *image, color == LearnColor);
  label = ui.LocalizedText(rect, "Label", "UI", key, 32, TextAlign::Center, {"gems"});
  UiBuilder::Stretch(label->Owner().Rect(), {0, 0}, {1, 1}, 8);
  return button;
}

HeroScreen::Offer HeroScreen::AddOffer(const UiBuilder& ui, RectTransform* canvas, int index, Vector2 position) {
  Offer offer;
  RectTransform* root = UiBuilder::Place(canvas, "Offer_" + std::to_string(index), UiBuilder::TopLeft, position,
                                         {OfferWidth, OfferHeight});
  offer.root = &root->Owner();
  // The panel sprite decides the layout. With it the card gets an icon and the texts start at 18%
  // of the width; without it there is no icon and they start at 3%. offer.icon can therefore be
  // null, and Refresh tests it.
  const bool panel = UiSkin::Dress(*UiBuilder::AddImage(root->Owner(), CardColor), "ui_panel", true);
  if (panel) {
    offer.icon = UiSkin::Icon(root, "Icon", "ui_slot", {0, 0.5f}, {18, 0}, {130, 130});
    if (offer.icon) offer.icon->SetRaycastTarget(false);
  }
  const float x0 = panel ? 0.18f : 0.03f;

  // The skill named here and in the description only gives the labels a valid key to start with;
  // Refresh puts in the offered skill's keys before the card is used.
  offer.name = ui.LocalizedText(root, "Name", "Game", "skill.sturdy_bones.name", 38, TextAlign::Left);
  UiBuilder::Stretch(offer.name->Owner().Rect(), {x0, 0.55f}, {0.55f, 0.95f}, 4);
  offer.level = ui.LocalizedText(root, "Level", "UI", "hero.skill_level", 32, TextAlign::Left, {"level", "max"});
  UiBuilder::Stretch(offer.level->Owner().Rect(), {0.55f, 0.55f}, {0.76f, 0.95f}, 4);
  offer.description = ui.LocalizedText(root, "Description", "Game", "skill.sturdy_bones.desc", 28, TextAlign::Left);
  UiBuilder::Stretch(offer.description->Owner().Rect(), {x0, 0.08f}, {0.76f, 0.55f}, 4);
  // A long description takes a second line at its full size instead of
  // shrinking to fit one.
  offer.description->Label()->SetWordWrap(true);

  RectTransform* learn = UiBuilder::Stretch(root, "LearnButton", {0.78f, 0}, {1, 1}, 16);
  Image* learnImage = UiBuilder::AddImage(learn->Owner(), LearnColor);
  auto* button = learn->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(learnImage);
  UiSkin::Button(*button, *learnImage, true);
  // The position is captured, not a skill id, because the same card shows another skill after each
  // new offer. Learn looks the id up at the click.
  button->OnClick.Connect([this, index] { Learn(index); });
  LocalizedLabel* label = ui.LocalizedText(learn, "Label", "UI", "hero.learn", 38, TextAlign::Center);
  UiBuilder::Stretch(label->Owner().Rect(), {0, 0}, {1, 1}, 8);
  return offer;
}

// The heading sits at ListTop, as row 0 of its column, so the skills below it start one RowHeight
// lower.
void HeroScreen::AddHeading(const UiBuilder& ui, RectTransform* canvas, int column, const char* key) {
  LocalizedLabel* heading =
      ui.LocalizedText(canvas, "Heading_" + std::to_string(column), "UI", key, 32, TextAlign::Left);
  PlaceLabel(heading, UiBuilder::TopLeft, {ListLeft + ColumnPitch * static_cast<float>(column), ListTop},
             {ListColumnWidth, RowHeight});
  if (auto* text = heading->Owner().GetComponent<Engine::Text>()) text->SetColor(Dim);
}

void HeroScreen::AddRow(const UiBuilder& ui, RectTransform* canvas, const Data::HeroSkill& skill, Vector2 position) {
  RectTransform* row =
      UiBuilder::Place(canvas, "Skill_" + skill.id, UiBuilder::TopLeft, position, {ListColumnWidth, RowHeight});
  Image* icon = UiSkin::Icon(row, "Icon", "icon_skill_" + skill.id, {0, 0.5f}, {0, 0}, {38, 38});
  LocalizedLabel* name = ui.LocalizedText(row, "Name", "Game", skill.NameKey(), 28, TextAlign::Left);
  UiBuilder::Stretch(name->Owner().Rect(), {0, 0}, {0.7f, 1}, 2);
  // The icon is 38 wide, so the name moves to 46 to leave a gap of 8. With no icon the name keeps
  // the full left edge.
  if (icon) name->Owner().Rect()->SetOffsetMin({46, 2});
  // Copied so that the lambda holds a plain number and no reference to the skill.
  const int max = skill.maxLevel;
  LocalizedLabel* level =
      ui.LocalizedText(row, "Level", "UI", "hero.skill_level", 28, TextAlign::Right, [max](LocalizedLabel& l) {
        l.SetInt("level", 0);
        l.SetInt("max", max);
      });
  UiBuilder::Stretch(level->Owner().Rect(), {0.7f, 0}, {1, 1}, 2);
  // Refresh finds the label by this id, so ids have to be unique in the catalogue: a second row
  // with the same id would take over the entry.
  m_RowLevels[skill.id] = level;
}

void HeroScreen::Refresh() {
  // Null until Start has built the page, and for good when the catalogue is missing.
  if (!m_Points) return;
  const PlayerProfile& profile = Progress::ProfileStore::Current();

  m_Points->SetInt("points", profile.skillPoints);
  m_Hint->text.SetReference("UI", profile.skillPoints <= 0 ? "hero.no_points" : "hero.pick_hint");

  const int cost = HeroSkills::RerollCost(profile, *skills);
  // The button is hidden when there is no point to spend or no offer to replace. When it is shown
  // but CanReroll refuses, it stays visible and can't be pressed.
  m_Reroll->Owner().SetActive(profile.skillPoints > 0 && !profile.skillOffer.empty());
  m_RerollLabel->SetInt("gems", cost);
  m_RerollLabel->text.SetReference("UI", cost != 0 ? "hero.reroll_gems" : "hero.reroll_free");
  m_Reroll->SetInteractable(HeroSkills::CanReroll(profile, *skills));

  m_ResetLabel->SetInt("gems", skills->resetGemCost);
  // The text follows the armed state, so a repaint caused by something else during the countdown
  // keeps the confirmation question.
  m_ResetLabel->text.SetReference("UI", m_ResetArmed > 0 ? "hero.reset_confirm" : "hero.reset");
  m_Reset->SetInteractable(HeroSkills::CanReset(profile, *skills));

  for (std::size_t i = 0; i < m_Offers.size(); ++i) {
    const Offer& offer = m_Offers[i];
    // Null when the offer is shorter than the row of cards or names an id the catalogue lacks;
    // either way the card is hidden. With three cards and two offered ids, i = 2 hides the third.
    const Data::HeroSkill* skill = i < profile.skillOffer.size() ? skills->Find(profile.skillOffer[i]) : nullptr;
    offer.root->SetActive(skill != nullptr);
    if (!skill) continue;
    offer.name->text.SetReference("Game", skill->NameKey());
    offer.description->text.SetReference("Game", skill->DescriptionKey());
    offer.level->SetInt("level", profile.SkillLevel(skill->id));
    offer.level->SetInt("max", skill->maxLevel);
    if (offer.icon)
      if (const Engine::Sprite* sprite = UiSkin::Sprite("icon_skill_" + skill->id)) offer.icon->SetSprite(sprite);
  }

  for (const Data::HeroSkill& skill : skills->skills) {
    auto it = m_RowLevels.find(skill.id);
    if (it == m_RowLevels.end()) continue;
    const int level = profile.SkillLevel(skill.id);
    it->second->SetInt("level", level);
    if (auto* text = it->second->Owner().GetComponent<Engine::Text>())
      text->SetColor(level > 0 ? Color{1, 1, 1, 1} : Dim);
  }
}

// Counts in unscaled time, so a changed or stopped game clock doesn't alter the wait. The last
// step usually passes zero: 0.010 s left less a 0.016 s frame gives -0.006, which is why the state
// is tested with <= 0 everywhere. The repaint on that frame brings the normal text back.
void HeroScreen::Update() {
  if (m_ResetArmed <= 0) return;
  m_ResetArmed -= Time::UnscaledDeltaTime();
  if (m_ResetArmed <= 0) Refresh();
}

void HeroScreen::ResetSkills() {
  if (!skills) return;
  // The first press only arms the button and shows the question. A press after the time has run
  // out counts as a first press again.
  if (m_ResetArmed <= 0) {
    m_ResetArmed = ResetConfirmSeconds;
    Refresh();
    return;
  }
  // Disarmed before the reset, so the repaint that follows shows the normal text. A refused reset
  // reports no change, hence the direct Refresh in that case.
  m_ResetArmed = 0;
  if (HeroSkills::Reset(Progress::ProfileStore::Current(), *skills, *m_Random))
    MenuSave::AfterChange();
  else
    Refresh();
}

void HeroScreen::Reroll() {
  if (!skills) return;
  // Only a successful reroll is reported; a refused one leaves the page as it is drawn.
  if (HeroSkills::Reroll(Progress::ProfileStore::Current(), *skills, *m_Random)) MenuSave::AfterChange();
}

void HeroScreen::Learn(int offerIndex) {
  if (!skills) return;
  PlayerProfile& profile = Progress::ProfileStore::Current();
  // The index belongs to a card, and the offer may hold fewer skills than there are cards.
  if (offerIndex < 0 || offerIndex >= static_cast<int>(profile.skillOffer.size())) return;
  // Learning replaces the offer, so the id is taken out first.
  const std::string id = profile.skillOffer[static_cast<std::size_t>(offerIndex)];
  // On a refusal there is neither sound nor change report. After success the change handler
  // repaints the points, the new offer and the learned skill's row together.
  if (!HeroSkills::Learn(profile, *skills, id, *m_Random)) return;
  Audio::GameAudio::Play("unlock", 1);
  MenuSave::AfterChange();
}

void RegisterHeroSkillsScreen() {
  Screens::Register(std::string(TitleMenu::HeroScene), [] {
    Data::RegisterContentTypes();
    // Start reads all three fields, so they are set in the initializer. A null catalogue is
    // tolerated there and leaves the page with its frame alone.
    GameObject::Create("HeroScreen")->AddComponent<HeroScreen>([](HeroScreen& s) {
      s.skills = Assets::Load<Data::HeroSkillCatalog>(Data::ContentNames::HeroSkills);
      s.progression = Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
      s.font = FontAsset::Load("Main");
    });
  });
}

}  // namespace Velmora::Ossward::UI
