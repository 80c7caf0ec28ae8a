#pragma once

#include <vector>

#include "platform/services/audio_clip.h"

namespace platform {

// One voice of a synthesised sound: a waveform sweeping from `startHz` to `endHz` (exponentially,
// so a sweep sounds even), shaped by a linear attack and an exponential decay, starting `delay`
// seconds into the clip and lasting `seconds`.
struct SynthVoice {
  enum class Wave { Sine, Triangle, Square, Noise };
  Wave wave = Wave::Sine;
  float startHz = 440.0f;
  float endHz = 440.0f;
  float delay = 0.0f;      // seconds
  float seconds = 0.2f;    // seconds
  float attack = 0.005f;   // seconds to full level
  float decay = 8.0f;      // 1/seconds; 0 holds the level until the end
  float gain = 1.0f;
  float lowPass = 0.0f;    // 0..1: how much a one-pole filter softens the voice (noise hiss)
};

// Builds sound effects and tunes from voices. The mix is scaled so its loudest sample sits at
// `kPeak` of full scale, so a clip is never clipped however many voices overlap. Noise comes from
// a fixed-seed generator of its own: a clip is the same on every run and never draws from the
// game's random stream.
class AudioSynth {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr float kPeak = 0.8f;
  // Fade applied to both ends of every voice so no voice starts or stops with a click.
  static constexpr float kEdgeSeconds = 0.003f;

  // A clip exactly `seconds` long holding every voice (voices past the end are cut).
  static AudioClip Render(const std::vector<SynthVoice>& voices, float seconds, int sampleRate = kSampleRate);

  // The frequency of a note, in semitones from A4 (440 Hz).
  static float NoteHz(int semitonesFromA4);
};

}  // namespace platform
