// Rasterises every SVG under an art folder, packs the pictures into a few
// atlas pages and writes the ArtCatalog the game loads beside them:
//
//   art_build <content/art> <out> [--jobs N] [--page SIZE]
//
// Each picture is cached (out/cache/<name>.png with the hash of its source),
// so a rebuild renders only the files that changed; pages whose contents are
// unchanged are not written again. A file that cannot be used is named in
// one warning and left out: the game draws its placeholder for that sprite.
// The exit status is non-zero only when the output cannot be written.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArtSource.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace Velmora::Ossward::ArtBuild;

namespace {

constexpr int Padding = 2;  // around every picture, filled with its edge pixels
constexpr int MaxPage = 4096;
// Bumped when rendering changes, so old cache entries are not reused.
constexpr std::uint64_t RenderVersion = 1;

std::mutex g_LogLock;
int g_Warnings = 0;

void Warn(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  std::lock_guard<std::mutex> lock(g_LogLock);
  ++g_Warnings;
  std::fprintf(stderr, "art_build: warning: %s\n", text.c_str());
}

std::uint64_t Fnv1a(std::string_view data, std::uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : data) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  out = s.str();
  return true;
}

bool WriteIfChanged(const fs::path& path, const std::string& text) {
  std::string old;
  if (ReadFile(path, old) && old == text) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct Picture {
  std::string name;
  fs::path source;  // relative to the art folder
  SvgHeader header;
  std::uint64_t hash = 0;
  Surface pixels;  // ARGB32, header.width x header.height
  bool cached = false;
  // Placement.
  int page = -1, x = 0, y = 0;  // top-left of the picture itself, pixels from the page's top-left
};

// Renders into a fresh surface; null with a warning on failure.
Surface Render(const fs::path& file, const std::string& document, const SvgHeader& h) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()),
                                                 static_cast<gsize>(document.size()), &error);
  if (!handle) {
    Warn(file.string() + " cannot be read as SVG: " + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    return nullptr;
  }
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, h.width, h.height));
  cairo_t* cr = cairo_create(surface.get());
  const RsvgRectangle viewport{0, 0, static_cast<double>(h.width), static_cast<double>(h.height)};
  const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    Warn(file.string() + " cannot be rendered: " + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    return nullptr;
  }
  cairo_surface_flush(surface.get());
  return surface;
}

Surface LoadCached(const fs::path& png, int w, int h) {
  std::error_code ec;
  if (!fs::is_regular_file(png, ec)) return nullptr;
  Surface s(cairo_image_surface_create_from_png(png.c_str()));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(s.get()) != w ||
      cairo_image_surface_get_height(s.get()) != h)
    return nullptr;
  if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_ARGB32) return s;
  // An opaque picture comes back without alpha: widen it.
  Surface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(argb.get());
  cairo_set_source_surface(cr, s.get(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(argb.get());
  return argb;
}

template <class F>
void Parallel(std::size_t count, int jobs, F&& work) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  const int n = std::max(1, std::min<int>(jobs, static_cast<int>(count)));
  threads.reserve(static_cast<std::size_t>(n));
  for (int t = 0; t < n; ++t)
    threads.emplace_back([&] {
      for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
    });
  for (auto& t : threads) t.join();
}

// Pictures drawn together share pages, so a frame touches few textures and
// the memory of pages it never draws is never spent: the battle's bodies,
// props, effects and HUD first, each mood's four backdrop layers on a page
// of their own, then the rest of the interface, and the menus' pictures last.
struct Group {
  int rank;
  bool ownPage;  // starts a fresh page
};

Group GroupOf(const std::string& name) {
  static const char* battleLayers[] = {"bg_sky", "bg_far", "bg_mid", "bg_ground"};
  static const char* moods[] = {"", "_day", "_sunset"};
  for (int m = 0; m < 3; ++m)
    for (const char* layer : battleLayers)
      if (name == std::string(layer) + moods[m]) return {4 + m, true};
  // What the battle's HUD, pause menu and end panel draw.
  static const char* hud[] = {"portrait_unit_", "ui_bar_",     "ui_btn_",        "ui_card_",   "ui_summon_",
                              "ui_result_",     "ui_button_",  "ui_iconbutton_", "ui_toggle_", "ui_window",
                              "ui_panel",       "icon_pause",  "icon_play",      "icon_retry", "icon_exit",
                              "icon_currency_", "icon_music_", "icon_sound_"};
  for (const char* prefix : hud)
    if (name.rfind(prefix, 0) == 0) return {3, false};
  static const std::pair<const char*, int> prefixes[] = {{"rig_", 0},      {"prop_", 1},    {"fx_", 2},
                                                         {"ui_", 7},       {"icon_", 8},    {"codex_", 9},
                                                         {"portrait_", 9}, {"illust_", 10}, {"bg_", 11}};
  for (const auto& [prefix, rank] : prefixes)
    if (name.rfind(prefix, 0) == 0) return {rank, rank == 7 || rank == 11};
  return {12, false};
}

