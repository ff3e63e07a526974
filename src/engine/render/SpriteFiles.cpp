/*
 * Turns image files into shared textures and sprites, keeping both successes and failures so a
 * repeated request never touches the disk. A sprite request first gets its texture, then checks
 * its rectangle against that texture's size. A texture request looks in the two caches, then takes
 * one of three routes: decode at once, check the file and decode later, or, with no decoder
 * installed, read only the header for the size. The decoder, the defer switch and both caches sit
 * in one process-wide state, so a decoder has to be installed before the first load that should
 * show real pixels.
 */
#include "engine/render/SpriteFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine::SpriteFiles {
namespace {
// Both maps are keyed by normalised path and filter, and a key is in at most one of them.
struct State {
  ImageDecoder decoder;
  RowDecoder rows;
  bool defer = false;
  std::map<std::pair<std::string, int>, std::shared_ptr<Texture>> textures;
  std::map<std::pair<std::string, int>, std::string> failures;
};
State& S() {
  static State s;
  return s;
}

constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Each byte is widened before its shift, since a first byte of 0x80 or more would not fit a signed
// int at 24 bits. Bytes 00 00 01 00 give 256.
std::uint32_t BigEndian(const unsigned char* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// The PNG (zlib) CRC-32, reflected polynomial 0xEDB88320, one table.
class Crc32 {
 public:
  // Carries on from the previous call, so feeding a chunk in pieces gives the same sum as feeding
  // it whole.
  void Add(const unsigned char* p, std::size_t n) {
    static const std::array<std::uint32_t, 256> s_Table = [] {
      std::array<std::uint32_t, 256> t{};
      for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
      }
      return t;
    }();
    for (std::size_t i = 0; i < n; ++i) m_Crc = s_Table[(m_Crc ^ p[i]) & 0xFF] ^ (m_Crc >> 8);
  }
  std::uint32_t Value() const { return m_Crc ^ 0xFFFFFFFFu; }

 private:
  std::uint32_t m_Crc = 0xFFFFFFFFu;
};

// An image file open for reading: a regular file only (opening a named pipe
// would wait for a writer for ever), closed when it goes.
class ImageFile {
 public:
  ImageFile(const std::filesystem::path& file, std::string& error) : m_File(Files::OpenRegularFile(file, error)) {}
  ~ImageFile() {
    if (m_File) std::fclose(m_File);
  }
  // A copy would close the same FILE twice.
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;
  explicit operator bool() const { return m_File != nullptr; }
  // Exactly `n` bytes, or false.
  bool Read(unsigned char* into, std::size_t n) const { return std::fread(into, 1, n, m_File) == n; }

 private:
  std::FILE* m_File;
};

// Reads the pixels of a file loaded earlier, top row first; one warning
// naming the file when it no longer decodes to the size it had.
Texture::Reloader DecodeAgain(std::filesystem::path file, ImageDecoder decoder, int w, int h) {
  // The file and decoder are captured by value because the texture keeps this function long after
  // the load; a decoder installed later does not change how older textures reload.
  return [file = std::move(file), decoder = std::move(decoder), w, h](std::vector<std::uint8_t>& out) {
    DecodedImage again;
    std::string why;
    if (!decoder(file, again, why) || again.width != w || again.height != h ||
        again.rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
      Log::Warning("Sprite image not read again: " + (why.empty() ? file.string() + " changed" : why));
      return false;
    }
    // Moved only after every check, so a failed reload leaves the caller's buffer as it was.
    out = std::move(again.rgba);
    return true;
  };
}

std::shared_ptr<Texture> DecodeNow(const std::filesystem::path& file, FilterMode filter, const std::string& name,
                                   const ImageDecoder& decoder, std::string& error) {
  DecodedImage img;
  if (!decoder(file, img, error)) return nullptr;
  // Computed in size_t because 32768 x 16384 x 4 is already 2^31, one more than a 32-bit int
  // holds. A negative side gives a meaningless product here, but the sign tests below refuse it
  // first.
  const auto needed = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
  auto tex = img.width > 0 && img.height > 0 && img.rgba.size() >= needed
                 ? Texture::Create(img.width, img.height, name, filter)
                 : nullptr;
  if (!tex) {
    error = file.string() + " decoded to an unusable image";
    return nullptr;
  }
  tex->SetPixelsTopDown(0, 0, img.width, img.height, img.rgba.data());
  tex->Apply();
  tex->SetReloader(DecodeAgain(file, decoder, img.width, img.height));
  return tex;
}

std::shared_ptr<Texture> DecodeLater(const std::filesystem::path& file, FilterMode filter, const std::string& name,
                                     const ImageDecoder& decoder, const RowDecoder& rows, std::string& error) {
  int w = 0, h = 0;
  // The header goes first: it costs 24 bytes and refuses a bad size before the whole file is read
  // for its checksums.
  if (!ReadPngSize(file, w, h, error) || !CheckPngChunks(file, error)) return nullptr;
  auto tex = Texture::CreateUnread(w, h, name, filter, DecodeAgain(file, decoder, w, h));
  // A failed stream is quiet: the consumer falls back on the pixels, whose
  // reloader gives the one warning.
  if (tex && rows)
    tex->SetRowStreamer([file, rows, w, h](const Texture::RowSink& sink) {
      std::string ignored;
      return rows(file, w, h, sink, ignored);
    });
  return tex;
}
}  // namespace

