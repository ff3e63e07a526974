#pragma once
// What the fuzz targets share: a scratch folder of their own (in memory when
// /dev/shm is there, so a million runs do not wear a disk), a quiet log, and
// a way to write the input where a reader looks for it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace Velmora::Ossward::Fuzz {

inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path(ec);
    auto f = base / ("ossward-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f, ec);
    // Warnings are what bad input is supposed to give; printing a million of
    // them would only slow the search down.
    Engine::Log::AddSink([](Engine::Log::Level, std::string_view) {});
    Engine::Log::SetEchoToStderr(false);
    return f;
  }();
  return folder;
}

inline void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Velmora::Ossward::Fuzz
