#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Mono 16-bit sound, as it is handed to an audio back end.
struct AudioClip {
  int sampleRate = 22050;
  std::vector<int16_t> samples;

  float Seconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace platform
