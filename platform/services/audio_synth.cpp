/*
 * Render mixes the voices into a float buffer, then scales the whole mix to 16-bit samples.
 * AddVoice adds one voice on top of what is already there: for each sample it advances the phase,
 * takes a wave value, filters it and multiplies it by the envelope. Scaling uses the peak of the
 * finished mix, so voice gains matter only relative to each other.
 */
#include "platform/services/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// xorshift32: the synthesiser's own noise, independent of the game's seeded generator.
float NextNoise(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The 32-bit state over 2^31 lies between 0 and 2, so the result lies between -1 and 1. A state
  // of zero would stay zero, so the seed must not be zero.
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

float WaveSample(SynthVoice::Wave wave, double phase, uint32_t& noise) {
  const double cycle = phase - std::floor(phase);
  switch (wave) {
    case SynthVoice::Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * cycle));
    case SynthVoice::Wave::Triangle:
      // Rises from -1 at cycle 0 to 1 at 0.5, then falls back; 0.25 and 0.75 both give 0.
      return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
    case SynthVoice::Wave::Square:
      return cycle < 0.5 ? 0.6f : -0.6f;  // a square is loud for its peak; tame it
    case SynthVoice::Wave::Noise:
      return NextNoise(noise);
  }
  return 0.0f;
}

void AddVoice(const SynthVoice& voice, std::vector<float>& mix, int sampleRate) {
  const double rate = sampleRate;
  const size_t first = static_cast<size_t>(std::max(0.0, voice.delay * rate));
  const size_t length = static_cast<size_t>(std::max(0.0, voice.seconds * rate));
  const size_t edge = std::max<size_t>(1, static_cast<size_t>(AudioSynth::kEdgeSeconds * rate));
  const double ratio = voice.startHz > 0.0f ? voice.endHz / voice.startHz : 1.0;
  uint32_t noise = 0x9E3779B9u;
  double phase = 0.0;
  float filtered = 0.0f;
  for (size_t i = 0; i < length && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double progress = length > 1 ? static_cast<double>(i) / static_cast<double>(length - 1) : 0.0;
    // The phase is summed step by step because the frequency changes along the way. For 400 to 100
    // Hz the ratio is 0.25, and halfway the step uses 400 * 0.25^0.5 = 200 Hz.
    phase += voice.startHz * std::pow(ratio, progress) / rate;
    float sample = WaveSample(voice.wave, phase, noise);
    // With lowPass 0 the sample passes unchanged; the nearer it is to 1, the more slowly the
    // output follows.
    filtered += (sample - filtered) * (1.0f - voice.lowPass);
    sample = filtered;
    double level = voice.attack > 0.0f ? std::min(1.0, t / voice.attack) : 1.0;
    if (voice.decay > 0.0f) level *= std::exp(-voice.decay * t);
    const size_t fromEnd = length - 1 - i;
    if (i < edge) level *= static_cast<double>(i) / static_cast<double>(edge);
    if (fromEnd < edge) level *= static_cast<double>(fromEnd) / static_cast<double>(edge);
    mix[first + i] += static_cast<float>(level) * voice.gain * sample;
  }
}

}  // namespace

AudioClip AudioSynth::Render(const std::vector<SynthVoice>& voices, float seconds, int sampleRate) {
  AudioClip clip;
  clip.sampleRate = sampleRate;
  std::vector<float> mix(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f), 0.0f);
  for (const SynthVoice& voice : voices) AddVoice(voice, mix, sampleRate);
  float peak = 0.0f;
  for (float sample : mix) peak = std::max(peak, std::fabs(sample));
  // A silent mix gets scale 0, which avoids dividing by zero.
  const float scale = peak > 0.0f ? kPeak / peak : 0.0f;
  clip.samples.resize(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    clip.samples[i] = static_cast<int16_t>(std::lround(mix[i] * scale * 32767.0f));
  }
  return clip;
}

float AudioSynth::NoteHz(int semitonesFromA4) {
  // Twelve semitones double the frequency: 12 gives 880 Hz and -12 gives 220 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

}  // namespace platform
