#pragma once

#include <limits>

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace platform {

// A column of water falling from its object (the nozzle) to whatever lies below. Two kinds look
// different; both fade out on request and then destroy their object.
class WaterBeamEffect : public Component {
 public:
  enum class Kind { Stream = 0, Spray = 1 };
  // The water falls at most this far below its object.
  static constexpr float kMaxLength = 30.0f;

  static constexpr const char* kTypeName = "WaterBeamEffect";

  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnFrame() override;

  // Starts fading; the object is destroyed once faded.
  void StartFadeOut();
  bool Fading() const { return fading; }

  Kind kind = Kind::Stream;
  Color color{0.55f, 0.8f, 1.0f, 0.85f};
  float width = 0.25f;
  float fadeDuration = 1.0f;  // seconds from StartFadeOut to gone
  float opacity = 1.0f;       // 1 while running, falls to 0 while fading (runtime)
  bool fading = false;
  // World height where the water lands, kept up to date every frame by the beam's owner (drawing
  // casts no rays). The column is drawn down to it, and at most kMaxLength long; left unset,
  // the water falls the whole kMaxLength.
  float landingHeight = -std::numeric_limits<float>::infinity();
};

}  // namespace platform
