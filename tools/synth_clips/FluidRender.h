#pragma once
// Renders timed MIDI channel messages through FluidSynth with a General MIDI
// soundfont into stereo 44.1 kHz float samples. Offline and single-threaded:
// the same messages always give the same samples. Chorus is off (its
// free-running oscillator would make a loop's two ends differ); reverb is on.

#include <string>
#include <vector>

#include "ClipIo.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace Velmora::Ossward::ClipIo {

struct MidiMessage {
  long frame = 0;  // when, in samples from the start
  int order = 0;   // among messages of one frame: lower first
  unsigned char status = 0, data1 = 0, data2 = 0;
};

class FluidRender {
 public:
  static constexpr int Rate = 44100;

  // Null synth (Ok() false) when the soundfont does not load.
  explicit FluidRender(const std::string& soundfont);
  ~FluidRender();
  FluidRender(const FluidRender&) = delete;
  FluidRender& operator=(const FluidRender&) = delete;

  bool Ok() const { return m_Synth != nullptr; }
  // Sets the pitch-bend range of a channel in semitones.
  void BendRange(int channel, int semitones);
  // Plays the messages (any order; sorted here) and renders `frames` samples.
  Pcm Render(std::vector<MidiMessage> messages, long frames);

 private:
  void Send(const MidiMessage& m);

  ::_fluid_hashtable_t* m_Settings = nullptr;
  ::_fluid_synth_t* m_Synth = nullptr;
};

}  // namespace Velmora::Ossward::ClipIo
