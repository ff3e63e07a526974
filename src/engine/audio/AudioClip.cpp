/*
 * Turns sound file names into clips and works out their length from file headers alone, without
 * decoding any audio. Load answers from a process-wide cache first; on a miss it checks the name,
 * walks the search folders in order, measures the first match and stores the outcome, null
 * included. Changing the folders or clearing the cache moves existing clips to a retired list,
 * because callers hold plain pointers to them.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine {
namespace {

// Assembles the value byte by byte, so neither host byte order nor alignment matters: 44 AC 00 00
// reads as 44100.
std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Cache {
  std::vector<std::filesystem::path> folders;                            // empty: the default
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;  // null: not found
  // Clips forgotten by name but still pointed at by sources and catalogues.
  std::vector<std::unique_ptr<AudioClip>> retired;
};

Cache& C() {
  static Cache c;
  return c;
}

std::filesystem::path ExecutableFolder() {
  // The error_code overload keeps a failed lookup from throwing; the empty path then makes
  // SearchFolders leave out the generated folder.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

float AudioClip::ReadWavLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  if (std::string_view(reinterpret_cast<char*>(header), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<char*>(header) + 8, 4) != "WAVE")
    return 0;
  // Stays 0 until a format chunk is read, so a data chunk that comes first yields length 0.
  std::uint32_t byteRate = 0;
  // Walk the chunks; a hostile size can only make the read fail.
  for (int guard = 0; guard < 64; ++guard) {
    unsigned char chunk[8];
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return 0;
    const std::string_view id(reinterpret_cast<char*>(chunk), 4);
    const std::uint32_t size = Le32(chunk + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return 0;
      byteRate = Le32(fmt + 8);
      // Skips what is left of a longer format chunk plus the pad byte that follows an odd size: 18
      // skips 2, 17 skips 1 + 1.
      in.seekg(static_cast<std::streamoff>(size - sizeof fmt + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      // Bytes of sound over bytes per second: 176400 at 88200 gives 2 seconds.
      return byteRate > 0 ? static_cast<float>(static_cast<double>(size) / byteRate) : 0;
    } else {
      // Widened before the addition, since 0xFFFFFFFF + 1 would wrap to 0 in 32 bits and the walk
      // would stay in place.
      in.seekg(static_cast<std::streamoff>(size) + static_cast<std::streamoff>(size & 1), std::ios::cur);
    }
    if (!in) return 0;
  }
  return 0;
}

float AudioClip::ReadOggLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The first page carries the Vorbis identification header: page header
  // (27 bytes), one lacing byte, then packet type 1, "vorbis", version,
  // channels and the rate.
  unsigned char first[28 + 16];
  if (!in.read(reinterpret_cast<char*>(first), sizeof first)) return 0;
  if (std::string_view(reinterpret_cast<char*>(first), 4) != "OggS" || first[26] != 1 || first[28] != 1 ||
      std::string_view(reinterpret_cast<char*>(first) + 29, 6) != "vorbis")
    return 0;
  const std::uint32_t rate = Le32(first + 28 + 12);
  if (rate == 0) return 0;
  // The last page is within the file's final 64 KiB (a page is at most
  // 65307 bytes); its granule position is the stream's sample count.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0) return 0;
  const std::streamoff tail = std::min<std::streamoff>(size, 65536 + 27);
  std::string bytes(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  if (!in.read(bytes.data(), tail)) return 0;
  // The last page header with the end-of-stream flag; "OggS" inside packet
  // data is passed over.
  auto at = bytes.rfind("OggS");
  // The size test comes first because flags and granule need 14 bytes from the match. A match at 0
  // ends the search explicitly: at - 1 would wrap round to npos and start again from the end.
  while (at != std::string::npos &&
         (at + 14 > bytes.size() || bytes[at + 4] != 0 || (static_cast<unsigned char>(bytes[at + 5]) & 4) == 0))
    at = at == 0 ? std::string::npos : bytes.rfind("OggS", at - 1);
  if (at == std::string::npos) return 0;
  std::uint64_t granule = 0;
  for (int i = 7; i >= 0; --i)
    granule = granule << 8 | static_cast<unsigned char>(bytes[at + 6 + static_cast<std::size_t>(i)]);
  if (granule == ~std::uint64_t{0}) return 0;  // a page with no packet end
  return static_cast<float>(static_cast<double>(granule) / rate);
}

float AudioClip::ReadLength(const std::string& path) {
  const float wav = ReadWavLength(path);
  return wav > 0 ? wav : ReadOggLength(path);
}

namespace AudioClips {

std::vector<std::filesystem::path> SearchFolders() {
  if (!C().folders.empty()) return C().folders;
  std::vector<std::filesystem::path> folders{Assets::ContentRoot() / "audio"};
  if (auto exe = ExecutableFolder(); !exe.empty()) folders.push_back(exe / "generated" / "audio");
  return folders;
}

void SetSearchFolders(std::vector<std::filesystem::path> folders) {
  C().folders = std::move(folders);
  ClearCache();
}

void ClearCache() {
  auto& c = C();
  // Moving the unique_ptr keeps the clip's address. Null entries are simply dropped, so a missing
  // file is searched for again.
  for (auto& [name, clip] : c.clips)
    if (clip) c.retired.push_back(std::move(clip));
  c.clips.clear();
}

const AudioClip* Load(std::string_view fileName) {
  auto& clips = C().clips;
  if (auto it = clips.find(fileName); it != clips.end()) return it->second.get();
  std::unique_ptr<AudioClip> clip;
  if (!Assets::IsValidName(fileName)) {
    Log::Warning("Audio: \"" + std::string(fileName) + "\" is not a plain file name; no clip");
  } else {
    for (const auto& folder : SearchFolders()) {
      const auto path = folder / std::string(fileName);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      // The clip is named without its extension, "ui_tap" for "ui_tap.wav". A file of neither
      // format still becomes a clip, with length 0.
      clip = std::make_unique<AudioClip>(std::filesystem::path(fileName).stem().string(), path.string(),
                                         AudioClip::ReadLength(path.string()));
      break;
    }
    if (!clip) Log::Warning("Audio: clip \"" + std::string(fileName) + "\" is in no audio folder; it stays silent");
  }
  // Null is stored too, which is what limits the warnings to one per name until the cache is
  // cleared.
  return clips.emplace(std::string(fileName), std::move(clip)).first->second.get();
}

}  // namespace AudioClips
}  // namespace Velmora::Ossward::Engine
