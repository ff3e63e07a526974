#pragma once
// The game's sprites and character rigs, found by name: one asset, named
// "ArtCatalog". Every piece of art is optional; a lookup that finds nothing
// gives null and the caller falls back on its own look.
//
// The catalogue holds sprite entries (which PNG under content/art/, which
// rectangle of it, pivot, pixels per unit, nine-slice border); decoding the
// image belongs to the drawing code.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Velmora::Ossward::Data {

// A rectangle of an image in pixels, from the image's bottom-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// A rectangle in world units.
struct WorldRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct SpriteVector {
  float x = 0, y = 0;
};

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;  // pixels
};

struct SpriteEntry {
  std::string name;
  std::string image;               // PNG path relative to content/art/
  std::optional<PixelRect> rect;   // none = the whole image
  SpriteVector pivot{0.5f, 0.5f};  // normalised
  float ppu = 100;
  SpriteBorder border;
};

// Lets the dictionaries look up a string_view without building a string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class ArtCatalog {
 public:
  struct Part {
    std::string name;
    std::string sprite;     // name of a sprite of the same catalogue
    SpriteVector position;  // pivot relative to the feet, world units
    int order = 0;          // higher draws in front
  };

  struct Rig {
    std::string id;
    std::vector<Part> parts;
    WorldRect bounds;  // union of the parts around the feet

    const Part* Find(std::string_view partName) const {
      for (const Part& p : parts)
        if (p.name == partName) return &p;
      return nullptr;
    }
  };

  std::vector<Rig> rigs;
  std::vector<SpriteEntry> sprites;

  // What a lookup was for, for catalogues that record what the game asks.
  enum class LookupKind { Sprite, Rig };
  using LookupObserver = std::function<void(LookupKind, std::string_view name, bool found)>;

  ArtCatalog() = default;
  // Copies keep the lists and build their own dictionaries; the observer stays behind.
  ArtCatalog(const ArtCatalog& o) : rigs(o.rigs), sprites(o.sprites) {}
  ArtCatalog& operator=(const ArtCatalog& o) {
    rigs = o.rigs;
    sprites = o.sprites;
    Invalidate();
    return *this;
  }

  // The sprite of that name, or null; a later sprite of the same name wins.
  const SpriteEntry* Sprite(std::string_view name) const;
  // Null-name form: a null name finds nothing.
  const SpriteEntry* Sprite(const char* name) const { return name ? Sprite(std::string_view(name)) : nullptr; }
  // The rig with that id, or null; a later rig of the same id wins.
  const Rig* FindRig(std::string_view id) const;
  const Rig* FindRig(const char* id) const { return id ? FindRig(std::string_view(id)) : nullptr; }
  const SpriteEntry* Portrait(std::string_view unitId) const { return Sprite("portrait_unit_" + std::string(unitId)); }
  // Whether an image name is a plain path below the art folders: the
  // check sound clip names pass (no absolute path, no empty, "." or ".."
  // part, nothing but letters, digits and "_.-" between single "/").
  static bool IsValidImageName(std::string_view image);
  // Clears every image name that fails the check, with one warning per
  // name, so its sprites draw as placeholders and no file outside the art
  // folders is ever opened for one. A catalogue read from a file gets this.
  void RefuseBadImageNames();
  // Drops both dictionaries, so the next lookup rebuilds them from edited
  // lists. Appending needs no call: the dictionaries hold positions, are
  // rebuilt when a list's length changes, and a position whose entry no
  // longer carries the name asked for rebuilds them too, so a lookup never
  // reads freed memory or answers with another entry.
  void Invalidate() {
    m_Sprites.Reset();
    m_Rigs.Reset();
  }

  // Called on every lookup from now on (null to stop); for coverage checks.
  void SetLookupObserver(LookupObserver observer) const { m_Observer = std::move(observer); }

 private:
  // Name to position in one of the lists, for the length it was built at.
  struct Index {
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> positions;
    std::size_t builtFor = 0;
    bool built = false;
    void Reset() {
      positions.clear();
      built = false;
    }
  };
  template <class T, class Key>
  static const T* Lookup(const std::vector<T>& list, Index& index, Key key, std::string_view name);

  mutable Index m_Rigs;
  mutable Index m_Sprites;
  mutable LookupObserver m_Observer;
};

}  // namespace Velmora::Ossward::Data
