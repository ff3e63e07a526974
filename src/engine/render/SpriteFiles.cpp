#include "engine/render/SpriteFiles.h"

#include <array>
#include <fstream>
#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine::SpriteFiles {
namespace {
struct State {
  ImageDecoder decoder;
  std::map<std::pair<std::string, int>, std::shared_ptr<Texture>> textures;
  std::map<std::pair<std::string, int>, std::string> failures;
};
State& S() {
  static State s;
  return s;
}

std::uint32_t BigEndian(const unsigned char* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
}  // namespace

void SetDecoder(ImageDecoder decoder) { S().decoder = std::move(decoder); }
bool HasDecoder() { return static_cast<bool>(S().decoder); }

bool ReadPngSize(const std::filesystem::path& file, int& width, int& height, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (in.gcount() != static_cast<std::streamsize>(head.size()) || !std::equal(Signature, Signature + 8, head.begin()) ||
      !std::equal(head.begin() + 12, head.begin() + 16, "IHDR")) {
    error = file.string() + " is not a PNG image";
    return false;
  }
  const std::uint32_t w = BigEndian(&head[16]), h = BigEndian(&head[20]);
  if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(Texture::MaxSize) ||
      h > static_cast<std::uint32_t>(Texture::MaxSize)) {
    error = file.string() + " has an unusable size " + std::to_string(w) + "x" + std::to_string(h);
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file, FilterMode filter, std::string* errorOut) {
  State& s = S();
  const auto key = std::make_pair(file.lexically_normal().string(), static_cast<int>(filter));
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
  if (auto it = s.failures.find(key); it != s.failures.end()) {
    if (errorOut) *errorOut = it->second;
    return nullptr;
  }

  std::string error;
  std::shared_ptr<Texture> tex;
  const std::string name = file.stem().string();
  if (s.decoder) {
    DecodedImage img;
    if (s.decoder(file, img, error)) {
      const auto needed = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
      tex = img.width > 0 && img.height > 0 && img.rgba.size() >= needed
                ? Texture::Create(img.width, img.height, name, filter)
                : nullptr;
      if (tex) {
        tex->SetPixelsTopDown(0, 0, img.width, img.height, img.rgba.data());
        tex->Apply();
        tex->SetReloader([file, decoder = s.decoder, w = img.width, h = img.height](std::vector<std::uint8_t>& out) {
          DecodedImage again;
          std::string why;
          if (!decoder(file, again, why) || again.width != w || again.height != h ||
              again.rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
            Log::Warning("Sprite image not read again: " + (why.empty() ? file.string() + " changed" : why));
            return false;
          }
          out = std::move(again.rgba);
          return true;
        });
      } else {
        error = file.string() + " decoded to an unusable image";
      }
    }
  } else {
    int w = 0, h = 0;
    if (ReadPngSize(file, w, h, error)) {
      tex = Texture::Create(w, h, name, filter);
      if (tex) tex->Apply();
    }
  }
  if (!tex) {
    if (error.empty()) error = "cannot load " + file.string();
    Log::Warning("Sprite image not loaded: " + error);
    s.failures.emplace(key, error);
    if (errorOut) *errorOut = error;
    return nullptr;
  }
  s.textures.emplace(key, tex);
  return tex;
}

std::shared_ptr<const Sprite> LoadSprite(const std::filesystem::path& file, const SpriteImport& import) {
  auto tex = LoadTexture(file, import.filter);
  if (!tex) return nullptr;
  const RectInt rect = import.rect ? *import.rect : RectInt{0, 0, tex->Width(), tex->Height()};
  const std::string name = import.name.empty() ? file.stem().string() : import.name;
  // A rectangle past the image's edge means the image is not the one the
  // catalogue was made for (an atlas of another build, an edited file):
  // drawing a clamped piece of it would show the wrong picture.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > tex->Width() ||
      rect.y + rect.height > tex->Height()) {
    Log::Warning("Sprite \"" + name + "\" not loaded: it wants " + std::to_string(rect.width) + "x" +
                 std::to_string(rect.height) + " at " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " of " +
                 file.string() + ", which is " + std::to_string(tex->Width()) + "x" + std::to_string(tex->Height()));
    return nullptr;
  }
  return Sprite::Create(std::move(tex), rect, import.pivot, import.pixelsPerUnit, import.border, name);
}

void ClearCache() {
  S().textures.clear();
  S().failures.clear();
}

}  // namespace Velmora::Ossward::Engine::SpriteFiles