void SetDecoder(ImageDecoder decoder, RowDecoder rows) {
  S().decoder = std::move(decoder);
  S().rows = std::move(rows);
}
bool HasDecoder() { return static_cast<bool>(S().decoder); }
void SetDeferDecoding(bool defer) { S().defer = defer; }
bool DefersDecoding() { return S().defer; }

bool CheckPngChunks(const std::filesystem::path& file, std::string& error) {
  const ImageFile in(file, error);
  if (!in) return false;
  auto refuse = [&](const std::string& why) {
    error = file.string() + " is damaged: " + why;
    return false;
  };
  std::array<unsigned char, 8> signature{};
  if (!in.Read(signature.data(), signature.size()) || !std::equal(Signature, Signature + 8, signature.begin()))
    return refuse("no PNG signature");
  // Chunks pass through this one 64 KiB buffer, so memory use does not grow with the length a
  // chunk claims.
  std::vector<unsigned char> block(1 << 16);
  bool first = true, sawData = false;
  for (;;) {
    std::array<unsigned char, 8> head{};
    if (!in.Read(head.data(), head.size())) return refuse("it ends before its IEND chunk");
    const std::uint32_t length = BigEndian(head.data());
    const std::string type(reinterpret_cast<const char*>(head.data() + 4), 4);
    if (length > 0x7FFFFFFFu) return refuse("chunk " + type + " has an impossible length");
    if (first && type != "IHDR") return refuse("its first chunk is not IHDR");
    first = false;
    Crc32 crc;
    // The checksum covers the type and the data but not the length, hence the start at byte 4.
    crc.Add(head.data() + 4, 4);
    // A chunk of 150000 bytes is read as 65536, 65536 and 18928. An empty one skips the loop and
    // is checked on its type alone.
    for (std::uint32_t left = length; left > 0;) {
      const std::size_t n = std::min<std::size_t>(left, block.size());
      if (!in.Read(block.data(), n)) return refuse("it is cut short inside chunk " + type);
      crc.Add(block.data(), n);
      left -= static_cast<std::uint32_t>(n);
    }
    std::array<unsigned char, 4> stored{};
    if (!in.Read(stored.data(), stored.size())) return refuse("it is cut short inside chunk " + type);
    if (BigEndian(stored.data()) != crc.Value()) return refuse("chunk " + type + " fails its checksum");
    if (type == "IDAT") sawData = true;
    // The walk stops at the first IEND, so bytes after it are not looked at.
    if (type == "IEND") return sawData ? true : refuse("it has no image data");
  }
}

bool ReadPngSize(const std::filesystem::path& file, int& width, int& height, std::string& error) {
  const ImageFile in(file, error);
  if (!in) return false;
  // Signature 8, chunk length 4, chunk type 4, width 4, height 4: the size ends at byte 24.
  std::array<unsigned char, 24> head{};
  return ReadPngHeader(in.Read(head.data(), head.size()) ? head.data() : nullptr, file, width, height, error);
}

