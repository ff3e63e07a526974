#pragma once
// PNG (and any format SDL2_image reads) decoding for sprite files. Needs no
// window. PNGs are read with libpng straight into the output's rows; other
// formats go through IMG_Load's surfaces.

#include <filesystem>
#include <string>

#include "engine/render/SpriteFiles.h"

namespace Velmora::Ossward::Engine::SdlImage {

// Decodes to RGBA8, top row first; false with a message naming the file.
bool Decode(const std::filesystem::path& file, DecodedImage& out, std::string& error);
// Decodes a PNG of that size in bands of rows to the sink, top row first;
// false with a message naming the file (the sink may have had some rows).
bool DecodeRows(const std::filesystem::path& file, int width, int height, const Texture::RowSink& sink,
                std::string& error);
// Makes SpriteFiles decode through these.
void Install();

}  // namespace Velmora::Ossward::Engine::SdlImage
