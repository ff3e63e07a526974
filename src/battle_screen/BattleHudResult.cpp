// The result panel of the heads-up display: built hidden as the display's
// last element, shown once when the battle is decided.

#include <string>

#include "audio/GameAudio.h"
#include "battle_screen/BattleHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Missions.h"
#include "ui/LocalizedLabel.h"
#include "ui/MissionText.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::Battle {

using namespace Engine;
using UI::LocalizedLabel;
using UI::UiBuilder;
using UI::UiSkin;

namespace {

// Builds the battle's result panel once, hidden, then fills it with the outcome and reveals it.
// BuildResultPanel creates every label, mission row and button through two small helpers and keeps
// pointers to them in members. ShowResult later writes through those pointers, so the build has to
// come first. Button presses go straight to the battle driver, and a routine plays the star and
// level-up sounds after the panel appears.
constexpr Color White{1, 1, 1, 1};

void Put(RectTransform* rect, Vector2 anchor, Vector2 position, Vector2 size) {
  rect->SetPlacement(RectMath::Place(anchor, position, size));
}

}  // namespace

// Places a centred line at the result column. The names in variables have to match those later
// given to SetInt on the returned label.
LocalizedLabel* BattleHud::ResultLine(Transform* panel, std::string name, std::string key, float fontSize, float y,
                                      Color color, const std::vector<std::string>& variables) {
  LocalizedLabel* line =
      m_Ui->LocalizedText(panel, std::move(name), "UI", std::move(key), fontSize, TextAlign::Center, variables);
  Put(line->Owner().Rect(), UiBuilder::Center, {ResultColumnX, y}, {1400, 64});
  line->Label()->SetColor(color);
  return line;
}

// Every button starts at the centre; ShowResult sets the real positions once it knows which ones
// are visible. The command is a pointer to a virtual BattleDriver method, so a click runs the
// driver's own implementation.
Button* BattleHud::ResultButton(Transform* panel, std::string name, std::string key, Color color,
                                void (BattleDriver::*command)()) {
  Button* button =
      m_Ui->Button(panel, std::move(name), UiBuilder::Center, {0, 0}, {380, 120}, color, "UI", std::move(key), 44);
  button->OnClick.Connect([this, command] { (m_Battle->*command)(); });
  return button;
}

// Meant to run once: a second call would append two more rows to m_Missions and overwrite the
// other pointers.
void BattleHud::BuildResultPanel(Transform* root) {
  // BattleMenus::OfferDouble finds this panel by the name "ResultPanel" and quietly makes no offer
  // when it can't, so the two names must stay the same.
  RectTransform* panel = UiBuilder::Stretch(root, "ResultPanel", {0, 0}, {1, 1}, 0);
  m_ResultPanel = &panel->Owner();
  UiBuilder::AddImage(*m_ResultPanel, Dim);

  // The window the result reads on: the popups' own frame, a plain panel without it.
  RectTransform* window =
      UiBuilder::Place(panel, "ResultWindow", UiBuilder::Center, ResultWindowCentre, ResultWindowSize);
  m_ResultWindow = UiBuilder::AddImage(window->Owner(), PanelBack);
  m_ResultWindow->SetRaycastTarget(false);
  if (Ui("ui_window")) {
    m_ResultWindow->SetSprite(Ui("ui_window"));
    m_ResultWindow->SetType(ImageType::Sliced);
    // White replaces the PanelBack tint, which would otherwise colour the sprite.
    m_ResultWindow->SetColor(White);
  }

  RectTransform* banner = UiBuilder::Place(panel, "ResultBanner", UiBuilder::Center, {0, 345}, {1000, 250});
  Image* bannerImage = UiBuilder::AddImage(banner->Owner(), {1, 1, 1, 0});
  bannerImage->SetRaycastTarget(false);
  // The banner is optional: if dressing fails its object is destroyed and m_ResultBanner stays
  // unset, which is why ShowResult tests it.
  if (UiSkin::Dress(*bannerImage, "ui_result_victory", false, true))
    m_ResultBanner = bannerImage;
  else
    Objects::Destroy(&banner->Owner());

  m_ResultTitle = m_Ui->LocalizedText(panel, "ResultTitle", "UI", "battle.victory", 110, TextAlign::Center);
  Put(m_ResultTitle->Owner().Rect(), UiBuilder::Center, {0, 335}, {1200, 150});

  m_Stars = m_Ui->Text(UiBuilder::Place(panel, "Stars", UiBuilder::Center, {0, 205}, {600, 90}), 80, TextAlign::Center);
  m_Stars->SetColor(Highlight);

  for (int i = 0; i < 2; ++i) {
    const float y = 140 - 48 * static_cast<float>(i);
    const std::string index = std::to_string(i);
    Text* mark = m_Ui->Text(
        UiBuilder::Place(panel, "MissionMark_" + index, UiBuilder::Center, {ResultColumnX - 380, y}, {60, 48}), 36,
        TextAlign::Center);
    // The mission key is only a starting value; MissionText::Apply sets the real text for each row
    // shown.
    LocalizedLabel* label =
        ResultLine(panel, "Mission_" + index, "mission.staff_kills", 36, y, White, UI::MissionText::Variables);
    // Overrides the wide centred placement from ResultLine. The mark spans -410 to -350 from the
    // column and the label -350 to 410, so the text starts where the mark ends.
    Put(label->Owner().Rect(), UiBuilder::Center, {ResultColumnX + 30, y}, {760, 48});
    label->Label()->SetAlignment(TextAlign::Left);
    m_Missions.push_back({mark, label});
  }

  m_RewardsLabel = ResultLine(panel, "Rewards", "battle.rewards", 48, 35, White, {"gold", "exp"});
  m_LevelUpLabel = ResultLine(panel, "LevelUp", "battle.level_up", 40, -17, Highlight, {"level"});
  m_GemsLabel = ResultLine(panel, "Gems", "battle.gems", 40, -62, Highlight, {"gems"});
  m_ItemsLabel = ResultLine(panel, "Items", "battle.items", 40, -107, Highlight, {"count"});

  m_NextButton = ResultButton(panel, "NextButton", "battle.next", HeroColor, &BattleDriver::PlayNextStage);
  m_RetryButton = ResultButton(panel, "RetryButton", "battle.retry", HeroColor, &BattleDriver::Retry);
  m_ArmyButton = ResultButton(panel, "ArmyButton", "army.title", PanelBack, &BattleDriver::OpenArmy);
  m_StagesButton =
      ResultButton(panel, "StagesButton", "battle.to_stage_select", PanelBack, &BattleDriver::OpenStageSelect);

  m_ResultPanel->SetActive(false);
}