bool ReadPngHeader(const unsigned char* head, const std::filesystem::path& file, int& width, int& height,
                   std::string& error) {
  if (!head || !std::equal(Signature, Signature + 8, head) || !std::equal(head + 12, head + 16, "IHDR")) {
    error = file.string() + " is not a PNG image";
    return false;
  }
  const std::uint32_t w = BigEndian(&head[16]), h = BigEndian(&head[20]);
  // Tested while still unsigned: a width of 0xFFFFFFFF would turn into -1 as an int. On failure
  // the caller's width and height stay untouched.
  if (!UsableImageSize(w, h)) {
    error = file.string() + " has an unusable size " + std::to_string(w) + "x" + std::to_string(h) + " (at most " +
            std::to_string(MaxImageSide) + " pixels a side)";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool UsableImageSize(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= static_cast<std::uint64_t>(MaxImageSide) &&
         height <= static_cast<std::uint64_t>(MaxImageSide);
}

std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file, FilterMode filter, std::string* errorOut) {
  State& s = S();
  // Normalising works on the text alone: "art/./a.png" and "art/x/../a.png" both become
  // "art/a.png", while a symbolic link keeps its own entry. The filter belongs in the key because
  // a texture carries its filter, so one file asked for with both filters gives two textures.
  const auto key = std::make_pair(file.lexically_normal().string(), static_cast<int>(filter));
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
  // A failed file is not tried again, even if it is repaired on disk, until ClearCache; this also
  // keeps the warning to one per key.
  if (auto it = s.failures.find(key); it != s.failures.end()) {
    if (errorOut) *errorOut = it->second;
    return nullptr;
  }

  std::string error;
  std::shared_ptr<Texture> tex;
  const std::string name = file.stem().string();
  if (s.decoder) {
    tex = s.defer ? DecodeLater(file, filter, name, s.decoder, s.rows, error)
                  : DecodeNow(file, filter, name, s.decoder, error);
  } else {
    int w = 0, h = 0;
    if (ReadPngSize(file, w, h, error)) {
      tex = Texture::Create(w, h, name, filter);
      if (tex) tex->Apply();
    }
  }
  if (!tex) {
    // Texture creation can return null without a message, so one is supplied before it is logged
    // and stored.
    if (error.empty()) error = "cannot load " + file.string();
    Log::Warning("Sprite image not loaded: " + error);
    s.failures.emplace(key, error);
    if (errorOut) *errorOut = error;
    return nullptr;
  }
  s.textures.emplace(key, tex);
  return tex;
}

std::shared_ptr<const Sprite> LoadSprite(const std::filesystem::path& file, const SpriteImport& import) {
  auto tex = LoadTexture(file, import.filter);
  // LoadTexture has already logged or remembered the reason, so nothing is added here.
  if (!tex) return nullptr;
  const RectInt rect = import.rect ? *import.rect : RectInt{0, 0, tex->Width(), tex->Height()};
  const std::string name = import.name.empty() ? file.stem().string() : import.name;
  // A rectangle past the image's edge means the image is not the one the
  // catalogue was made for (an atlas of another build, an edited file):
  // drawing a clamped piece of it would show the wrong picture.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > tex->Width() ||
      rect.y + rect.height > tex->Height()) {
    Log::Warning("Sprite \"" + name + "\" not loaded: it wants " + std::to_string(rect.width) + "x" +
                 std::to_string(rect.height) + " at " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " of " +
                 file.string() + ", which is " + std::to_string(tex->Width()) + "x" + std::to_string(tex->Height()));
    return nullptr;
  }
  return Sprite::Create(std::move(tex), rect, import.pivot, import.pixelsPerUnit, import.border, name);
}

// Drops only the cache's own references: sprites still holding a texture keep it alive, and the
// next load of that file makes a separate one. The decoder and the defer switch stay set.
void ClearCache() {
  S().textures.clear();
  S().failures.clear();
}

}  // namespace Velmora::Ossward::Engine::SpriteFiles
