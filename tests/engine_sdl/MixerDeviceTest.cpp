// The SDL mixer device on SDL's silent "dummy" driver: a voice starts on a
// free channel already at its own volume, and a voice id controls only
// the channel it started on.

#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/sdl/SdlMixerDevice.h"

namespace Velmora::Ossward::Engine {
namespace {

// One second of 8-bit mono silence at 8 kHz.
void WriteWav(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t samples = 8000;
  out.write("RIFF", 4);
  u32(36 + samples);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  out.write("data", 4);
  u32(samples);
  for (std::uint32_t i = 0; i < samples; ++i) out.put(static_cast<char>(128));
}

TEST(MixerDeviceTest, AVoiceStartsAtItsOwnVolume) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto device = SdlMixerDevice::OpenOrSilent();
  if (!dynamic_cast<SdlMixerDevice*>(device.get())) GTEST_SKIP() << "no mixer on this machine";
  const auto file = std::filesystem::temp_directory_path() / ("ossward_mixer_" + std::to_string(::getpid()) + ".wav");
  WriteWav(file);
  const AudioClip clip("tone", file.string(), 1);

  const VoiceId loud = device->Start(clip, true, 1, false);
  const VoiceId quiet = device->Start(clip, true, 0.25f, false);
  const VoiceId muted = device->Start(clip, true, 1, true);
  ASSERT_NE(loud, 0u);
  ASSERT_NE(quiet, 0u);
  ASSERT_NE(muted, 0u);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_Volume(1, -1), 32);
  EXPECT_EQ(Mix_Volume(2, -1), 0);
  EXPECT_TRUE(device->IsPlaying(quiet));

  // A stopped voice frees its channel; the next voice takes it at its own volume.
  device->Stop(loud);
  const VoiceId next = device->Start(clip, false, 0.5f, false);
  ASSERT_NE(next, 0u);
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  device->SetVolume(loud, 1, false);  // the old id no longer reaches it
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