struct Page {
  int size = 0;
  int height = 0;  // rows in use, once packed: the page is written no taller
  struct Shelf {
    int y, height, x;
  };
  std::vector<Shelf> shelves;
  int nextY = 0;
  int width = 0;  // columns in use, once packed: the page is written no wider
};

// Shelf packing: the first shelf with room, else a new shelf, else a new page.
void Pack(std::vector<Picture*>& order, int pageSize, std::vector<Page>& pages) {
  int lastRank = -1;
  for (Picture* p : order) {
    const Group group = GroupOf(p->name);
    if (group.ownPage && group.rank != lastRank && !pages.empty() && !pages.back().shelves.empty())
      pages.push_back(Page{pageSize, 0, {}, 0});
    lastRank = group.rank;
    const int w = p->header.width + 2 * Padding, h = p->header.height + 2 * Padding;
    if (w > pageSize || h > pageSize) {
      // A page of its own, just large enough.
      int size = pageSize;
      while (size < w || size < h) size *= 2;
      // A group that starts a fresh page may have just opened one: an empty
      // page would be written as a picture of no size, which cannot be.
      if (!pages.empty() && pages.back().shelves.empty()) pages.pop_back();
      pages.push_back(Page{size, 0, {{0, h, w}}, h});
      p->page = static_cast<int>(pages.size()) - 1;
      p->x = Padding;
      p->y = Padding;
      continue;
    }
    bool placed = false;
    for (int attempt = 0; attempt < 2 && !placed; ++attempt) {
      if (attempt == 1 || pages.empty() || pages.back().size != pageSize) pages.push_back(Page{pageSize, 0, {}, 0});
      Page& page = pages.back();
      for (auto& shelf : page.shelves)
        if (h <= shelf.height && shelf.x + w <= page.size) {
          p->x = shelf.x + Padding;
          p->y = shelf.y + Padding;
          shelf.x += w;
          placed = true;
          break;
        }
      if (!placed && page.nextY + h <= page.size) {
        page.shelves.push_back({page.nextY, h, w});
        p->x = Padding;
        p->y = page.nextY + Padding;
        page.nextY += h;
        placed = true;
      }
      if (placed) p->page = static_cast<int>(pages.size()) - 1;
    }
  }
}

// Copies a picture onto its page and repeats its edge pixels into the padding,
// so bilinear sampling at the edges never reads a neighbour.
void Blit(const Picture& p, unsigned char* page, int pageStride) {
  const unsigned char* src = cairo_image_surface_get_data(p.pixels.get());
  const int srcStride = cairo_image_surface_get_stride(p.pixels.get());
  const int w = p.header.width, h = p.header.height;
  for (int dy = -Padding; dy < h + Padding; ++dy) {
    const int sy = std::clamp(dy, 0, h - 1);
    const auto* srow = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(sy) * srcStride);
    auto* drow = reinterpret_cast<std::uint32_t*>(page + static_cast<std::ptrdiff_t>(p.y + dy) * pageStride) + p.x;
    for (int dx = -Padding; dx < 0; ++dx) drow[dx] = srow[0];
    std::memcpy(drow, srow, static_cast<std::size_t>(w) * 4);
    for (int dx = w; dx < w + Padding; ++dx) drow[dx] = srow[w - 1];
  }
}

json RigFrom(const fs::path& file, const std::string& folderId, const std::set<std::string>& known) {
  std::string text;
  if (!ReadFile(file, text)) {
    Warn(file.string() + " cannot be read; rig \"" + folderId + "\" is left out");
    return nullptr;
  }
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array()) {
    Warn(file.string() + " is not a rig (an object with a \"parts\" list); rig \"" + folderId + "\" is left out");
    return nullptr;
  }
  const std::string id = doc.value("id", folderId);
  if (id != folderId)
    Warn(file.string() + " names rig \"" + id + "\" in folder \"" + folderId + "\"; the folder's name is used");
  json rig = {{"id", folderId}, {"parts", json::array()}};
  for (const auto& part : doc["parts"]) {
    if (!part.is_object() || !part.contains("name") || !part["name"].is_string()) {
      Warn(file.string() + " has a part without a name; it is left out");
      continue;
    }
    const std::string name = part["name"];
    json out = {{"name", name}, {"sprite", part.value("sprite", "rig_" + folderId + "_" + name)}};
    if (!known.count(out["sprite"].get<std::string>()))
      Warn(file.string() + ": part \"" + name + "\" uses sprite \"" + out["sprite"].get<std::string>() +
           "\", which no usable SVG makes");
    if (part.contains("position")) out["position"] = part["position"];
    out["order"] = part.value("order", 0);
    rig["parts"].push_back(out);
  }
  if (doc.contains("bounds")) rig["bounds"] = doc["bounds"];
  return rig;
}

}  // namespace

