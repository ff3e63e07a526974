/*
 * Looks up catalogue sprites by name and puts them on images, leaving an image as it was when the
 * lookup gives null. Lookups run through Sprite, which loads the catalogue on demand and keeps
 * what it makes in a static cache that owns the sprites behind the raw pointers returned. Dressing
 * and button skinning share Set, which changes sprite, tint and type together. Button skinning
 * then fits the borders, which needs the new sprite and the rect's size.
 */
#include "ui/UiSkin.h"

#include <algorithm>
#include <filesystem>

#include "data/ArtCatalog.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiBuilder.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

const Data::ArtCatalog* UiSkin::Art() {
  if (!s_Loaded) {
    // Set before loading, so a null result is remembered too and loading is not tried again until
    // Forget.
    s_Loaded = true;
    s_Art = Data::LoadArtCatalog();
  }
  return s_Art;
}

std::shared_ptr<const Engine::Sprite> UiSkin::MakeSprite(const Data::SpriteEntry& entry) {
  SpriteImport import;
  if (entry.rect) import.rect = RectInt{entry.rect->x, entry.rect->y, entry.rect->width, entry.rect->height};
  import.pivot = {entry.pivot.x, entry.pivot.y};
  import.pixelsPerUnit = entry.ppu;
  import.border = {entry.border.left, entry.border.bottom, entry.border.right, entry.border.top};
  import.name = entry.name;
  if (entry.image.empty()) return nullptr;
  // Beside the catalogue: the build's atlases, or the content's own images.
  return SpriteFiles::LoadSprite(Assets::Locate(Data::ContentFolders::Art, entry.image), import);
}

const Engine::Sprite* UiSkin::Sprite(std::string_view name) {
  const Data::ArtCatalog* art = Art();
  if (!art) return nullptr;
  // A cached null also returns here, so an unreadable image is not loaded again. A name absent
  // from the catalogue is not cached and is looked up anew.
  if (auto it = s_Sprites.find(name); it != s_Sprites.end()) return it->second.get();
  const Data::SpriteEntry* entry = art->Sprite(name);
  if (!entry) return nullptr;
  auto made = MakeSprite(*entry);
  const Engine::Sprite* sprite = made.get();
  s_Sprites.emplace(std::string(name), std::move(made));
  return sprite;
}

void UiSkin::Forget() {
  s_Art = nullptr;
  s_Loaded = false;
  // Releases the cache's hold on its sprites, so call this when no image still shows one of them.
  s_Sprites.clear();
}

std::string UiSkin::ButtonSkinBase(float height, bool primary) {
  // Height 80 and not primary gives ui_button_small_secondary; a height of exactly 100 already
  // counts as large.
  return std::string("ui_button_") + (height < SmallButtonHeight ? "small" : "large") + (primary ? "" : "_secondary");
}

bool UiSkin::Button(Engine::Button& button, Image& image, bool primary) {
  const RectTransform* rect = image.GetRectTransform();
  // Without a rect the height counts as 0, which picks the small skin.
  const float height = rect ? rect->Size().y : 0;
  const std::string base = ButtonSkinBase(height, primary);
  const Engine::Sprite* normal = Sprite(base + "_normal");
  if (!normal) return false;
  Set(image, normal, true);
  FitBorders(image);
  button.SetTransition(Selectable::Transition::SpriteSwap);
  SpriteState& states = button.Sprites();
  states.highlighted = normal;
  // A missing pressed or disabled sprite leaves null for that state, and the skin still counts as
  // applied.
  states.pressed = Sprite(base + "_pressed");
  states.selected = normal;
  states.disabled = Sprite(base + "_disabled");
  return true;
}

bool UiSkin::Dress(Image& image, std::string_view spriteName, bool sliced, bool preserveAspect) {
  const Engine::Sprite* sprite = Sprite(spriteName);
  if (!sprite) return false;
  Set(image, sprite, sliced);
  image.SetPreserveAspect(preserveAspect);
  return true;
}

