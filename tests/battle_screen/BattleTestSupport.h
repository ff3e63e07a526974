#pragma once
// Shared pieces of the battle screen tests: art catalogues made on the spot
// (with real PNG files, so sizes come from the images as in the game), a
// sound catalogue whose clips are named after their ids, and bodies built
// without a simulation.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/GameAudio.h"
#include "audio/SoundCatalog.h"
#include "battle/Combatant.h"
#include "data/ArtCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Battle::Testing {

inline void WritePng(const std::filesystem::path& file, int width, int height) {
  // Only the header is read without a decoder: signature and IHDR.
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (int v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
  for (unsigned char b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An art catalogue over PNG files in a folder of its own.
class FixtureArt {
 public:
  FixtureArt() {
    static int s_Count = 0;
    m_Folder = std::filesystem::temp_directory_path() /
               ("ossward_battle_art_" + std::to_string(::getpid()) + "_" + std::to_string(++s_Count));
    std::filesystem::create_directories(m_Folder);
  }
  ~FixtureArt() {
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
  }
  FixtureArt(const FixtureArt&) = delete;
  FixtureArt& operator=(const FixtureArt&) = delete;

  // A sprite of width x height pixels at the density given (pixels per unit).
  FixtureArt& Sprite(const std::string& name, int width = 100, int height = 100, float ppu = 100,
                     Data::SpriteVector pivot = {0.5f, 0.5f}) {
    const auto file = m_Folder / (name + ".png");
    WritePng(file, width, height);
    Data::SpriteEntry e;
    e.name = name;
    e.image = file.string();
    e.pivot = pivot;
    e.ppu = ppu;
    catalog.sprites.push_back(e);
    catalog.Invalidate();
    return *this;
  }
  // A rig whose parts each get a sprite of their own name.
  FixtureArt& Rig(const std::string& id, const std::vector<std::string>& parts,
                  Data::WorldRect bounds = {-0.4f, 0, 0.8f, 1.2f}) {
    Data::ArtCatalog::Rig rig;
    rig.id = id;
    rig.bounds = bounds;
    int order = 0;
    for (const auto& p : parts) {
      const std::string sprite = id + "__" + p;
      Sprite(sprite, 40, 40);
      rig.parts.push_back({p, sprite, {0.1f * static_cast<float>(order), 0.5f}, order});
      ++order;
    }
    catalog.rigs.push_back(rig);
    catalog.Invalidate();
    return *this;
  }

  Data::ArtCatalog catalog;

 private:
  std::filesystem::path m_Folder;
};

// Sound ids played through a catalogue of clips named after them.
class FixtureSounds {
 public:
  explicit FixtureSounds(const std::vector<std::string>& ids) {
    for (const auto& id : ids) {
      clips.push_back(std::make_unique<Engine::AudioClip>(id, "", 0.f));
      catalog.sounds.push_back({id, clips.back().get(), 1});
    }
  }
  std::vector<std::unique_ptr<Engine::AudioClip>> clips;
  Audio::SoundCatalog catalog;
};

inline std::unique_ptr<Combatant> Body(int id, Team team, CombatantKind kind, std::string definition, float x = 500,
                                       float maxHp = 100) {
  auto body = std::make_unique<Combatant>(id, team, kind, std::move(definition), x, maxHp, 10, 1, 0, 50, 0, 0, 0);
  body->Hp = maxHp;
  return body;
}

inline void ExpectColor(Engine::Color actual, Engine::Color expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace Velmora::Ossward::Battle::Testing
