#include "app/audio/sound_bank.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "platform/services/audio_synth.h"

namespace app {
namespace {

using platform::AudioSynth;
using platform::SynthVoice;
using Wave = SynthVoice::Wave;

constexpr float kTuneBeat = 0.25f;  // seconds per eighth note
constexpr int kTuneBeats = 32;      // four bars of eight

struct Entry {
  const char* name;
  float seconds;
};

constexpr std::array<Entry, SoundBank::kClipCount> kEntries{{
    {"claim", 0.12f},
    {"grow", 0.45f},
    {"knock", 0.2f},
    {"gulp", 0.24f},
    {"splash", 0.6f},
    {"tick", 0.06f},
    {"win", 1.2f},
    {"lose", 1.2f},
    {"hiss", 1.0f},
    {"tune", kTuneBeat * kTuneBeats},
}};

SynthVoice Voice(Wave wave, float startHz, float endHz, float delay, float seconds, float decay, float gain) {
  SynthVoice voice;
  voice.wave = wave;
  voice.startHz = startHz;
  voice.endHz = endHz;
  voice.delay = delay;
  voice.seconds = seconds;
  voice.decay = decay;
  voice.gain = gain;
  return voice;
}

// A note `step` semitones above or below A4, starting `beat` notes in.
SynthVoice Note(Wave wave, int step, float start, float seconds, float decay, float gain) {
  const float hz = AudioSynth::NoteHz(step);
  return Voice(wave, hz, hz, start, seconds, decay, gain);
}

std::vector<SynthVoice> Arpeggio(const std::vector<int>& steps, float spacing, float length) {
  std::vector<SynthVoice> voices;
  for (size_t i = 0; i < steps.size(); ++i) {
    const float start = spacing * static_cast<float>(i);
    voices.push_back(Note(Wave::Triangle, steps[i], start, length - start, 3.0f, 1.0f));
    voices.push_back(Note(Wave::Sine, steps[i] + 12, start, length - start, 5.0f, 0.3f));
  }
  return voices;
}

// A light tune over four bars: a pentatonic melody on triangle, a soft sine bass on the beats.
std::vector<SynthVoice> Tune() {
  static constexpr std::array<int, kTuneBeats> kMelody{
      3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 10, 7, 5, 3, -2,
      0, 3, 7, 3, 10, 7, 5, 3, 5, 7, 3, 0, -2, 0, 3, -100};
  static constexpr std::array<int, 4> kBass{-21, -16, -24, -19};
  std::vector<SynthVoice> voices;
  for (int beat = 0; beat < kTuneBeats; ++beat) {
    const int step = kMelody[static_cast<size_t>(beat)];
    if (step == -100) continue;  // a rest before the loop comes round
    voices.push_back(Note(Wave::Triangle, step, kTuneBeat * beat, kTuneBeat * 0.95f, 4.0f, 0.5f));
  }
  for (int bar = 0; bar < 4; ++bar) {
    for (int half = 0; half < 2; ++half) {
      const float start = kTuneBeat * static_cast<float>(bar * 8 + half * 4);
      voices.push_back(Note(Wave::Sine, kBass[static_cast<size_t>(bar)], start, kTuneBeat * 3.8f, 1.5f, 0.6f));
    }
  }
  return voices;
}

std::vector<SynthVoice> Recipe(SoundBank::Clip clip) {
  using Clip = SoundBank::Clip;
  const float length = SoundBank::Seconds(clip);
  switch (clip) {
    case Clip::Claim:  // a short pop: a quick downward blip
      return {Voice(Wave::Sine, 900.0f, 300.0f, 0.0f, length, 25.0f, 1.0f),
              Voice(Wave::Triangle, 1800.0f, 600.0f, 0.0f, 0.04f, 60.0f, 0.3f)};
    case Clip::Grow:  // a rising chime
      return Arpeggio({3, 7, 10}, 0.09f, length);
    case Clip::Knock: {  // a crack: a noise snap over a low thud
      SynthVoice snap = Voice(Wave::Noise, 1.0f, 1.0f, 0.0f, 0.08f, 40.0f, 0.9f);
      return {snap, Voice(Wave::Sine, 160.0f, 60.0f, 0.0f, length, 15.0f, 1.0f)};
    }
    case Clip::Gulp:  // a gulp: a sweep down and back up
      return {Voice(Wave::Sine, 520.0f, 180.0f, 0.0f, 0.12f, 4.0f, 1.0f),
              Voice(Wave::Sine, 200.0f, 640.0f, 0.11f, length - 0.11f, 10.0f, 0.9f)};
    case Clip::Splash: {  // a splash: soft noise falling away, with a low plop
      SynthVoice wash = Voice(Wave::Noise, 1.0f, 1.0f, 0.0f, length, 5.0f, 1.0f);
      wash.attack = 0.02f;
      wash.lowPass = 0.7f;
      return {wash, Voice(Wave::Sine, 300.0f, 90.0f, 0.0f, 0.2f, 12.0f, 0.8f)};
    }
    case Clip::Tick:
      return {Voice(Wave::Square, 1320.0f, 1320.0f, 0.0f, length, 40.0f, 1.0f)};
    case Clip::WinStinger:
      return Arpeggio({3, 7, 10, 15}, 0.12f, length);
    case Clip::LoseStinger:
      return Arpeggio({10, 6, 3, -2}, 0.18f, length);
    case Clip::Hiss: {  // the jet: steady filtered noise, held for the whole loop
      SynthVoice hiss = Voice(Wave::Noise, 1.0f, 1.0f, 0.0f, length, 0.0f, 1.0f);
      hiss.attack = 0.0f;
      hiss.lowPass = 0.5f;
      return {hiss};
    }
    case Clip::Tune:
      return Tune();
    case Clip::Count:
      break;
  }
  throw std::invalid_argument("SoundBank: no such clip");
}

const Entry& EntryOf(SoundBank::Clip clip) {
  const size_t index = static_cast<size_t>(clip);
  if (index >= kEntries.size()) throw std::invalid_argument("SoundBank: no such clip");
  return kEntries[index];
}

}  // namespace

const char* SoundBank::Name(Clip clip) { return EntryOf(clip).name; }

float SoundBank::Seconds(Clip clip) { return EntryOf(clip).seconds; }

platform::AudioClip SoundBank::Build(Clip clip) { return AudioSynth::Render(Recipe(clip), Seconds(clip)); }

}  // namespace app
