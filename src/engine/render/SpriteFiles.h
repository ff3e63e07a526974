#pragma once
// Sprites from image files. The engine core decodes nothing itself: a
// backend installs a decoder (SDL2_image in the SDL backend). Without one,
// as in headless tests, only the PNG header is read and the texture has the
// image's size with transparent pixels, so sizes, aspects and borders are
// right without the cost of decoding art nobody will see.
//
// Textures are shared per file, so the sprites of one sheet use one texture
// (and one batch). Textures live for the process, but one decoded from a
// file can read itself again, so a backend holding an uploaded copy may free
// its pixels.
//
// A backend that keeps its own copy of every texture it draws can defer the
// decoding: a file is then only checked at load (its chunks whole and their
// checksums right, so a damaged file is still refused there) and decoded
// when first drawn, which its upload gives back at once. Pages a screen
// loads then never sit decoded side by side waiting for their upload.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Velmora::Ossward::Engine {

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
};

// False with a message when the file cannot be read or decoded.
using ImageDecoder = std::function<bool(const std::filesystem::path&, DecodedImage&, std::string& error)>;
// Decodes an image of the given size in bands of rows, top row first, to
// the sink; false with a message when it cannot (or has another size).
using RowDecoder = std::function<bool(const std::filesystem::path&, int width, int height, const Texture::RowSink& sink,
                                      std::string& error)>;

struct SpriteImport {
  std::optional<RectInt> rect;  // pixels from the image's bottom-left; none = the whole image
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  Vector4 border;  // left, bottom, right, top in pixels
  std::string name;
  FilterMode filter = FilterMode::Bilinear;
};

namespace SpriteFiles {

// The row decoder, when given, lets a deferred texture be uploaded from its
// file in bands, never held whole; it is replaced with the decoder.
void SetDecoder(ImageDecoder decoder, RowDecoder rows = {});
bool HasDecoder();
// Off by default; has no effect without a decoder. Textures already loaded
// stay as they are.
void SetDeferDecoding(bool defer);
bool DefersDecoding();

// The image's texture, decoded once per path and filter. Null with a
// message in `error` (and one log line per path) when it cannot be read.
std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file, FilterMode filter,
                                     std::string* error = nullptr);
// A sprite over that texture; null when the image cannot be read or the
// rectangle does not lie inside it (one warning naming the file).
std::shared_ptr<const Sprite> LoadSprite(const std::filesystem::path& file, const SpriteImport& import);

// The largest image side a file may have. The art build packs pages of at
// most 4096 pixels a side; twice that leaves room for hand-made art while an
// image whose header asks for more (a page of 16384 pixels a side holds a
// gigabyte) is refused before a single pixel is decoded.
inline constexpr int MaxImageSide = 8192;
bool UsableImageSize(std::uint64_t width, std::uint64_t height);

// Width and height from a PNG's header (no decoding); false with a message
// for a file that is not a PNG or whose size is not usable.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height, std::string& error);
// The same from the file's first 24 bytes (null: the file is shorter).
bool ReadPngHeader(const unsigned char* head, const std::filesystem::path& file, int& width, int& height,
                   std::string& error);
// Walks a PNG's chunks without inflating them: IHDR first, at least one
// IDAT, IEND last, every chunk whole with its CRC-32 right. False with a
// message naming the file.
bool CheckPngChunks(const std::filesystem::path& file, std::string& error);

// Forgets cached textures and failures (tests).
void ClearCache();

}  // namespace SpriteFiles
}  // namespace Velmora::Ossward::Engine
