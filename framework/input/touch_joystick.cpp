#include "framework/input/touch_joystick.h"

#include <stdexcept>

#include "framework/input/virtual_stick.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/render/components/camera.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/rect_transform.h"

namespace framework {

using platform::Vec2;

namespace {

// Screen pixels to the canvas units of the canvas that holds `rect` (1:1 without a canvas).
float ScaleOf(const platform::RectTransform& rect) {
  const platform::Canvas* holder = rect.GetComponentInParent<platform::Canvas>();
  return holder ? holder->ScaleFactor() : 1.0f;
}

// Moves `rect` so that its pivot lies on `screenPoint`, whatever its anchors.
void PlacePivotAt(platform::RectTransform& rect, const Vec2& screenPoint) {
  const Vec2 target = screenPoint / ScaleOf(rect);
  const platform::Rect current = rect.CanvasRect();
  rect.anchoredPosition += target - (current.min + current.size * rect.pivot);
}

// Gives `rect` the size `size` in canvas units, keeping its anchors.
void SetSizeWithCurrentAnchors(platform::RectTransform& rect, const Vec2& size) {
  rect.sizeDelta += size - rect.CanvasRect().size;
}

}  // namespace

void TouchJoystick::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "radius", radius);
  Field(visitor, "smoothing", smoothing);
  Field(visitor, "curve", curve);
  Field(visitor, "camera", camera);
  Field(visitor, "hasJoystick", hasJoystick);
  Field(visitor, "joystick", joystick);
  Field(visitor, "ring", ring);
  Field(visitor, "thumbstick", thumbstick);
  Field(visitor, "onInput", onInput);
  Field(visitor, "keyHome", keyHome);
}

void TouchJoystick::OnCreate() {
  platform::Ref<TouchJoystick>& slot = FrameworkContext::Current().Slot<TouchJoystick>();
  if (slot.IsPresent() && slot.Get() != this) {
    // The first copy stays registered; this one leaves quietly with its whole object.
    GetScene().Destroy(GetSceneObject());
    return;
  }
  slot = platform::Ref<TouchJoystick>(this);
  registered_ = true;
  if (hasJoystick && joystick) {
    canvas = platform::Ref<platform::Canvas>(joystick->GetComponentInParent<platform::Canvas>());
  }
  guiLayers = platform::Layers::GetMask({"UI"});
}

void TouchJoystick::OnDestroy() {
  if (!registered_) return;
  platform::Ref<TouchJoystick>& slot = FrameworkContext::Current().Slot<TouchJoystick>();
  if (slot.Get() == this) slot = nullptr;
}

void TouchJoystick::OnEnable() {
  placed_.valid = false;
  down = false;
  keySteering_ = false;
  delta = rawInput = movement = velocity = Vec2(0.0f);
}

platform::Camera* TouchJoystick::ViewCamera() {
  if (platform::Camera* own = camera.Live()) return own;
  platform::Camera* main = platform::Camera::Main();
  camera = platform::Ref<platform::Camera>(main);
  return main;
}

float TouchJoystick::CanvasScale() const {
  const platform::Canvas* holder = canvas.Live();
  return holder ? holder->ScaleFactor() : 1.0f;
}

void TouchJoystick::OnFrame() {
  // A losing copy waits for its removal at the end of the frame without reporting.
  if (!registered_) return;
  platform::Camera* view = ViewCamera();
  if (!view) throw std::runtime_error("TouchJoystick needs a camera");

  VirtualStick::TrackTouch(down, downPos, delta, radius);
  // The pixel clamp comes first, so with a scale factor s the stick reaches at most 1 / s.
  if (hasJoystick) delta /= CanvasScale();
  // Keys and a controller reach the full stick whatever the canvas scale.
  keySteering_ = VirtualStick::SteerWithoutTouch(down, delta, radius);
  rawInput = VirtualStick::Shape(delta, radius, curve);
  const Vec2 target = view_.Turn(rawInput, view->GetTransform().Forward());
  movement = platform::math::SmoothDamp(movement, target, velocity, smoothing,
                                        platform::Time::DeltaTime());
  onInput.Invoke(movement);
  PlaceGraphic();
}

void TouchJoystick::PlaceGraphic() {
  platform::RectTransform* root = joystick.Live();
  if (!root) return;
  const bool shown = down || keySteering_;
  // A headless scene draws nothing, so there the graphic is only shown and hidden, not placed.
  if (shown && !GetScene().Headless()) {
    // Keys and a controller have no touch point: the graphic rests at its home spot.
    const Vec2 home(keyHome.x * static_cast<float>(platform::Screen::Width()),
                    keyHome.y * static_cast<float>(platform::Screen::Height()));
    const Vec2 point = down ? downPos : home;
    platform::RectTransform* ringRect = ring.Live();
    if (!StillPlaced(*root, ringRect, point)) {
      PlacePivotAt(*root, point);
      if (ringRect) SetSizeWithCurrentAnchors(*ringRect, Vec2(2.0f * radius));
      placed_ = {true, point, radius, platform::Screen::Width(), platform::Screen::Height(), root,
                 root->GetTransform().Parent(), ringRect, ValuesOf(root), ValuesOf(ringRect)};
    }
    if (platform::RectTransform* knob = thumbstick.Live()) {
      knob->anchoredPosition = platform::math::ClampMagnitude(delta, radius);
    }
  } else {
    placed_.valid = false;
  }
  platform::SceneObject& graphic = root->GetSceneObject();
  if (graphic.ActiveSelf() != shown) graphic.SetActive(shown);
}

TouchJoystick::RectValues TouchJoystick::ValuesOf(const platform::RectTransform* rect) {
  if (!rect) return {};
  return {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
}

bool TouchJoystick::StillPlaced(const platform::RectTransform& root, const platform::RectTransform* ringRect,
                                const Vec2& point) const {
  return placed_.valid && placed_.point == point && placed_.radius == radius &&
         placed_.screenWidth == platform::Screen::Width() && placed_.screenHeight == platform::Screen::Height() &&
         placed_.root == &root && placed_.rootParent == root.GetTransform().Parent() && placed_.ring == ringRect &&
         placed_.rootValues == ValuesOf(&root) && placed_.ringValues == ValuesOf(ringRect);
}

}  // namespace framework
