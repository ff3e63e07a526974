#pragma once
// PNG (and any format SDL2_image reads) decoding for sprite files. Needs no
// window: IMG_Load works on surfaces in memory.

#include <filesystem>
#include <string>

#include "engine/render/SpriteFiles.h"

namespace Velmora::Ossward::Engine::SdlImage {

// Decodes to RGBA8, top row first; false with SDL2_image's message.
bool Decode(const std::filesystem::path& file, DecodedImage& out, std::string& error);
// Makes SpriteFiles decode through SDL2_image.
void Install();

}  // namespace Velmora::Ossward::Engine::SdlImage
