#pragma once
// A CPU-side texture: pixels plus a version the backend compares against its
// uploaded copy, so a texture changed with SetPixel reaches the screen only
// after Apply, and an unchanged one is never uploaded again.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  // Null for a non-positive or absurd size.
  static std::shared_ptr<Texture> Create(int width, int height, std::string name, FilterMode filter, bool clamp = true);
  // A texture of a file not read yet: no pixels are held until the first
  // Pixels (or GetPixel), which reads them with `reloader` (as after a
  // ReleasePixels). Null for a bad size or no reloader.
  using Reloader = std::function<bool(std::vector<std::uint8_t>& rgbaTopDown)>;
  static std::shared_ptr<Texture> CreateUnread(int width, int height, std::string name, FilterMode filter,
                                               Reloader reloader, bool clamp = true);

  // Pixel (0, 0) is the bottom-left corner; out-of-range writes are ignored.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  void Apply() { ++m_Version; }

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  const std::string& Name() const { return m_Name; }
  FilterMode Filter() const { return m_Filter; }
  bool Clamp() const { return m_Clamp; }
  std::uint32_t Version() const { return m_Version; }
  // RGBA8, rows bottom-up, as of the last SetPixel (Apply only bumps the version).
  // Pixels given back by ReleasePixels are read again first.
  const std::vector<std::uint8_t>& Pixels() const;

  // A texture read from a file can read itself again: once a backend holds
  // an uploaded copy it may give its own pixels back (the largest part of a
  // page's memory) and have them reloaded the next time they are wanted.
  // The reloader fills the pixels, top row first, exactly as first loaded.
  void SetReloader(Reloader reloader);
  bool CanReleasePixels() const;
  // Frees the pixels of a texture with a reloader; otherwise nothing.
  // Logically const: what the texture holds does not change.
  void ReleasePixels() const;
  bool PixelsResident() const;
  // A texture whose pixels are not resident may also read its file in
  // bands straight to a consumer (an upload that wants them once), so they
  // are never held whole. Rows come top row first.
  using RowSink = std::function<void(int firstRow, int rowCount, const std::uint8_t* rgbaTopDown)>;
  using RowStreamer = std::function<bool(const RowSink& sink)>;
  void SetRowStreamer(RowStreamer streamer);
  // False, with nothing (or, when the file no longer reads, only some rows)
  // sent, unless the pixels are not resident and a streamer is set.
  bool StreamRowsTopDown(const RowSink& sink) const;
  // Writes a block of RGBA8 pixels whose first row is the block's top row
  // (image files and glyph bitmaps come that way), clipped to the texture.
  // (x, y) is the block's bottom-left corner in texture pixels.
  void SetPixelsTopDown(int x, int y, int width, int height, const std::uint8_t* rgba);
  // Unique for the life of the process, unlike the address: a backend keys
  // its uploaded copies by it so a new texture at a reused address is never
  // mistaken for the old one.
  std::uint64_t Id() const { return m_Id; }

  static constexpr int MaxSize = 16384;

 private:
  Texture() = default;
  static std::shared_ptr<Texture> Make(int width, int height, std::string name, FilterMode filter, bool clamp);
  int m_Width = 0, m_Height = 0;
  std::string m_Name;
  FilterMode m_Filter = FilterMode::Bilinear;
  bool m_Clamp = true;
  std::uint32_t m_Version = 0;
  std::uint64_t m_Id = 0;
  void EnsurePixels() const;
  // Mutable for the release and the reload; the mutex lets the bands of an
  // offscreen picture ask for the pixels from several threads.
  mutable std::vector<std::uint8_t> m_Pixels;
  mutable std::atomic<bool> m_Released{false};
  mutable std::mutex m_PixelsMutex;
  Reloader m_Reloader;
  RowStreamer m_Streamer;
};

}  // namespace Velmora::Ossward::Engine
