/*
 * Builds each clip of the sound bank and measures its 16-bit samples: length, loudness, peak,
 * first and last sample, and whether a second build gives the same data. A second test feeds the
 * synthesiser directly with too many loud voices and with none, to pin down how a mix is scaled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "app/audio/sound_bank.h"
#include "platform/services/audio_synth.h"

namespace app {
namespace {

using Clip = SoundBank::Clip;

// Every synthesised clip: exactly its stated length, clearly audible, never at full scale
// (clipping), starting and ending without a click, and the same on every build.
TEST(SoundBankTest, EveryClipIsAudibleUnclippedAndOfItsStatedLength) {
  // A set drops duplicates, so its size equals the clip count at the end only if no two clips
  // share a name.
  std::set<std::string> names;
  for (size_t i = 0; i < SoundBank::kClipCount; ++i) {
    const Clip clip = static_cast<Clip>(i);
    const std::string name = SoundBank::Name(clip);
    names.insert(name);
    const platform::AudioClip audio = SoundBank::Build(clip);
    ASSERT_EQ(audio.sampleRate, platform::AudioSynth::kSampleRate) << name;
    // One sample of slack for rounding seconds times rate to a whole number of samples.
    EXPECT_NEAR(static_cast<double>(audio.samples.size()),
                static_cast<double>(SoundBank::Seconds(clip)) * audio.sampleRate, 1.0)
        << name;

    // The squares are summed as doubles: one full-scale sample gives about 1.07 billion, so a
    // third would already overflow a 32-bit int.
    double energy = 0.0;
    int peak = 0;
    for (int16_t sample : audio.samples) {
      energy += static_cast<double>(sample) * sample;
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    const double rms = std::sqrt(energy / static_cast<double>(audio.samples.size())) / 32767.0;
    EXPECT_GT(rms, 0.02) << name << " is (nearly) silent";
    // The extra 1 allows for rounding up, as the cast cuts the limit down to a whole number.
    EXPECT_LE(peak, static_cast<int>(platform::AudioSynth::kPeak * 32767.0f) + 1) << name << " clips";
    EXPECT_GT(peak, 16000) << name << " is quieter than the mix level";
    EXPECT_LT(std::abs(audio.samples.front()), 200) << name << " starts with a click";
    EXPECT_LT(std::abs(audio.samples.back()), 200) << name << " ends with a click";
    EXPECT_EQ(SoundBank::Build(clip).samples, audio.samples) << name << " differs between builds";
  }
  EXPECT_EQ(names.size(), SoundBank::kClipCount) << "every clip has a name of its own";
  EXPECT_TRUE(SoundBank::Loops(Clip::Tune));
  EXPECT_GE(SoundBank::Seconds(Clip::Tune), 4.0f) << "a tune, not a jingle";
}

TEST(AudioSynthTest, OverlappingVoicesAreScaledIntoRangeAndEmptyMixesStaySilent) {
  // Eight square waves at gain 4 without decay add up far beyond full scale. The peak must then
  // land exactly on kPeak.
  std::vector<platform::SynthVoice> loud(8);
  for (platform::SynthVoice& voice : loud) {
    voice.wave = platform::SynthVoice::Wave::Square;
    voice.decay = 0.0f;
    voice.seconds = 0.1f;
    voice.gain = 4.0f;
  }
  const platform::AudioClip mixed = platform::AudioSynth::Render(loud, 0.1f);
  int peak = 0;
  for (int16_t sample : mixed.samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  EXPECT_EQ(peak, static_cast<int>(std::lround(platform::AudioSynth::kPeak * 32767.0f)));

  // With no voices the clip still has the requested length, filled with zeros.
  const platform::AudioClip none = platform::AudioSynth::Render({}, 0.05f);
  EXPECT_EQ(none.samples.size(), static_cast<size_t>(std::lround(0.05f * platform::AudioSynth::kSampleRate)));
  for (int16_t sample : none.samples) ASSERT_EQ(sample, 0);
  // Twelve semitones make an octave, so 880 Hz here puts note 0 at 440 Hz.
  EXPECT_NEAR(platform::AudioSynth::NoteHz(12), 880.0f, 0.01f);
}

}  // namespace
}  // namespace app
