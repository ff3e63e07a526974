/*
 * Compares the shipped catalogue with a hand-written table of the ids the game uses. Each group of
 * ids shares one range of lengths and volumes, and every id must resolve to an entry whose clip
 * loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/GameAudio.h"
#include "audio/SoundCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/headless/TestHost.h"

namespace Velmora::Ossward::Audio {
namespace {

// The game's catalogue over the clips the build rendered.
TEST(SoundContentTest, EverySoundTheGamePlaysHasAClipOfAFittingLengthAndVolume) {
  Engine::TestHost::Options options;
  options.content = OSSWARD_CONTENT_DIR;
  Engine::TestHost host(options);
  Engine::AudioClips::SetSearchFolders({});
  const SoundCatalog* catalog = SoundCatalog::Resource();
  ASSERT_NE(catalog, nullptr);

  // Both ends of each range are inclusive, so equal volume limits demand an exact value: jingles
  // and interface sounds must be at 1, while music may go down to 0.5 and battle sounds to 0.7.
  struct Kind {
    std::vector<const char*> ids;
    float minSeconds, maxSeconds, minVolume, maxVolume;
  } kinds[] = {
      {{"bgm_home", "bgm_battle", "bgm_boss"}, 90, 150, 0.5f, 1},
      {{"jingle_victory", "jingle_defeat"}, 3, 14, 1, 1},
      {{"ui_tap", "ui_tab", "ui_close", "ui_buy", "ui_claim", "ui_error", "mana_deny", "unlock", "coin", "gem", "stamp",
        "gacha_open", "gacha_card", "gacha_new", "star", "level_up", "ad_gem", "boss_appear"},
       0.1f,
       4,
       1,
       1},
      {{"summon", "hit_melee", "hit_blade", "hero_hurt", "base_hit", "enemy_die", "skeleton_die", "arrow_shot",
        "splash", "wail", "soul_bolt", "heal", "spell_big"},
       0.1f,
       3,
       0.7f,
       1},
  };
  for (const auto& kind : kinds) {
    for (const char* id : kind.ids) {
      // Null stops the whole test here, since the checks below read through the entry and its
      // clip.
      const SoundCatalog::Entry* e = catalog->Find(id);
      ASSERT_NE(e, nullptr) << id << " has no clip (were the clips rendered?)";
      EXPECT_GE(e->clip->LengthSeconds(), kind.minSeconds) << id;
      EXPECT_LE(e->clip->LengthSeconds(), kind.maxSeconds) << id;
      EXPECT_GE(e->volume, kind.minVolume) << id;
      EXPECT_LE(e->volume, kind.maxVolume) << id;
    }
  }
  // Every gap-table id is catalogued too, even the one nothing plays.
  for (const auto& [id, gap] : GameAudio::Gaps()) EXPECT_NE(catalog->Find(id), nullptr) << id;
  // Checked last, so that it also covers warnings raised while the catalogue was loaded and
  // searched.
  EXPECT_EQ(host.CountWarnings("Audio"), 0);
}

}  // namespace
}  // namespace Velmora::Ossward::Audio
