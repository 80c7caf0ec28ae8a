#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

// The root of a 2D interface. Canvas units are screen pixels divided by the scale factor, which
// follows the screen so that the reference resolution (portrait 1080 x 1920) fits.
class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  // Matches the reference height (portrait games scale by height); recomputed from the screen.
  float ScaleFactor() const;
  Vec2 SizeInUnits() const;

  Vec2 referenceResolution{1080.0f, 1920.0f};
  // Blend between matching width (0) and height (1), as canvas scalers do.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
};

}  // namespace platform
