#pragma once
// The running game's process-wide facts: the quit request, the version, the
// data folder for the profile and preferences, and the output size this frame.
#include <filesystem>
#include <string>

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine::Application {

// Asks the loop to stop after the current frame.
void Quit();
bool QuitRequested();

// The project version, e.g. "0.1.0" (shown as "v" + Version()).
const std::string& Version();

// The folder for the profile and the preferences. Setting it creates the
// folder when missing. A folder that cannot be written is reported once and
// the game keeps running with what it has in memory.
const std::filesystem::path& PersistentDataPath();
void SetPersistentDataPath(std::filesystem::path path);
bool PersistentDataWritable();

// Output size in pixels, as the platform reported it this frame.
Vector2Int ScreenSize();

namespace Detail {
void SetScreenSize(Vector2Int size);
void Reset();  // clears the quit request
}  // namespace Detail

}  // namespace Velmora::Ossward::Engine::Application
