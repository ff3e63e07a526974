#include "engine/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Files.h"
#include "engine/render/Texture.h"

namespace Velmora::Ossward::Engine::SdlImage {
namespace {
// Reached through libpng's error pointer; the text is copied because libpng's own string need not
// outlive the jump.
struct PngFailure {
  std::jmp_buf jump;
  char message[256] = {};
};

// libpng requires that an error handler does not return, so this one stores the text, cut to 255
// characters, and jumps into ReadPng's failure branch.
void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "unreadable");
  std::longjmp(failure->jump, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// Straight into the output's rows: through a surface, a page would be held
// twice (and, converted, three times) at the peak of its decoding, and a
// page is megabytes. With a sink, the rows go to it in bands instead and the
// output only ever holds one band (an interlaced image, which cannot be read
// in bands, is read whole first). `want` > 0 is the size the image must have.
bool ReadPng(std::FILE* in, DecodedImage& out, const Texture::RowSink* sink, Vector2Int want, std::string& why) {
  PngFailure failure;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    why = "out of memory";
    return false;
  }
  if (setjmp(failure.jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    why = failure.message;
    out = {};
    return false;
  }
  png_init_io(png, in);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // From the header alone, before any row is inflated or any buffer made.
  if (!SpriteFiles::UsableImageSize(w, h)) {
    char why[96];
    std::snprintf(why, sizeof why, "unusable size %lux%lu (at most %d pixels a side)", static_cast<unsigned long>(w),
                  static_cast<unsigned long>(h), SpriteFiles::MaxImageSide);
    png_error(png, why);
  }
  if (want.x > 0 && (w != static_cast<png_uint_32>(want.x) || h != static_cast<png_uint_32>(want.y)))
    png_error(png, "its size has changed");
  // Every layout to 8-bit RGBA, as SDL2_image gives it.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const bool whole = png_set_interlace_handling(png) > 1 || !sink;
  png_read_update_info(png, info);
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  if (png_get_rowbytes(png, info) != row) png_error(png, "unexpected row layout");
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  if (whole) {
    out.rgba.resize(row * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.rgba.data() + static_cast<std::size_t>(y) * row;
    png_read_image(png, rows.data());
    if (sink) (*sink)(0, static_cast<int>(h), out.rgba.data());
  } else {
    constexpr png_uint_32 Band = 32;
    out.rgba.resize(row * std::min(Band, h));
    rows.resize(std::min(Band, h));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = out.rgba.data() + y * row;
    for (png_uint_32 y = 0; y < h; y += Band) {
      const png_uint_32 count = std::min(Band, h - y);
      png_read_rows(png, rows.data(), nullptr, count);
      (*sink)(static_cast<int>(y), static_cast<int>(count), out.rgba.data());
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Reads the first 8 bytes and rewinds, so that ReadPng starts at byte 0 again; a shorter file
// counts as not PNG.
bool HasPngSignature(std::FILE* in) {
  unsigned char head[8] = {};
  const bool png = std::fread(head, 1, sizeof head, in) == sizeof head && png_sig_cmp(head, 0, sizeof head) == 0;
  std::rewind(in);
  return png;
}
}  // namespace

bool Decode(const std::filesystem::path& file, DecodedImage& out, std::string& error) {
  // Only a regular file is handed to either reader: a named pipe would
  // keep them waiting for a writer.
  std::FILE* in = Files::OpenRegularFile(file.string(), error);
  if (!in) return false;
  const bool png = HasPngSignature(in);
  std::string why;
  const bool decoded = png && ReadPng(in, out, nullptr, {}, why);
  std::fclose(in);
  if (decoded) return true;
  if (png) {
    error = "cannot decode " + file.string() + ": " + why;
    return false;
  }
  static const bool s_Started = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  (void)s_Started;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    error = "cannot decode " + file.string() + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = "cannot convert " + file.string() + ": " + SDL_GetError();
    return false;
  }
  if (!SpriteFiles::UsableImageSize(static_cast<std::uint64_t>(std::max(rgba->w, 0)),
                                    static_cast<std::uint64_t>(std::max(rgba->h, 0)))) {
    error = file.string() + " has an unusable size";
    SDL_FreeSurface(rgba);
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  out.rgba.resize(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                static_cast<const std::uint8_t*>(rgba->pixels) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool DecodeRows(const std::filesystem::path& file, int width, int height, const Texture::RowSink& sink,
                std::string& error) {
  std::FILE* in = Files::OpenRegularFile(file.string(), error);
  if (!in) return false;
  DecodedImage band;
  std::string why = "not a PNG image";
  const bool decoded =
      sink && width > 0 && height > 0 && HasPngSignature(in) && ReadPng(in, band, &sink, {width, height}, why);
  std::fclose(in);
  if (!decoded) error = "cannot decode " + file.string() + ": " + why;
  return decoded;
}

void Install() { SpriteFiles::SetDecoder(&Decode, &DecodeRows); }

}  // namespace Velmora::Ossward::Engine::SdlImage
