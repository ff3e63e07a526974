// The SDL mixer device on SDL's silent "dummy" driver, whose audio thread
// pulls the mix at the real pace: a voice plays until its clip runs out,
// a stopped voice id controls nothing, and a clip that is not sound stays
// silent with one warning naming it. On the "disk" driver, which writes the
// output as it is, the buffers are 16-bit stereo held under full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlMixerDevice.h"

namespace Velmora::Ossward::Engine {
namespace {

// A mono PCM WAV of `bits` 8 or 16 holding `data` as it stands.
void WriteWav(const std::filesystem::path& file, std::uint32_t rate, std::uint16_t bits, const std::string& data) {
  std::ofstream out(file, std::ios::binary);
  const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto size = static_cast<std::uint32_t>(data.size());
  out.write("RIFF", 4);
  u32(36 + size);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * bits / 8);
  u16(static_cast<std::uint16_t>(bits / 8));
  u16(bits);
  out.write("data", 4);
  u32(size);
  out << data;
}

// A tenth of a second of an 8-bit mono tone at 8 kHz: not the mixer's own
// format, so it is converted on the way.
void WriteWav(const std::filesystem::path& file) {
  std::string data;
  for (int i = 0; i < 800; ++i) data.push_back(static_cast<char>(i % 16 < 8 ? 160 : 96));
  WriteWav(file, 8000, 8, data);
}

// Half a second of a 16-bit square wave at full scale, at the mix's rate.
void WriteFullScaleWav(const std::filesystem::path& file) {
  std::string data;
  for (int i = 0; i < MixRate / 2; ++i) {
    const std::int16_t v = i % 100 < 50 ? 32767 : -32767;
    data.append(reinterpret_cast<const char*>(&v), 2);
  }
  WriteWav(file, MixRate, 16, data);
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

TEST(MixerDeviceTest, TheOutputIs16BitStereoUnderFullScale) {
  const auto folder = std::filesystem::temp_directory_path() / ("ossward_mixer_disk_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto recording = folder / "out.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  WriteFullScaleWav(folder / "loud.wav");
  {
    const auto device = SdlMixerDevice::OpenOrSilent();
    auto* mixer = dynamic_cast<SdlMixerDevice*>(device.get());
    if (!mixer) {
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::filesystem::remove_all(folder);
      GTEST_SKIP() << "no disk audio output on this machine";
    }
    const AudioClip clip("loud", (folder / "loud.wav").string(), 0.5f);
    mixer->Preload(clip);
    mixer->WaitForLoads();
    const VoiceId voice = device->Start(clip, true, 1, false);
    ASSERT_NE(voice, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    device->Stop(voice);
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);

  std::ifstream in(recording, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  ASSERT_GT(samples.size(), 2u * 4410) << "under a tenth of a second was written";
  // Read as 16-bit stereo, a mono clip gives equal left and right and
  // reaches near, never at, full scale; floats read so would do neither.
  int peak = 0;
  std::size_t sounding = 0, equal = 0;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    peak = std::max({peak, std::abs(int{samples[i]}), std::abs(int{samples[i + 1]})});
    if (samples[i] == 0 && samples[i + 1] == 0) continue;
    ++sounding;
    if (samples[i] == samples[i + 1]) ++equal;
  }
  ASSERT_GT(sounding, 0u);
  EXPECT_EQ(equal, sounding) << "left and right differ: the output is not 16-bit stereo";
  EXPECT_GT(peak, 16384) << "the loud clip did not sound";
  EXPECT_LE(peak, 29204) << "a sample over -1 dBFS";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
