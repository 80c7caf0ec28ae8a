#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/screen.h"
#include "platform/core/screen_state.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class SafeAreaPlacement;

// The root of a 2D interface. Canvas units are screen pixels divided by the scale factor, which
// follows the screen so that the reference resolution (portrait 1080 x 1920) fits.
class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  // Places the watched elements again on the frame the screen's size or safe area changes.
  void OnFrame() override;
  void OnDisable() override { ReleaseWatched(); }
  void OnDestroy() override { ReleaseWatched(); }

  // Takes over `placement`'s check of the screen: the canvas places it again whenever the screen
  // changes, so the element need not tick. While disabled the canvas watches nothing and hands
  // its elements back to their own ticks.
  void Watch(SafeAreaPlacement& placement);

  // Matches the reference height (portrait games scale by height); recomputed from the screen
  // only when it or the fields changed (every element asks each frame: the check is inline).
  float ScaleFactor() const {
    if (Screen::Width() == memo_.width && Screen::Height() == memo_.height && referenceResolution == memo_.reference &&
        matchWidthOrHeight == memo_.match) {
      return memo_.scale;
    }
    return Rescale();
  }
  Vec2 SizeInUnits() const;

  Vec2 referenceResolution{1080.0f, 1920.0f};
  // Blend between matching width (0) and height (1), as canvas scalers do.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

 private:
  float Rescale() const;
  void ReleaseWatched();

  // The elements placed from this canvas's screen checks, and the screen they were placed for.
  std::vector<Ref<SafeAreaPlacement>> watched_;
  ScreenState seen_{-1, -1, {}};

  // The last scale and what it was worked out from: every element asks each frame, and the screen
  // and these fields rarely change.
  struct ScaleMemo {
    int width = -1;
    int height = -1;
    Vec2 reference{0.0f};
    float match = 0.0f;
    float scale = 1.0f;
  };
  mutable ScaleMemo memo_;
};

}  // namespace platform
