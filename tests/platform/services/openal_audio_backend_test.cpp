#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/services/audio_synth.h"
#include "platform/services/openal_audio_backend.h"
#include "support/scratch_folder.h"

namespace platform {
namespace {

// The loudest sample of a RIFF wave file's data, as a fraction of full scale (16-bit integer or
// 32-bit float, plain or extensible); -1 when the file holds no data chunk.
double PeakOfWave(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return -1.0;
  uint16_t format = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    const char* body = bytes.data() + at + 8;
    const size_t available = std::min<size_t>(size, bytes.size() - at - 8);
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && available >= 16) {
      std::memcpy(&format, body, 2);
      std::memcpy(&bits, body + 14, 2);
      // The extensible form names the sample type in the first bytes of its sub-format.
      if (format == 0xFFFE && available >= 26) std::memcpy(&format, body + 24, 2);
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      double peak = 0.0;
      if (format == 3 && bits == 32) {
        for (size_t i = 0; i + 4 <= available; i += 4) {
          float sample = 0.0f;
          std::memcpy(&sample, body + i, 4);
          peak = std::max(peak, std::fabs(static_cast<double>(sample)));
        }
      } else if (bits == 16) {
        for (size_t i = 0; i + 2 <= available; i += 2) {
          int16_t sample = 0;
          std::memcpy(&sample, body + i, 2);
          peak = std::max(peak, std::fabs(sample / 32768.0));
        }
      }
      return peak;
    }
    at += 8 + size + (size & 1u);
  }
  return -1.0;
}

// OpenAL Soft's wave writer is a desktop matter; the browser build's OpenAL needs a page.
bool HasWaveWriter() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return OpenAlAudioBackend::Available();
#endif
}

// OpenAL Soft's wave writer stands in for a sound card: what the back end plays lands in a file.
// The configuration is read when OpenAL first starts in a process, which is why ctest runs each
// test in a process of its own.
class WaveWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasWaveWriter()) GTEST_SKIP() << "no OpenAL Soft in this build";
    folder_ = testing_support::MakeScratchFolder("openal_wave");
    wave_ = folder_ / "out.wav";
    const std::filesystem::path config = folder_ / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << wave_.string() << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
  void TearDown() override {
    unsetenv("ALSOFT_CONF");
    unsetenv("ALSOFT_DRIVERS");
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // A steady tone of `seconds`.
  static AudioClip Tone(float seconds) {
    SynthVoice tone;
    tone.seconds = seconds;
    tone.decay = 0.0f;
    return AudioSynth::Render({tone}, seconds);
  }

  std::filesystem::path folder_;
  std::filesystem::path wave_;
};

TEST_F(WaveWriterTest, PlaysIntoOpenAlSoftsWaveWriter) {
  {
    OpenAlAudioBackend backend;
    ASSERT_EQ(backend.Open(), "");
    const int buffer = backend.Upload(Tone(0.3f));
    ASSERT_GE(buffer, 0);
    EXPECT_EQ(backend.Upload(AudioClip{}), -1) << "an empty clip is refused";
    backend.PlayOnce(buffer, 1.0f);
    backend.PlayOnce(buffer + 7, 1.0f);  // an unknown buffer is ignored
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
  }  // closing the device finishes the file
  ASSERT_TRUE(std::filesystem::exists(wave_));
  EXPECT_GT(PeakOfWave(wave_), 0.2) << "the wave writer got silence";
}

TEST_F(WaveWriterTest, PausedLoopsWaitForTheResume) {
  {
    OpenAlAudioBackend backend;
    ASSERT_EQ(backend.Open(), "");
    const int buffer = backend.Upload(Tone(0.2f));
    backend.SetPaused(true);
    backend.StartLoop(0, buffer, 1.0f);
    backend.PlayOnce(buffer, 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ASSERT_TRUE(std::filesystem::exists(wave_));
  EXPECT_LT(PeakOfWave(wave_), 0.01) << "nothing may sound while paused";
}

}  // namespace
}  // namespace platform
