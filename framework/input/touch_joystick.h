#pragma once

#include <cstdint>
#include <cstring>

#include "framework/foundation/framework_context.h"
#include "framework/input/camera_view.h"
#include "platform/core/animation_curve.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"

namespace platform {
class Camera;
class Canvas;
class RectTransform;
}  // namespace platform

namespace framework {

// An on-screen joystick: every frame it turns the primary pointer into a smoothed,
// camera-relative stick value, raises it through onInput, and draws a ring and a thumbstick where
// the touch began (shown only while the finger is down). Without a touch, the steering keys and a
// game controller's stick drive it, and the graphic shows their direction at its home spot. One
// copy registers itself; a second copy removes its own scene object at creation.
class TouchJoystick : public platform::Component {
 public:
  // The registered copy, or nullptr when none is alive.
  static TouchJoystick* Instance() { return FrameworkContext::Current().Peek<TouchJoystick>().Live(); }

  static constexpr const char* kTypeName = "TouchJoystick";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDestroy() override;

  platform::Vec2 RawInput() const { return rawInput; }
  float Horizontal() const { return movement.x; }
  float Vertical() const { return movement.y; }
  // The stick offset: pixels, or canvas units with hasJoystick.
  platform::Vec2 Delta() const { return delta; }
  bool IsDown() const { return down; }
  // Keys or a controller steer this frame (no touch in progress).
  bool KeySteering() const { return keySteering_; }
  uint32_t GuiLayers() const { return guiLayers; }

  // Editor-set fields.
  float radius = 500.0f;   // offset clamp in pixels; ring and thumbstick size in canvas units
  float smoothing = 0.9f;  // output smoothing time, seconds
  // Stick length in, longest allowed stick out; the default leaves the stick as it is.
  platform::AnimationCurve curve = platform::AnimationCurve::Constant(1.0f);
  platform::Ref<platform::Camera> camera;  // orients the output; the main camera when empty
  bool hasJoystick = false;                // convert the offset from pixels to canvas units
  platform::Ref<platform::RectTransform> joystick;    // graphic root, placed at the touch-down
  platform::Ref<platform::RectTransform> ring;        // sized to the joystick's diameter
  platform::Ref<platform::RectTransform> thumbstick;  // placed at the stick offset
  platform::Event<platform::Vec2> onInput;            // the smoothed output, every frame
  // Where the graphic shows while keys or a controller steer, as a share of the screen's width
  // and height from the bottom left.
  platform::Vec2 keyHome{0.5f, 0.2f};

 private:
  // `camera` when alive, else the main camera (then remembered); nullptr when there is none.
  platform::Camera* ViewCamera();
  float CanvasScale() const;
  void PlaceGraphic();

  // A rect's own placement values, to tell whether anything changed them since.
  struct RectValues {
    platform::Vec2 anchorMin{0.0f};
    platform::Vec2 anchorMax{0.0f};
    platform::Vec2 pivot{0.0f};
    platform::Vec2 anchoredPosition{0.0f};
    platform::Vec2 sizeDelta{0.0f};
    // Bit for bit: unchanged means exactly the values the last placement left.
    bool operator==(const RectValues& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
  };
  // What the graphic was last placed for and the values that left in its rects. While the point,
  // the screen and those values hold, placing again would write the same, so a held touch lays
  // out nothing after its first frame. Hiding the graphic forgets it.
  struct Placement {
    bool valid = false;
    platform::Vec2 point{0.0f};
    float radius = 0.0f;
    int screenWidth = 0;
    int screenHeight = 0;
    const platform::RectTransform* root = nullptr;
    const platform::Transform* rootParent = nullptr;
    const platform::RectTransform* ring = nullptr;
    RectValues rootValues;
    RectValues ringValues;
  };
  static RectValues ValuesOf(const platform::RectTransform* rect);
  bool StillPlaced(const platform::RectTransform& root, const platform::RectTransform* ring,
                   const platform::Vec2& point) const;

  bool registered_ = false;  // this copy won the registration
  bool down = false;
  bool keySteering_ = false;
  platform::Vec2 downPos{0.0f};
  platform::Vec2 delta{0.0f};
  platform::Vec2 rawInput{0.0f};
  platform::Vec2 movement{0.0f};
  platform::Vec2 velocity{0.0f};
  CameraView view_;
  uint32_t guiLayers = 0;
  platform::Ref<platform::Canvas> canvas;
  Placement placed_;
};

}  // namespace framework
