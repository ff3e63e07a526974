#pragma once
// The key-value store behind the settings: a JSON object in "prefs.json" in
// the persistent data folder. A value of the other type reads as the
// fallback. A corrupt or unreadable file starts the store empty with a
// warning and is left untouched on disk until the next Save, which writes a
// temporary file and renames it over the old one.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Files.h"

namespace Velmora::Ossward::Engine::Preferences {

int GetInt(std::string_view key, int fallback = 0);
void SetInt(std::string_view key, int value);
std::string GetString(std::string_view key, std::string fallback = {});
void SetString(std::string_view key, std::string value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
IoStatus Save();
// Set or deleted since the last load or save.
bool HasUnsavedChanges();

inline constexpr std::string_view FileName = "prefs.json";
// A larger file is refused unread (and the store starts empty): settings
// are a few short values, and reading a huge file could exhaust memory.
inline constexpr std::size_t MaxFileBytes = 16u << 20;

// Loads from the given folder (the persistent data folder by default, read
// on first use). Values set before a load are dropped.
void Load(const std::filesystem::path& folder);
void Reset();  // empty, not loaded, nothing written

}  // namespace Velmora::Ossward::Engine::Preferences
