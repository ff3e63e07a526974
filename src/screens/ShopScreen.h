#pragma once
// The "Shop" screen: page tabs over the lottery, the gem packs with the
// no-advertisements option, and gold for gems, all built in place on one
// page layer; the Items page is the "Equipment" screen in shop mode, which
// shows the same keeper and tabs through Keeper and PageTabs.
//
// There is no payment step: a gem pack or the no-advertisements option is
// granted when its price is tapped. Prices read in won under a Korean
// locale and in dollars otherwise, fixed when the page is built.
//
// A save refreshes only the draw buttons, the bag hint and the gold page;
// the gems page is rebuilt after the no-advertisements purchase alone.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Event.h"
#include "common/Random.h"
#include "data/ItemKind.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Velmora::Ossward::Data {
struct ItemCatalog;
struct ProgressionConfig;
struct ShopConfig;
}  // namespace Velmora::Ossward::Data

namespace Velmora::Ossward::Engine {
class Button;
class FontAsset;
class GameObject;
class Image;
class RectTransform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::Progress {
struct GachaDraw;
class PlayerProfile;
}  // namespace Velmora::Ossward::Progress

namespace Velmora::Ossward::UI {

class LocalizedLabel;
class UiBuilder;

class ShopScreen : public Engine::Behaviour {
 public:
  using Color = Engine::Color;
  using Vector2 = Engine::Vector2;

  enum class Page { Gacha = 0, Gems = 1, Gold = 2, Items = 3 };

  struct PageEntry {
    Page page;
    std::string_view name;  // the tab is "Page_" + name
    std::string_view key;   // table "UI"
  };
  static constexpr std::array<PageEntry, 4> Pages{{
      {Page::Gacha, "Gacha", "shop.gacha"},
      {Page::Gems, "Gems", "shop.gems"},
      {Page::Gold, "Gold", "shop.gold"},
      {Page::Items, "Items", "shop.items"},
  }};

  // The page the next start opens on; back to Gacha once used.
  static inline Page OpenOn = Page::Gacha;
  static constexpr float AreaLeft = 600;
  static constexpr float AreaTop = -230;

  static constexpr Color PanelColor{0.13f, 0.11f, 0.18f, 1};
  static constexpr Color CardColor{0.2f, 0.17f, 0.27f, 1};
  static constexpr Color TabColor{0.25f, 0.19f, 0.36f, 1};
  static constexpr Color TabSelected{0.47f, 0.33f, 0.80f, 1};
  static constexpr Color BuyColor{0.45f, 0.78f, 0.30f, 1};
  static constexpr Color SecondaryColor{0.36f, 0.27f, 0.52f, 1};
  static constexpr Color Dim{1, 1, 1, 0.6f};

  // Seconds of game time the grave stays open before the results.
  static constexpr float RevealSeconds = 0.6f;
  // The results window and its cards, drawn at these times their base size
  // (200 by 270): two rows of five fill the window above its buttons, a
  // single card stands larger still.
  static constexpr Vector2 ResultSize{1600, 1000};
  static constexpr float ResultScaleMany = 1.26f;
  static constexpr float ResultScaleOne = 1.8f;
  // The card block's centre above the body's, clear of the buttons below.
  static constexpr float ResultRaise = 54;
  static float ResultScale(int draws);

  // Authored.
  const Data::ItemCatalog* items = nullptr;
  const Data::ShopConfig* shop = nullptr;
  const Data::ProgressionConfig* progression = nullptr;
  const Engine::FontAsset* font = nullptr;

  ShopScreen();
  ~ShopScreen() override;

  // The shopkeeper at the lower left; nothing without the picture.
  static void Keeper(const UiBuilder& ui, Engine::RectTransform* canvas);
  static void PageTabs(const UiBuilder& ui, Engine::RectTransform* canvas, Page current);
  // "₩" + krw under a Korean locale, else "$" + usd.
  static std::string Price(int krw, float usd);
  // "0.##" followed by "%": the chance of each of `poolSize` equal entries.
  static std::string Chance(int poolSize);

  Page Shown() const { return m_Page; }
  bool Drawing() const { return m_Drawing; }
  // Tests script the lottery with a generator of their own.
  void UseRandom(std::unique_ptr<Random> random) { m_Random = std::move(random); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  using PoolEntry = std::pair<Data::ItemKind, std::string>;

  static Progress::PlayerProfile& Profile();
  static void Open(Page page);
  static void PlaceLabel(LocalizedLabel* label, Vector2 anchor, Vector2 position, Vector2 size);

  void ShowPage(Page page);
  void RefreshButtons();
  void BuildGems();
  void BuildGold();
  Engine::RectTransform* ProductCard(const std::string& name, Vector2 position, Vector2 size);
  Engine::Button* PriceButton(Engine::RectTransform* card, const std::string& name, const std::string& price);

  // The lottery page.
  std::vector<PoolEntry> Pool() const;
  void BuildGacha();
  Engine::Button* DrawButton(const std::string& name, int count, Vector2 position, Color color, const std::string& key);
  Engine::Routine Draw(int count);
  void ShowResults(std::vector<Progress::GachaDraw> draws, int count);
  void Card(Engine::RectTransform* parent, const Progress::GachaDraw& draw, Vector2 position, float scale);
  void ShowOdds(const std::vector<PoolEntry>& pool);

  std::unique_ptr<Random> m_Random;
  std::unique_ptr<UiBuilder> m_Ui;
  Engine::RectTransform* m_Canvas = nullptr;
  Engine::RectTransform* m_PageRoot = nullptr;
  Page m_Page = Page::Gacha;
  Engine::Image* m_Grave = nullptr;
  Engine::Button* m_DrawOne = nullptr;
  Engine::Button* m_DrawTen = nullptr;
  Engine::GameObject* m_BagFull = nullptr;
  bool m_Drawing = false;
  ScopedConnection m_Saved;
};

void RegisterShopScreen();

}  // namespace Velmora::Ossward::UI
