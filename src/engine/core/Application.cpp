/*
 * Keeps process-wide application state: the quit request, the data folder with its writable flag,
 * and the screen size. SetPersistentDataPath creates and probes the folder once, and the flag
 * keeps that result until the path is set again. A quit request stands until Detail::Reset clears
 * it.
 */
#include "engine/core/Application.h"

#include <system_error>

#include "OsswardVersion.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine::Application {
namespace {
bool s_Quit = false;
std::filesystem::path s_DataPath;
bool s_Writable = false;
Vector2Int s_ScreenSize{1280, 720};

// Writes and removes a probe file: permission bits alone do not tell
// (read-only mounts, full disks, foreign owners).
bool ProbeWritable(const std::filesystem::path& folder, std::string& why) {
  const auto probe = (folder / ".write-probe").string();
  auto written = Files::WriteAllText(probe, "ok");
  if (!written) {
    why = written.message;
    return false;
  }
  (void)Files::Delete(probe);
  return true;
}
}  // namespace

void Quit() { s_Quit = true; }
bool QuitRequested() { return s_Quit; }

const std::string& Version() {
  static const std::string v = OSSWARD_VERSION_STRING;
  return v;
}

const std::filesystem::path& PersistentDataPath() { return s_DataPath; }
bool PersistentDataWritable() { return s_Writable; }

void SetPersistentDataPath(std::filesystem::path path) {
  s_DataPath = std::move(path);
  // Cleared first, so that an empty path or a failure cannot keep the flag of an earlier folder.
  s_Writable = false;
  if (s_DataPath.empty()) {
    Log::Warning("No data folder: progress and settings are kept in memory only");
    return;
  }
  std::string why;
  // The probe runs only once the folder exists; why then holds the message of whichever step
  // failed. The path is kept even on failure, so it alone does not tell that saving works.
  if (auto made = Files::CreateDirectories(s_DataPath.string()); !made) {
    why = made.message;
  } else if (ProbeWritable(s_DataPath, why)) {
    s_Writable = true;
    return;
  }
  Log::Warning("Data folder " + s_DataPath.string() + " cannot be written (" + why +
               "); progress and settings are kept in memory only");
}

Vector2Int ScreenSize() { return s_ScreenSize; }

namespace Detail {
void SetScreenSize(Vector2Int size) { s_ScreenSize = size; }
void Reset() { s_Quit = false; }
}  // namespace Detail

}  // namespace Velmora::Ossward::Engine::Application
