#include "engine/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/Texture.h"

namespace Velmora::Ossward::Engine::SdlImage {

bool Decode(const std::filesystem::path& file, DecodedImage& out, std::string& error) {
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
  if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > Texture::MaxSize || rgba->h > Texture::MaxSize) {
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

void Install() { SpriteFiles::SetDecoder(&Decode); }

}  // namespace Velmora::Ossward::Engine::SdlImage
