/*
 * Tests clip loading, catalogue parsing and lookup, and source playback without real sound. Each
 * test gets its own temporary folder holding two generated WAV files and one file of plain text,
 * and the global search folders point there until teardown. Catalogue tests feed JSON through a
 * helper that also checks whether loading succeeded, while the playback test steps the host's
 * clock against a fake device that logs every start.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "audio/SoundCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/FakeAudioDevice.h"
#include "engine/headless/TestHost.h"

namespace Velmora::Ossward::Audio {
namespace {

namespace fs = std::filesystem;
const fs::path kData = OSSWARD_TEST_DATA_DIR;

// A 16-bit mono PCM WAV of `samples` silent samples.
void WriteWav(const fs::path& path, std::uint32_t rate, std::uint32_t samples, bool withExtraChunk = false) {
  std::vector<unsigned char> b;
  // WAV fields are little-endian, so the lowest byte goes first whatever the machine's own order.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  const std::uint32_t data = samples * 2;
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36. The optional chunk adds an 8-byte header and 4 bytes of body.
  u32(36 + data + (withExtraChunk ? 12 : 0));
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second: one channel of two bytes per sample. For tap.wav that is 16,000, and its
  // 8,000 data bytes therefore last 0.5 s.
  u32(rate * 2);
  u16(2);
  u16(16);
  if (withExtraChunk) {
    tag("LIST");
    // The size field says 3 although 4 bytes follow. A reader that skips only 3 lands on the
    // padding byte and misses the data chunk.
    u32(3);  // odd: padded to 4
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  tag("data");
  u32(data);
  b.insert(b.end(), data, 0);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

class SoundCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name in the path keeps tests of this fixture from sharing files.
    folder = fs::temp_directory_path() /
             ("ossward-clips-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    WriteWav(folder / "tap.wav", 8000, 4000);
    WriteWav(folder / "long.wav", 22050, 22050 * 3, true);
    std::ofstream(folder / "noise.wav") << "not a wave file";
    Engine::AudioClips::SetSearchFolders({folder});
  }
  // The folders are global and must not point at a deleted directory afterwards. With an error
  // code, remove_all reports a failed cleanup instead of throwing.
  void TearDown() override {
    Engine::AudioClips::SetSearchFolders({});
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // Uses EXPECT throughout because gtest's ASSERT macros need a void function. The catalogue is
  // returned even after a refusal, and a refusal must come with a message.
  static SoundCatalog Parse(const char* json, bool expectOk = true) {
    Engine::Json::Value doc;
    EXPECT_TRUE(Engine::Json::Parse(json, doc));
    SoundCatalog c;
    std::string error;
    EXPECT_EQ(SoundCatalog::Load(doc, c, error), expectOk) << error;
    if (!expectOk) {
      EXPECT_FALSE(error.empty());
    }
    return c;
  }

  fs::path folder;
  Engine::TestHost host;
};

TEST_F(SoundCatalogTest, ClipsAreFoundByFileNameWithTheirWavLength) {
  const auto* tap = Engine::AudioClips::Load("tap.wav");
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->Name(), "tap");
  EXPECT_FLOAT_EQ(tap->LengthSeconds(), 0.5f);
  EXPECT_EQ(Engine::AudioClips::Load("tap.wav"), tap);  // cached
  const auto* longer = Engine::AudioClips::Load("long.wav");
  ASSERT_NE(longer, nullptr);
  EXPECT_FLOAT_EQ(longer->LengthSeconds(), 3.f);
  // A file that exists but cannot be understood still yields a clip, with length 0; only a name
  // that finds no file gives null.
  ASSERT_NE(Engine::AudioClips::Load("noise.wav"), nullptr);
  EXPECT_EQ(Engine::AudioClips::Load("noise.wav")->LengthSeconds(), 0.f);
  EXPECT_EQ(Engine::AudioClips::Load("missing.wav"), nullptr);
  EXPECT_EQ(Engine::AudioClips::Load("../tap.wav"), nullptr);
  EXPECT_EQ(Engine::AudioClips::Load(""), nullptr);
}

TEST_F(SoundCatalogTest, AClipOutlivesAChangeOfFoldersThatForgetsItsName) {
  // Sources and catalogues keep plain pointers; other folders only change
  // what the next load finds.
  const auto* before = Engine::AudioClips::Load("tap.wav");
  ASSERT_NE(before, nullptr);
  // Copied as a string, so the later comparison does not depend on the clip's own storage.
  const std::string path = before->Path();
  // The first pass swaps the folders and the second empties the cache; the old pointer must answer
  // the same after each.
  for (int i = 0; i < 2; ++i) {
    if (i == 0) Engine::AudioClips::SetSearchFolders({folder / "elsewhere"});
    if (i == 1) Engine::AudioClips::ClearCache();
    EXPECT_EQ(before->Name(), "tap");
    EXPECT_EQ(before->Path(), path);
    EXPECT_FLOAT_EQ(before->LengthSeconds(), 0.5f);
  }
  EXPECT_EQ(Engine::AudioClips::Load("tap.wav"), nullptr);  // not in the new folder
}

TEST_F(SoundCatalogTest, LookupsSkipClipLessEntriesAreExactAndALaterEntryReplaces) {
  auto c = Parse(R"({"sounds": [
      {"id": "tap", "clip": "tap.wav", "volume": 0.8},
      {"id": "gone", "clip": "missing.wav"},
      {"id": "bare"},
      {"id": "tap", "clip": "long.wav", "volume": 0.7},
      {"id": "tap", "clip": "missing.wav", "volume": 0.1}
  ]})");
  // Loading keeps every entry, including duplicates and those without a clip; the lookup does the
  // filtering. The last "tap" has no clip and so does not displace the second, which is why
  // long.wav at 0.7 wins.
  ASSERT_EQ(c.sounds.size(), 5u);
  SoundCatalog::Entry e;
  ASSERT_TRUE(c.TryGet("tap", e));
  EXPECT_EQ(e.clip->Name(), "long");
  EXPECT_FLOAT_EQ(e.volume, 0.7f);
  EXPECT_FALSE(c.TryGet("gone", e));
  EXPECT_FALSE(c.TryGet("bare", e));
  EXPECT_FALSE(c.TryGet("Tap", e));
  // Built once: entries added later are not seen.
  c.sounds.push_back({"late", Engine::AudioClips::Load("tap.wav"), 1});
  EXPECT_FALSE(c.TryGet("late", e));
}

TEST_F(SoundCatalogTest, MalformedCataloguesAreRefusedWithAReason) {
  // A missing list is valid and gives an empty catalogue. The refusals below each put a wrong type
  // at one level: the list, an element, a field or the root.
  EXPECT_TRUE(Parse("{}").sounds.empty());
  Parse(R"({"sounds": 3})", false);
  Parse(R"({"sounds": [ 3 ]})", false);
  Parse(R"({"sounds": [ {"id": 3} ]})", false);
  Parse(R"({"sounds": [ {"id": "a", "volume": "loud"} ]})", false);
  Parse(R"({"sounds": [ {"id": "a", "clip": 7} ]})", false);
  Parse(R"([])", false);
}

TEST_F(SoundCatalogTest, TheResourceLoadsByNameOnce) {
  Engine::Assets::SetContentRoot(kData);
  const SoundCatalog* c = SoundCatalog::Resource();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(SoundCatalog::Resource(), c);
  SoundCatalog::Entry e;
  // Succeeds only if the entry's clip was found too, since lookups skip entries without one.
  EXPECT_TRUE(c->TryGet("tap", e));
}

TEST_F(SoundCatalogTest, SourcesPlayOnTheFakeDeviceForTheClipsLength) {
  // Has to exist before the source plays: with no further wiring, its log receives the starts.
  Engine::FakeAudioDevice device;
  auto* go = Engine::GameObject::Create("Speaker");
  auto* source = go->AddComponent<Engine::AudioSource>();
  EXPECT_FALSE(source->IsPlaying());
  source->Play();  // no clip: nothing
  EXPECT_TRUE(device.Log().empty());
  source->SetClip(Engine::AudioClips::Load("tap.wav"));
  source->SetVolume(1.5f);
  EXPECT_FLOAT_EQ(source->Volume(), 1.f);
  source->SetMute(true);
  // Muting does not prevent a start; the voice runs silently and its time still passes.
  source->Play();
  ASSERT_EQ(device.Log().size(), 1u);
  EXPECT_TRUE(device.Log()[0].mute);
  EXPECT_TRUE(source->IsPlaying());
  host.StepSeconds(0.25f, 0.125f);
  source->SetMute(false);
  EXPECT_TRUE(source->IsPlaying());
  // Unmuting changes the running voice rather than starting another, so the same voice id is
  // looked up again.
  EXPECT_FALSE(device.Find(device.Log()[0].voice)->mute);
  // Brings the total to 0.625 s, past the clip's 0.5 s.
  host.StepSeconds(0.375f, 0.125f);
  EXPECT_FALSE(source->IsPlaying());  // 0.5 s clip

  source->SetLoop(true);
  source->Play();
  host.StepSeconds(2, 0.25f);
  EXPECT_TRUE(source->IsPlaying());
  // Saved first, because the source cannot be asked once its object is destroyed.
  const auto voice = device.Log().back().voice;
  Engine::Objects::Destroy(go);
  host.Step();
  EXPECT_FALSE(device.IsPlaying(voice));  // destroying a source stops it
}

}  // namespace
}  // namespace Velmora::Ossward::Audio
