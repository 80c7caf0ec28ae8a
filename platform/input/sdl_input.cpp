/*
 * Turns SDL events into the pointer, key and stick state held by one recorder, which Collect()
 * hands over. HandleEvent() deals with mouse, finger and keyboard events itself and passes the
 * rest to HandleController(). The flags mouseHeld_ and touchActive_ decide which device owns the
 * single pointer and are never both set. SetViewport() has to run before pointer events arrive and
 * again after a resize, since both position conversions scale by the sizes it stores.
 */
#include "platform/input/sdl_input.h"

#if defined(HEXGROVE_HAS_SDL)

#include <algorithm>
#include <optional>

#include "platform/libraries/sdl_library.h"

namespace platform {
namespace {

// Scan codes name key positions, so W A S D stay where they are on any keyboard layout.
std::optional<Key> KeyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_R: return Key::R;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_F12: return Key::F12;
    default: return std::nullopt;
  }
}


std::optional<Key> PadKeyOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadSouth;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
    default: return std::nullopt;
  }
}

}  // namespace

SdlInput::~SdlInput() { CloseController(); }

// Works on the stick's length, not on each axis, so the direction is kept. A raw (0.6, 0) has
// length 0.6, which becomes (0.6 - 0.2) / 0.8 = 0.5 and gives (0.5, 0). A corner such as (1, 1) is
// cut to length 1. The early return also keeps a zero length out of the last division.
Vec2 SdlInput::ShapeStick(float x, float y) {
  const Vec2 raw(x, -y);
  const float length = glm::length(raw);
  if (length <= kStickDeadZone) return Vec2(0.0f);
  const float shaped = std::min((length - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
  return raw * (shaped / length);
}

void SdlInput::OpenController(int deviceIndex) {
  // Controller events come from a window, which has loaded SDL already.
  const SdlLibrary* sdl = SdlLibrary::Load();
  // While one controller is open, further ones are ignored here; they get their chance when it is
  // unplugged.
  if (controller_ || !sdl || !sdl->SDL_IsGameController(deviceIndex)) return;
  controller_ = sdl->SDL_GameControllerOpen(deviceIndex);
  if (!controller_) return;
  controllerId_ = sdl->SDL_JoystickInstanceID(sdl->SDL_GameControllerGetJoystick(controller_));
}

void SdlInput::CloseController() {
  // An open controller means the load succeeded, and its result is kept.
  if (controller_) SdlLibrary::Load()->SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
  stickRaw_ = Vec2(0.0f);
  recorder_.SetStick(Vec2(0.0f));
  // Lifts the pad's keys, since no button-up can come from a closed controller. A press made since
  // the last Collect() is still reported, because only the held state is cleared.
  recorder_.KeyChange(Key::PadSouth, false, false);
  recorder_.KeyChange(Key::PadRightShoulder, false, false);
}

bool SdlInput::HandleController(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index; for the removal and the later axis and button
      // events it is the instance id.
      OpenController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (event.cdevice.which != controllerId_) return true;
      CloseController();
      // Another controller still plugged in takes over.
      if (const SdlLibrary* sdl = SdlLibrary::Load()) {
        // Stops at the first controller that opens; joysticks that are not game controllers are
        // passed over by OpenController().
        for (int index = 0; index < sdl->SDL_NumJoysticks() && !controller_; ++index) OpenController(index);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      if (event.caxis.which != controllerId_) return true;
      // The axis runs from -32768 to 32767, so the lowest value would land just below -1 without
      // the clamp.
      const float value = std::max(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickRaw_.x = value;
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickRaw_.y = value;
      else return true;
      // Each event carries one axis, so the other is remembered in stickRaw_ and both are shaped
      // together.
      recorder_.SetStick(ShapeStick(stickRaw_.x, stickRaw_.y));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (event.cbutton.which != controllerId_) return true;
      if (const std::optional<Key> key = PadKeyOf(event.cbutton.button)) {
        recorder_.KeyChange(*key, event.type == SDL_CONTROLLERBUTTONDOWN, false);
      }
      return true;
    }
    default:
      return false;
  }
}

void SdlInput::SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // At least 1, because FromWindow() divides by the window size and a window may report zero.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
}

Vec2 SdlInput::FromWindow(int x, int y) const {
  const float scaleX = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float scaleY = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  // Window y grows downwards, hence the subtraction. With an 800x600 window and a 1600x1200
  // drawable, (100, 50) becomes (200, 1100).
  return {static_cast<float>(x) * scaleX, static_cast<float>(drawableHeight_) - static_cast<float>(y) * scaleY};
}

// Finger positions arrive as shares of the window, so (0.25, 0.25) on a 1600x1200 drawable is
// (400, 900).
Vec2 SdlInput::FromNormalized(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

bool SdlInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as made-up mouse events; the finger events below handle them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      // A button pressed during a touch is swallowed. If it is let go after the touch ends, the
      // recorder finds nothing held and records no release.
      if (touchActive_) return true;
      const Vec2 position = FromWindow(event.button.x, event.button.y);
      mouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
      if (mouseHeld_) recorder_.Press(position);
      else recorder_.Release(position);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      if (!touchActive_) recorder_.Move(FromWindow(event.motion.x, event.motion.y));
      return true;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      // Only the first finger down is the pointer, until it lifts; a held mouse keeps it.
      if (touchActive_ || mouseHeld_) return true;
      touchActive_ = true;
      fingerId_ = event.tfinger.fingerId;
      recorder_.Press(FromNormalized(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (touchActive_ && event.tfinger.fingerId == fingerId_ && event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        recorder_.Move(FromNormalized(event.tfinger.x, event.tfinger.y));
      }
      return true;
    case SDL_FINGERUP:
      if (touchActive_ && event.tfinger.fingerId == fingerId_ && event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        touchActive_ = false;
        recorder_.Release(FromNormalized(event.tfinger.x, event.tfinger.y));
      }
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::optional<Key> key = KeyOf(event.key.keysym.scancode);
      // False leaves keys without a mapping to the caller.
      if (!key) return false;
      recorder_.KeyChange(*key, event.type == SDL_KEYDOWN, event.key.repeat != 0);
      return true;
    }
    default:
      return HandleController(event);
  }
}

// Clearing touchActive_ makes a finger that is still down count for nothing until it lifts and
// lands again. The controller stays open, and its stick reads as centred until the next axis
// event.
void SdlInput::ReleaseAll() {
  recorder_.ReleaseAll();
  mouseHeld_ = false;
  touchActive_ = false;
  stickRaw_ = Vec2(0.0f);
}

RawInput SdlInput::Collect() { return recorder_.Collect(); }

}  // namespace platform

#endif  // HEXGROVE_HAS_SDL
