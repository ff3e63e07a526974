// The SDL mixer device on SDL's silent "dummy" driver, whose audio thread
// pulls the mix at the real pace: a voice plays until its clip runs out,
// a stopped voice id controls nothing, and a clip that is not sound stays
// silent with one warning naming it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlMixerDevice.h"

namespace Velmora::Ossward::Engine {
namespace {

// A tenth of a second of an 8-bit mono tone at 8 kHz: not the mixer's own
// format, so it is converted on the way.
void WriteWav(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t samples = 800;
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
  for (std::uint32_t i = 0; i < samples; ++i) out.put(static_cast<char>(i % 16 < 8 ? 160 : 96));
}

bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST(MixerDeviceTest, VoicesPlayOutTheirClipAndAStoppedIdControlsNothing) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  int warnings = 0;
  const int sink = Log::AddSink([&](Log::Level level, std::string_view text) {
    if (level != Log::Level::Info && text.find("noise.wav") != std::string_view::npos) ++warnings;
  });
  const auto device = SdlMixerDevice::OpenOrSilent();
  auto* mixer = dynamic_cast<SdlMixerDevice*>(device.get());
  if (!mixer) {
    Log::RemoveSink(sink);
    GTEST_SKIP() << "no audio output on this machine";
  }
  const auto folder = std::filesystem::temp_directory_path() / ("ossward_mixer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  WriteWav(folder / "tone.wav");
  std::ofstream(folder / "noise.wav") << "not a wave file";
  const AudioClip clip("tone", (folder / "tone.wav").string(), 0.1f);
  const AudioClip noise("noise", (folder / "noise.wav").string(), 0);

  const VoiceId loop = device->Start(clip, true, 1, false);
  const VoiceId once = device->Start(clip, false, 0.25f, false);
  ASSERT_NE(loop, 0u);
  ASSERT_NE(once, 0u);
  EXPECT_TRUE(device->IsPlaying(loop));
  EXPECT_TRUE(device->IsPlaying(once));
  EXPECT_TRUE(WaitUntil([&] { return !device->IsPlaying(once); })) << "a 0.1 s clip never ended";
  EXPECT_TRUE(device->IsPlaying(loop));

  device->Stop(loop);
  EXPECT_FALSE(device->IsPlaying(loop));
  device->SetVolume(loop, 1, false);  // the old id reaches nothing
  EXPECT_FALSE(device->IsPlaying(loop));

  // Twice: one warning for the file, silence both times.
  for (int i = 0; i < 2; ++i) {
    const VoiceId bad = device->Start(noise, false, 1, false);
    EXPECT_TRUE(WaitUntil([&] { return !device->IsPlaying(bad); }));
    mixer->WaitForLoads();
    mixer->FlushWarnings();
  }
  EXPECT_EQ(warnings, 1);
  Log::RemoveSink(sink);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
