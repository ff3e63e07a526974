/*
 * Holds the device sources play through, silent while none is set, and counts each change so that
 * older voice ids can be told apart.
 */
#include "engine/audio/AudioDevice.h"

namespace Velmora::Ossward::Engine::AudioDevice {
namespace {
SilentAudioDevice s_Silent;
IAudioDevice* s_Current = nullptr;
std::uint64_t s_Generation = 1;
}  // namespace

IAudioDevice& Current() { return s_Current ? *s_Current : s_Silent; }

void Set(IAudioDevice* device) {
  s_Current = device;
  ++s_Generation;
}

std::uint64_t Generation() { return s_Generation; }

}  // namespace Velmora::Ossward::Engine::AudioDevice
