#pragma once
// Sound assets. A clip is a WAV or OGG file found by its file name in the
// audio folders: the content's "audio" folder first (recorded sounds), then
// the clips the build synthesises beside the executable
// ("generated/audio"). Clips are cached and never unloaded, so callers keep
// plain pointers.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Ossward::Engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path, float lengthSeconds)
      : m_Name(std::move(name)), m_Path(std::move(path)), m_Length(lengthSeconds) {}

  const std::string& Name() const { return m_Name; }
  // The file on disk; empty for clips made in code (tests).
  const std::string& Path() const { return m_Path; }
  // From the file's headers; 0 when unknown (unreadable or damaged).
  float LengthSeconds() const { return m_Length; }

  // Length of a PCM WAV file from its header, 0 when it is not one.
  static float ReadWavLength(const std::string& path);
  // Length of an Ogg Vorbis file: its last page's sample position over the
  // rate in its first page; 0 when it is not one.
  static float ReadOggLength(const std::string& path);
  // Whichever of the two the file is; 0 for anything else.
  static float ReadLength(const std::string& path);

 private:
  std::string m_Name;
  std::string m_Path;
  float m_Length;
};

namespace AudioClips {

// By file name ("ui_tap.wav"); null when the name is not a plain file name
// or no audio folder holds it (logged once per name).
const AudioClip* Load(std::string_view fileName);

// Replaces the folders searched, in order; empty restores the default.
// Clips already handed out stay valid; only later loads look again.
void SetSearchFolders(std::vector<std::filesystem::path> folders);
std::vector<std::filesystem::path> SearchFolders();
void ClearCache();  // the same, keeping the folders

}  // namespace AudioClips
}  // namespace Velmora::Ossward::Engine