namespace {

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: art_build <art folder> <output folder> [--jobs N] [--page SIZE]\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const fs::path artDir = argv[1], outDir = argv[2];
  int jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  int pageSize = 2048;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--jobs") == 0)
      jobs = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--page") == 0)
      pageSize = std::clamp(std::atoi(argv[i + 1]), 64, MaxPage);
  }
  std::error_code ec;
  fs::create_directories(outDir / "cache", ec);
  if (ec) {
    std::fprintf(stderr, "art_build: cannot create %s: %s\n", (outDir / "cache").c_str(), ec.message().c_str());
    return 1;
  }

  // Sources, in a stable order.
  std::vector<fs::path> svgs;
  std::map<std::string, fs::path> rigFiles;  // folder id -> rig.json
  if (fs::is_directory(artDir, ec)) {
    for (auto it = fs::recursive_directory_iterator(artDir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const fs::path rel = it->path().lexically_relative(artDir);
      if (rel.extension() == ".svg")
        svgs.push_back(rel);
      else if (rel.filename() == "rig.json") {
        auto first = rel.begin();
        if (first != rel.end() && *first == "rigs" && std::distance(rel.begin(), rel.end()) == 3)
          rigFiles[std::next(first)->string()] = it->path();
      }
    }
  }
  std::sort(svgs.begin(), svgs.end());

  std::vector<Picture> pictures;
  std::vector<std::string> documents;
  std::map<std::string, fs::path> seen;
  for (const fs::path& rel : svgs) {
    const fs::path file = artDir / rel;
    const std::string name = SpriteNameFor(rel);
    if (name.empty()) {
      Warn(file.string() + " is not directly inside a rig's folder (rigs/<id>/<part>.svg); it is left out");
      continue;
    }
    if (auto it = seen.find(name); it != seen.end()) {
      Warn(file.string() + " makes sprite \"" + name + "\", already made by " + (artDir / it->second).string() +
           "; it is left out");
      continue;
    }
    std::string text;
    if (!ReadFile(file, text)) {
      Warn(file.string() + " cannot be read; sprite \"" + name + "\" keeps its placeholder");
      continue;
    }
    Picture p;
    std::string error, notes;
    if (!ReadSvgHeader(text, p.header, error, notes)) {
      Warn(file.string() + " " + error + "; sprite \"" + name + "\" keeps its placeholder");
      continue;
    }
    std::istringstream lines(notes);
    for (std::string line; std::getline(lines, line);) Warn(file.string() + ": " + line);
    seen.emplace(name, rel);
    p.name = name;
    p.source = rel;
    p.hash = Fnv1a(text, Fnv1a(std::to_string(RenderVersion) + " " + std::to_string(p.header.width) + "x" +
                               std::to_string(p.header.height)));
    pictures.push_back(std::move(p));
    documents.push_back(std::move(text));
  }

  // Render what changed, from the cache otherwise.
  std::atomic<int> rendered{0};
  Parallel(pictures.size(), jobs, [&](std::size_t i) {
    Picture& p = pictures[i];
    const fs::path png = outDir / "cache" / (p.name + ".png"), key = outDir / "cache" / (p.name + ".key");
    std::string stored;
    if (ReadFile(key, stored) && stored == Hex(p.hash))
      if ((p.pixels = LoadCached(png, p.header.width, p.header.height))) {
        p.cached = true;
        return;
      }
    p.pixels = Render(artDir / p.source, documents[i], p.header);
    if (!p.pixels) return;
    ++rendered;
    if (cairo_surface_write_to_png(p.pixels.get(), png.c_str()) == CAIRO_STATUS_SUCCESS)
      WriteIfChanged(key, Hex(p.hash));
  });
  documents.clear();
  std::set<std::string> usable;
  for (const auto& p : pictures)
    if (p.pixels) usable.insert(p.name);

  // Pack: grouped by folder, tallest first within a group.
  std::vector<Picture*> order;
  for (auto& p : pictures)
    if (p.pixels) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
    const int ra = GroupOf(a->name).rank, rb = GroupOf(b->name).rank;
    if (ra != rb) return ra < rb;
    if (a->header.height != b->header.height) return a->header.height > b->header.height;
    return a->name < b->name;
  });
  std::vector<Page> pages;
  Pack(order, pageSize, pages);
  // A page is written only as large as its pictures need: a backdrop alone
  // on its page leaves a strip that would cost memory in every copy of it.
  for (Page& page : pages) {
    page.height = std::min(page.size, (page.nextY + 3) / 4 * 4);
    int used = 0;
    for (const auto& shelf : page.shelves) used = std::max(used, shelf.x);
    page.width = std::min(page.size, (used + 3) / 4 * 4);
  }

  // Compose and write the pages whose contents changed.
  std::vector<std::vector<const Picture*>> onPage(pages.size());
  for (const Picture* p : order) onPage[static_cast<std::size_t>(p->page)].push_back(p);
  std::atomic<bool> writeFailed{false};
  std::atomic<int> written{0};
  Parallel(pages.size(), jobs, [&](std::size_t n) {
    std::string key = "page " + std::to_string(pages[n].width) + "x" + std::to_string(pages[n].height) + "\n";
    for (const Picture* p : onPage[n])
      key += p->name + " " + Hex(p->hash) + " " + std::to_string(p->x) + " " + std::to_string(p->y) + "\n";
    const fs::path png = outDir / ("atlas_" + std::to_string(n) + ".png");
    const fs::path keyFile = outDir / ("atlas_" + std::to_string(n) + ".key");
    std::string stored;
    std::error_code e;
    if (ReadFile(keyFile, stored) && stored == Hex(Fnv1a(key)) && fs::is_regular_file(png, e)) return;
    Surface page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pages[n].width, pages[n].height));
    unsigned char* data = cairo_image_surface_get_data(page.get());
    const int stride = cairo_image_surface_get_stride(page.get());
    std::memset(data, 0, static_cast<std::size_t>(stride) * static_cast<std::size_t>(pages[n].height));
    for (const Picture* p : onPage[n]) Blit(*p, data, stride);
    cairo_surface_mark_dirty(page.get());
    if (cairo_surface_write_to_png(page.get(), png.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "art_build: cannot write %s\n", png.c_str());
      writeFailed = true;
      return;
    }
    WriteIfChanged(keyFile, Hex(Fnv1a(key)));
    ++written;
  });
  if (writeFailed) return 1;

  // Pages and cache entries nothing uses any more.
  for (auto it = fs::directory_iterator(outDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string f = it->path().filename().string();
    if (f.rfind("atlas_", 0) != 0) continue;
    const std::string number = f.substr(6, f.find('.') - 6);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(number) >= pages.size())
      fs::remove(it->path(), ec);
  }
  for (auto it = fs::directory_iterator(outDir / "cache", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (!usable.count(it->path().stem().string())) fs::remove(it->path(), ec);

  // The catalogue: the content's own entries first (their images stay in
  // the content's art folder), then the built ones, which win.
  json catalogue = {{"rigs", json::array()}, {"sprites", json::array()}};
  std::string ownText;
  if (ReadFile(artDir / "ArtCatalog.json", ownText)) {
    json own = json::parse(ownText, nullptr, false);
    if (own.is_object()) {
      for (const char* list : {"rigs", "sprites"})
        if (own.contains(list) && own[list].is_array()) catalogue[list] = own[list];
    } else {
      Warn((artDir / "ArtCatalog.json").string() + " is not a JSON object; its entries are left out");
    }
  }
  for (const Picture* p : order) {
    const int pageH = pages[static_cast<std::size_t>(p->page)].height;
    const auto& h = p->header;
    json sprite = {{"name", p->name},
                   {"image", "atlas_" + std::to_string(p->page) + ".png"},
                   {"rect", {{"x", p->x}, {"y", pageH - p->y - h.height}, {"width", h.width}, {"height", h.height}}},
                   {"pivot", {{"x", h.pivotX}, {"y", h.pivotY}}},
                   {"ppu", h.ppu}};
    if (h.border[0] || h.border[1] || h.border[2] || h.border[3])
      sprite["border"] = {{"left", h.border[0]}, {"bottom", h.border[1]}, {"right", h.border[2]}, {"top", h.border[3]}};
    catalogue["sprites"].push_back(sprite);
  }
  for (const auto& [id, file] : rigFiles)
    if (json rig = RigFrom(file, id, usable); !rig.is_null()) catalogue["rigs"].push_back(rig);
  if (!WriteIfChanged(outDir / "ArtCatalog.json", catalogue.dump(1) + "\n")) {
    std::fprintf(stderr, "art_build: cannot write %s\n", (outDir / "ArtCatalog.json").c_str());
    return 1;
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "art_build: %zu sprites (%d rendered, %zu from cache), %zu rigs, %zu atlas pages (%d written), "
      "%d warnings, %.2f s on %d threads\n",
      order.size(), rendered.load(), order.size() - static_cast<std::size_t>(rendered.load()), rigFiles.size(),
      pages.size(), written.load(), g_Warnings, seconds, jobs);
  return 0;
}

}  // namespace

// A build step that dies on an exception would only say "terminate called";
// this names what went wrong.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "art_build: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "art_build: unknown failure\n");
  }
  return 1;
}
