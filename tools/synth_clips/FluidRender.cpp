/*
 * Drives FluidSynth offline: messages are sorted by frame, and the stretch between two message
 * times is rendered as one block into interleaved stereo. The constructor fixes the synth's
 * settings and loads the soundfont, and Render then alternates between Send and writing audio. The
 * synth keeps its channel state and ringing voices from one Render to the next, so a caller that
 * needs identical output must start with a new object. BendRange acts at once rather than at a
 * frame, so it belongs before Render.
 */
#include "FluidRender.h"

#include <fluidsynth.h>

#include <algorithm>

namespace Velmora::Ossward::ClipIo {

FluidRender::FluidRender(const std::string& soundfont) {
  // Log functions are global to the library, so this quiets every synth in the process. Only
  // panics and errors still print.
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
    if (level != FLUID_PANIC && level != FLUID_ERR) fluid_set_log_function(level, nullptr, nullptr);
  m_Settings = new_fluid_settings();
  // Settings are read when the synth is created, so they must all be in place before
  // new_fluid_synth.
  fluid_settings_setnum(m_Settings, "synth.sample-rate", Rate);
  fluid_settings_setint(m_Settings, "synth.chorus.active", 0);
  fluid_settings_setint(m_Settings, "synth.reverb.active", 1);
  fluid_settings_setnum(m_Settings, "synth.reverb.room-size", 0.78);
  fluid_settings_setnum(m_Settings, "synth.reverb.damp", 0.35);
  fluid_settings_setnum(m_Settings, "synth.reverb.width", 1.0);
  fluid_settings_setnum(m_Settings, "synth.reverb.level", 0.75);
  fluid_settings_setint(m_Settings, "synth.cpu-cores", 1);
  fluid_settings_setint(m_Settings, "synth.polyphony", 512);
  fluid_settings_setint(m_Settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setnum(m_Settings, "synth.gain", 0.3);
  m_Synth = new_fluid_synth(m_Settings);
  if (m_Synth && fluid_synth_sfload(m_Synth, soundfont.c_str(), 1) == FLUID_FAILED) {
    delete_fluid_synth(m_Synth);
    m_Synth = nullptr;
  }
}

FluidRender::~FluidRender() {
  // The synth goes first because it still refers to its settings.
  if (m_Synth) delete_fluid_synth(m_Synth);
  if (m_Settings) delete_fluid_settings(m_Settings);
}

void FluidRender::BendRange(int channel, int semitones) {
  if (m_Synth) fluid_synth_pitch_wheel_sens(m_Synth, channel, semitones);
}

void FluidRender::Send(const MidiMessage& m) {
  const int channel = m.status & 0x0F;
  switch (m.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(m_Synth, channel, m.data1); break;
    case 0x90:
      // MIDI lets a note-on with velocity 0 stand for a note-off.
      if (m.data2 == 0)
        fluid_synth_noteoff(m_Synth, channel, m.data1);
      else
        fluid_synth_noteon(m_Synth, channel, m.data1, m.data2);
      break;
    case 0xB0: fluid_synth_cc(m_Synth, channel, m.data1, m.data2); break;
    case 0xC0: fluid_synth_program_change(m_Synth, channel, m.data1); break;
    // The bend is 14 bits wide with the low seven first: 86 and 26 give 86 + 26 * 128 = 3414,
    // where 8192 is no bend.
    case 0xE0: fluid_synth_pitch_bend(m_Synth, channel, m.data1 | m.data2 << 7); break;
    default: break;
  }
}

Pcm FluidRender::Render(std::vector<MidiMessage> messages, long frames) {
  Pcm out;
  out.rate = Rate;
  out.channels = 2;
  if (!m_Synth || frames <= 0) return out;
  std::stable_sort(messages.begin(), messages.end(), [](const MidiMessage& a, const MidiMessage& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
  });
  out.samples.resize(static_cast<std::size_t>(frames) * 2);
  std::vector<float> left, right;
  long at = 0;
  std::size_t next = 0;
  // With messages at 0 and 100 and 300 frames asked for, this writes 100 frames, sends the second
  // message and writes 200 more. Messages at or past the end are not sent.
  while (at < frames) {
    while (next < messages.size() && messages[next].frame <= at) Send(messages[next++]);
    long until = frames;
    if (next < messages.size()) until = std::min(until, messages[next].frame);
    // At least one frame per turn, so the loop always moves on.
    const long n = std::max(1L, until - at);
    left.assign(static_cast<std::size_t>(n), 0.0f);
    right.assign(static_cast<std::size_t>(n), 0.0f);
    fluid_synth_write_float(m_Synth, static_cast<int>(n), left.data(), 0, 1, right.data(), 0, 1);
    for (long i = 0; i < n; ++i) {
      out.samples[static_cast<std::size_t>(at + i) * 2] = left[static_cast<std::size_t>(i)];
      out.samples[static_cast<std::size_t>(at + i) * 2 + 1] = right[static_cast<std::size_t>(i)];
    }
    at += n;
  }
  return out;
}

}  // namespace Velmora::Ossward::ClipIo
