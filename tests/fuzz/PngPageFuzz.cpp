// libFuzzer target for an atlas page read from the art folder: any bytes in
// the file must be refused (with a message) or read at a usable size by the
// header reader, the chunk check, the whole decode and the decode in bands
// of rows, and the readers must agree with each other. Seeds:
// tests/fuzz/corpus/png_page (small PNGs of several layouts, a header that
// asks for too much, cut and damaged files).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/SpriteFiles.h"
#include "engine/sdl/SdlImage.h"
#include "fuzz/FuzzSupport.h"

using namespace Velmora::Ossward;

namespace {
constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Pages of many megapixels decode correctly and slowly; the search learns
// more from many small ones.
constexpr std::uint64_t MaxDecodedPixels = std::uint64_t{1} << 22;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = Fuzz::Scratch() / "atlas_0.png";
  Fuzz::WriteBytes(file, data, size);

  int w = 0, h = 0;
  std::string error;
  const bool header = Engine::SpriteFiles::ReadPngSize(file, w, h, error);
  if (header != (size >= 24 && Engine::SpriteFiles::ReadPngHeader(data, file, w, h, error))) std::abort();
  if (header && !Engine::SpriteFiles::UsableImageSize(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)))
    std::abort();
  if (!header && error.empty()) std::abort();
  (void)Engine::SpriteFiles::CheckPngChunks(file, error);

  // Only PNGs: anything else would go to SDL_image's other decoders, which
  // are not ours to search.
  if (size < 8 || std::memcmp(data, Signature, 8) != 0) return 0;
  if (header && static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > MaxDecodedPixels) return 0;
  Engine::DecodedImage image;
  error.clear();
  if (Engine::SdlImage::Decode(file, image, error)) {
    // A decoded page has the size its header gives, and every pixel.
    if (!header || image.width != w || image.height != h) std::abort();
    if (image.rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  if (!header) return 0;
  // In bands: rows in order from the top, inside the image, never more.
  int next = 0;
  bool outside = false;
  const bool banded = Engine::SdlImage::DecodeRows(
      file, w, h,
      [&](int first, int count, const std::uint8_t* rgba) {
        if (first != next || count <= 0 || first + count > h || !rgba) outside = true;
        next = first + count;
      },
      error);
  if (outside || (banded && next != h)) std::abort();
  return 0;
}
