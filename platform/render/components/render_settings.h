#pragma once

#include <string>

#include "platform/core/color.h"

namespace platform {

// Scene-wide look: fog, ambient light and the sky. Each scene holds its own, starting from these
// defaults, so a freshly loaded scene never inherits the last one's look.
struct RenderSettings {
  enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
  float ambientIntensity = 1.0f;
  std::string skybox = "DefaultSky";  // name of a sky material; empty for none
  Color skyTopColor{0.35f, 0.6f, 0.95f, 1.0f};
  Color skyHorizonColor{0.8f, 0.9f, 1.0f, 1.0f};

  // The active scene's settings; with no scene active, one set kept for scene-less drawing.
  static RenderSettings& Current();
  static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace platform