Image* UiSkin::Backdrop(RectTransform* canvas, std::string_view spriteName) {
  const Engine::Sprite* sprite = Sprite(spriteName);
  if (!sprite) return nullptr;
  GameObject* go = GameObject::Create("Backdrop", canvas, true);
  RectTransform* rect = go->Rect();
  // Siblings draw in order, so the first place puts it behind the canvas's other children.
  rect->SetAsFirstSibling();
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  auto* image = go->AddComponent<Image>();
  image->SetSprite(sprite);
  image->SetRaycastTarget(false);
  auto* fitter = go->AddComponent<AspectRatioFitter>();
  fitter->SetMode(AspectRatioFitter::Mode::EnvelopeParent);
  const RectInt px = sprite->RectPx();
  // An image of 1920 x 1080 gives about 1.78; a height of 0 falls back to a square instead of
  // dividing by zero.
  fitter->SetAspectRatio(px.height > 0 ? static_cast<float>(px.width) / static_cast<float>(px.height) : 1.f);
  return image;
}

void UiSkin::Screen(RectTransform* canvas, RectTransform* title, std::string_view backdrop) {
  // A missing backdrop ends the work here with the title untouched, while a null title still gets
  // the backdrop.
  if (!Backdrop(canvas, backdrop) || !title) return;
  const float width = title->Size().x;
  const Vector2 at = title->AnchoredPosition() + Vector2{0, 8};
  // A title 900 wide gets a plate of 760, since 0.8 x 900 = 720 is below the minimum; one of 1000
  // gets 800. The width is read beforehand because the title is narrowed at the end.
  RectTransform* plate =
      UiBuilder::Place(canvas, "TitlePlate", title->AnchorMin(), at, {std::max(0.8f * width, 760.f), 130});
  auto* image = plate->Owner().AddComponent<Image>();
  image->SetRaycastTarget(false);
  if (!Dress(*image, "ui_title_plate", false, false)) {
    // Without the plate's art the empty object goes and the title keeps its size; the backdrop
    // stays.
    Objects::Destroy(&plate->Owner());
    return;
  }
  // The plate takes the title's place, so it draws just behind it.
  if (plate->Parent() == title->Parent()) plate->SetSiblingIndex(title->SiblingIndex());
  title->SetSize({std::min(width, 560.f), 90});
}

Image* UiSkin::Icon(Transform* parent, std::string name, std::string_view spriteName, Vector2 anchor, Vector2 position,
                    Vector2 size) {
  const Engine::Sprite* sprite = Sprite(spriteName);
  if (!sprite) return nullptr;
  RectTransform* rect = UiBuilder::Place(parent, std::move(name), anchor, position, size);
  auto* image = rect->Owner().AddComponent<Image>();
  image->SetSprite(sprite);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return image;
}

void UiSkin::FitBorders(Image& image) {
  const Engine::Sprite* sprite = image.GetSprite();
  if (image.GetType() != Image::Type::Sliced || !sprite) return;
  const RectTransform* rect = image.GetRectTransform();
  if (!rect) return;
  const Vector2 size = rect->Size();
  // Written as "not greater", so a NaN size is turned away as well before the divisions below.
  if (!(size.x > 0) || !(size.y > 0)) return;
  const float u = sprite->PixelsPerUnit() / 100;
  const Vector4 border = sprite->Border();  // left, bottom, right, top
  // Left and right borders together may take 40% of the width, bottom and top 80% of the height.
  // With 60 + 60 pixels at 100 pixels per unit on a rect 200 wide, u is 1 and 120 / 80 gives a
  // multiplier of 1.5. The floor of 1 means borders that already fit are not enlarged.
  const float horizontal = (border.x + border.z) / u / (0.4f * size.x);
  const float vertical = (border.y + border.w) / u / (0.8f * size.y);
  image.SetPixelsPerUnitMultiplier(std::max({1.f, horizontal, vertical}));
}

void UiSkin::Set(Image& image, const Engine::Sprite* sprite, bool sliced) {
  image.SetSprite(sprite);
  // White takes the place of the flat colour, which would otherwise tint the art.
  image.SetColor(Color::White());
  image.SetType(sliced && sprite && sprite->HasBorder() ? Image::Type::Sliced : Image::Type::Simple);
}

}  // namespace Velmora::Ossward::UI