void BattleHud::ShowResult(BattleResult result, bool hasNextStage, const Progress::BattleRewards& rewards,
                           int heroLevel) {
  const bool victory = result == BattleResult::Victory;
  m_ResultTitle->text.SetReference("UI", victory ? "battle.victory" : "battle.defeat");
  if (m_ResultBanner) UiSkin::Dress(*m_ResultBanner, victory ? "ui_result_victory" : "ui_result_defeat", false, true);

  m_Stars->SetText(UI::MissionText::Stars(rewards.stars));

  const BattleSimulation* sim = m_Battle->Simulation();
  // Without a simulation there are no missions to read, and both rows are hidden.
  const std::vector<Data::StageMission>* missions = sim ? &sim->Stage().missions : nullptr;
  for (std::size_t i = 0; i < m_Missions.size(); ++i) {
    const MissionRow& row = m_Missions[i];
    const bool shown = missions && missions->size() > i;
    row.mark->Owner().SetActive(shown);
    row.label->Owner().SetActive(shown);
    if (!shown) continue;
    // stars is a bit mask, not a count. Row i reads bit i + 1, so with stars = 5 (binary 101) row
    // 0 is unmet and row 1 is met; bit 0 has no row.
    const bool met = (rewards.stars & (1 << (i + 1))) != 0;
    row.mark->SetText(met ? "\u2713" : "\u00B7");
    row.mark->SetColor(met ? Highlight : White);
    UI::MissionText::Apply(*row.label, (*missions)[i]);
  }

  ShowRewards(rewards, heroLevel);

  m_GemsLabel->SetInt("gems", rewards.gems);
  m_GemsLabel->Owner().SetActive(rewards.gems > 0);
  m_ItemsLabel->SetInt("count", rewards.items);
  m_ItemsLabel->Owner().SetActive(rewards.items > 0);

  // A victory with no next stage has no primary button, so both Next and Retry are hidden and only
  // Army and Stages remain.
  Button* primary = victory ? (hasNextStage ? m_NextButton : nullptr) : m_RetryButton;
  m_NextButton->Owner().SetActive(primary == m_NextButton);
  m_RetryButton->Owner().SetActive(primary == m_RetryButton);
  std::vector<Button*> shown;
  if (primary) shown.push_back(primary);
  shown.push_back(m_ArmyButton);
  shown.push_back(m_StagesButton);
  // Centres the row around x = 0: three buttons get offsets of -1, 0 and 1 spacings, two get -0.5
  // and 0.5. At least two are always listed, so the unsigned subtraction can't wrap.
  const float middle = static_cast<float>(shown.size() - 1) / 2;
  for (std::size_t k = 0; k < shown.size(); ++k)
    shown[k]->Owner().Rect()->SetAnchoredPosition(
        {ResultButtonSpacing * (static_cast<float>(k) - middle), ResultButtonsY});

  m_ResultPanel->SetActive(true);
  // The chimes need the number of stars, so the mask is converted with StarCount first.
  StartRoutine(ResultChimes(Progress::Missions::StarCount(rewards.stars), rewards.levelsGained > 0));
}

// Updates only the gold, experience and level lines; ShowResult handles gems and items itself. The
// level is written even when its line stays hidden.
void BattleHud::ShowRewards(const Progress::BattleRewards& rewards, int heroLevel) {
  m_RewardsLabel->SetInt("gold", rewards.gold);
  m_RewardsLabel->SetInt("exp", rewards.exp);
  m_LevelUpLabel->SetInt("level", heroLevel);
  m_LevelUpLabel->Owner().SetActive(rewards.levelsGained > 0);
}

// With three stars the sounds start at about 0.6, 0.95 and 1.3 seconds, and a level-up follows at
// 1.65. With no stars the level-up comes right after the first wait.
Routine BattleHud::ResultChimes(int stars, bool levelUp) {
  co_await WaitRealSeconds{0.6f};
  for (int i = 0; i < stars; ++i) {
    Audio::GameAudio::Play("star", 1);
    co_await WaitRealSeconds{0.35f};
  }
  if (levelUp) Audio::GameAudio::Play("level_up", 1);
}

}  // namespace Velmora::Ossward::Battle
