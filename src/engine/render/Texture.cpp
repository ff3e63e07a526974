/*
 * Keeps RGBA pixels, bottom row first, that can be dropped and read back from their source. Create
 * starts with transparent pixels and CreateUnread with none; EnsurePixels fetches missing ones
 * through the reloader, and ReleasePixels frees them again. Writing a pixel drops the reloader and
 * the row streamer, since the source no longer matches, and so keeps the pixels in memory until a
 * new reloader is set. The writers work outside m_PixelsMutex, so they need the texture to
 * themselves.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "common/Numeric.h"

namespace Velmora::Ossward::Engine {
namespace {
// Clamping first keeps the product within 0 to 255, so the cast cannot overflow. 0.5 gives 127.5,
// a tie that goes to the even 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(RoundToEven(Clamp01(v) * 255.0f)); }
}  // namespace

// Leaves m_Pixels empty, so the caller has to fill it or mark the texture as released.
std::shared_ptr<Texture> Texture::Make(int width, int height, std::string name, FilterMode filter, bool clamp) {
  if (width <= 0 || height <= 0 || width > MaxSize || height > MaxSize) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->m_Width = width;
  t->m_Height = height;
  t->m_Name = std::move(name);
  t->m_Filter = filter;
  t->m_Clamp = clamp;
  // Atomic, so textures made on different threads get different ids. An id is not used again after
  // its texture is gone, unlike an address.
  static std::atomic<std::uint64_t> s_NextId{1};
  t->m_Id = s_NextId++;
  return t;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name, FilterMode filter, bool clamp) {
  auto t = Make(width, height, std::move(name), filter, clamp);
  if (t) t->m_Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  return t;
}

std::shared_ptr<Texture> Texture::CreateUnread(int width, int height, std::string name, FilterMode filter,
                                               Reloader reloader, bool clamp) {
  if (!reloader) return nullptr;
  auto t = Make(width, height, std::move(name), filter, clamp);
  if (!t) return nullptr;
  t->m_Reloader = std::move(reloader);
  t->m_Released = true;
  t->Apply();  // a version the backend has never uploaded
  return t;
}

// The reference is to the member itself: ReleasePixels empties it and leaves pointers into its
// data dangling, so callers must be done with them by then.
const std::vector<std::uint8_t>& Texture::Pixels() const {
  EnsurePixels();
  return m_Pixels;
}

void Texture::SetReloader(Reloader reloader) {
  std::lock_guard<std::mutex> lock(m_PixelsMutex);
  m_Reloader = std::move(reloader);
}

bool Texture::CanReleasePixels() const {
  std::lock_guard<std::mutex> lock(m_PixelsMutex);
  return static_cast<bool>(m_Reloader);
}

bool Texture::PixelsResident() const {
  std::lock_guard<std::mutex> lock(m_PixelsMutex);
  return !m_Released;
}

void Texture::SetRowStreamer(RowStreamer streamer) {
  std::lock_guard<std::mutex> lock(m_PixelsMutex);
  m_Streamer = std::move(streamer);
}

// Streams only while the pixels are released; otherwise it returns false and the caller uses
// Pixels(). The streamer is copied under the lock and run outside it, so a long decode does not
// hold up other threads and the sink may call this texture's locking methods.
bool Texture::StreamRowsTopDown(const RowSink& sink) const {
  RowStreamer streamer;
  {
    std::lock_guard<std::mutex> lock(m_PixelsMutex);
    if (!m_Released || !m_Reloader || !m_Streamer) return false;
    streamer = m_Streamer;
  }
  return sink && streamer(sink);
}

void Texture::ReleasePixels() const {
  std::lock_guard<std::mutex> lock(m_PixelsMutex);
  if (!m_Reloader || m_Released) return;
  // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(m_Pixels);
  m_Released = true;
}

void Texture::EnsurePixels() const {
  if (!m_Released.load(std::memory_order_acquire)) return;  // SetPixel and GetPixel come here per pixel
  std::lock_guard<std::mutex> lock(m_PixelsMutex);
  // Another thread may have read the pixels back while this one waited for the lock.
  if (!m_Released) return;
  const std::size_t bytes = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height) * 4;
  std::vector<std::uint8_t> topDown;
  // Runs with the mutex held, so a reloader that called this texture's locking methods would
  // deadlock.
  const bool read = m_Reloader(topDown) && topDown.size() >= bytes;
  m_Released = false;
  // A file gone or changed since leaves the texture transparent rather than
  // showing some other picture.
  if (!read) {
    // The zeros count as resident pixels, so a failed read is not tried again at the next access.
    std::vector<std::uint8_t>(bytes, 0).swap(m_Pixels);
    return;
  }
  // The rows turned over in place: a page is megabytes, and a second buffer
  // for it would double what reading one costs at its peak.
  m_Pixels = std::move(topDown);
  m_Pixels.resize(bytes);
  const std::size_t row = static_cast<std::size_t>(m_Width) * 4;
  std::vector<std::uint8_t> line(row);
  // Swaps rows from both ends inwards. With 5 rows, 0 trades with 4 and 1 with 3, and the middle
  // row stays.
  for (int y = 0, other = m_Height - 1; y < other; ++y, --other) {
    std::uint8_t* a = m_Pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = m_Pixels.data() + static_cast<std::size_t>(other) * row;
    std::memcpy(line.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, line.data(), row);
  }
}

void Texture::SetPixelsTopDown(int x, int y, int width, int height, const std::uint8_t* rgba) {
  if (!rgba || width <= 0 || height <= 0) return;
  // Comes before the reloader is dropped, because the block may cover only part of the texture and
  // the rest must still come from the file.
  EnsurePixels();
  m_Reloader = nullptr;  // the pixels are no longer the file's
  m_Streamer = nullptr;
  // Clips the columns: x = -2 with width 5 gives x0 = 0 and x1 = 3, and each source row then
  // starts 2 pixels in.
  const int x0 = x < 0 ? 0 : x, x1 = x + width > m_Width ? m_Width : x + width;
  if (x0 >= x1) return;
  for (int row = 0; row < height; ++row) {
    // With y = 10 and height 4, row 0 goes to 13 and row 3 to 10. Rows outside the texture are
    // skipped one by one.
    const int ty = y + height - 1 - row;  // the block's first row is its top
    if (ty < 0 || ty >= m_Height) continue;
    const std::uint8_t* src =
        rgba + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0 - x)) * 4;
    std::uint8_t* dst =
        m_Pixels.data() +
        (static_cast<std::size_t>(ty) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x0)) * 4;
    std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * 4);
  }
}

// A position outside is ignored before anything is decoded or the reloader dropped.
void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  EnsurePixels();
  m_Reloader = nullptr;
  m_Streamer = nullptr;
  // Four bytes per pixel: in a texture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) * 4;
  m_Pixels[i] = ToByte(c.r);
  m_Pixels[i + 1] = ToByte(c.g);
  m_Pixels[i + 2] = ToByte(c.b);
  m_Pixels[i + 3] = ToByte(c.a);
}

// Reads transparent black outside the texture; inside, it may decode the whole image first.
Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return {0, 0, 0, 0};
  EnsurePixels();
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) * 4;
  return {m_Pixels[i] / 255.0f, m_Pixels[i + 1] / 255.0f, m_Pixels[i + 2] / 255.0f, m_Pixels[i + 3] / 255.0f};
}

}  // namespace Velmora::Ossward::Engine
