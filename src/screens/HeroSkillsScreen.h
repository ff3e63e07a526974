#pragma once
// The "Hero" screen, the Revenant's skills page: the unspent points, the
// current offer as one card per offered skill with a learn button, a
// reroll (free once per new offer, then for gems), a reset that gives every
// learned level back as points for gems after a second tap within a few
// seconds, and every skill of the catalogue in two columns with its level.
// Built once; repainted from the profile after every save.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Event.h"
#include "common/Random.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Data {
struct HeroSkill;
struct HeroSkillCatalog;
struct ProgressionConfig;
}  // namespace Velmora::Ossward::Data

namespace Velmora::Ossward::Engine {
class Button;
class FontAsset;
class GameObject;
class Image;
class RectTransform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::UI {

class LocalizedLabel;
class UiBuilder;

class HeroScreen : public Engine::Behaviour {
 public:
  using Color = Engine::Color;
  using Vector2 = Engine::Vector2;

  struct Offer {
    Engine::GameObject* root = nullptr;  // hidden while its position has no skill
    LocalizedLabel* name = nullptr;
    LocalizedLabel* level = nullptr;
    LocalizedLabel* description = nullptr;
    Engine::Image* icon = nullptr;  // null without "ui_panel" or "ui_slot"
  };

  static constexpr float Margin = 60;
  static constexpr float OfferWidth = 900;
  static constexpr float OfferHeight = 168;
  static constexpr float OfferGap = 20;
  static constexpr float ListLeft = 1010;
  static constexpr float ListColumnWidth = 420;
  static constexpr float RowHeight = 42;
  static constexpr float ListTop = -230;
  static constexpr float RerollWidth = 300;
  static constexpr float ResetConfirmSeconds = 3;
  static constexpr float ColumnPitch = 450;
  static constexpr float OfferPitch = OfferHeight + OfferGap;

  static constexpr Color CardColor{0.17f, 0.14f, 0.23f, 1};
  static constexpr Color LearnColor{0.36f, 0.27f, 0.52f, 1};
  static constexpr Color BackColor{0.15f, 0.12f, 0.20f, 0.9f};
  static constexpr Color Dim{1, 1, 1, 0.45f};

  // Authored.
  const Data::HeroSkillCatalog* skills = nullptr;
  const Data::ProgressionConfig* progression = nullptr;
  const Engine::FontAsset* font = nullptr;

  HeroScreen();
  ~HeroScreen() override;

  void Refresh();
  void Reroll();
  // The first tap arms the reset, a second one within the confirmation time performs it.
  void ResetSkills();
  void Learn(int offerIndex);

  bool ResetArmed() const { return m_ResetArmed > 0; }
  const std::vector<Offer>& Offers() const { return m_Offers; }
  // Tests script the offers with a generator of their own.
  void UseRandom(std::unique_ptr<Random> random) { m_Random = std::move(random); }

  static void PlaceLabel(LocalizedLabel* label, Vector2 anchor, Vector2 position, Vector2 size);

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Button* ActionButton(const UiBuilder& ui, Engine::RectTransform* canvas, const std::string& name,
                               Vector2 anchor, Vector2 position, Vector2 size, Color color, const std::string& key,
                               LocalizedLabel*& label);
  Offer AddOffer(const UiBuilder& ui, Engine::RectTransform* canvas, int index, Vector2 position);
  void AddRow(const UiBuilder& ui, Engine::RectTransform* canvas, const Data::HeroSkill& skill, Vector2 position);
  void AddHeading(const UiBuilder& ui, Engine::RectTransform* canvas, int column, const char* key);

  std::unique_ptr<Random> m_Random = std::make_unique<Random>();
  std::unique_ptr<UiBuilder> m_Ui;
  std::vector<Offer> m_Offers;
  std::map<std::string, LocalizedLabel*, std::less<>> m_RowLevels;
  LocalizedLabel* m_Points = nullptr;
  LocalizedLabel* m_Hint = nullptr;
  Engine::Button* m_Reroll = nullptr;
  Engine::Button* m_Reset = nullptr;
  LocalizedLabel* m_RerollLabel = nullptr;
  LocalizedLabel* m_ResetLabel = nullptr;
  float m_ResetArmed = 0;
  ScopedConnection m_Saved;
};

void RegisterHeroSkillsScreen();

}  // namespace Velmora::Ossward::UI
