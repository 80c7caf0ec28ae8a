/*
 * Maps browser events onto the shared recorder, which Collect() empties once per latch. Touch and
 * mouse share one pointer: whichever presses first owns it through touchActive_ or mouseHeld_, and
 * presses from the other are dropped until it lets go. Positions are scaled with the sizes from
 * the last SetViewport().
 */
#include "platform/input/web_input.h"

#include <algorithm>
#include <optional>

namespace platform {
namespace {

struct KeyCode {
  std::string_view code;
  Key key;
};

// Position codes, so W A S D stay where they are on any keyboard layout.
constexpr KeyCode kKeyCodes[] = {
    {"KeyW", Key::W},          {"KeyA", Key::A},          {"KeyS", Key::S},
    {"KeyD", Key::D},          {"ArrowUp", Key::Up},      {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},  {"ArrowRight", Key::Right}, {"Space", Key::Space},
    {"ShiftLeft", Key::LeftShift}, {"KeyR", Key::R},      {"Escape", Key::Escape},
    {"Enter", Key::Return},    {"F12", Key::F12},
};

// The match is exact and case-sensitive; a code outside the table gives nullopt.
std::optional<Key> KeyOf(std::string_view code) {
  for (const KeyCode& entry : kKeyCodes) {
    if (entry.code == code) return entry.key;
  }
  return std::nullopt;
}

}  // namespace

void WebInput::SetViewport(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight) {
  // Sizes of at least 1 keep ToDrawable() from dividing by zero.
  cssWidth_ = std::max(cssWidth, 1.0);
  cssHeight_ = std::max(cssHeight, 1.0);
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
}

// With a 400x300 CSS canvas and an 800x600 drawable, (100, 50) scales to (200, 100) and flips to
// (200, 500).
Vec2 WebInput::ToDrawable(double x, double y) const {
  const double scaleX = drawableWidth_ / cssWidth_;
  const double scaleY = drawableHeight_ / cssHeight_;
  return {static_cast<float>(x * scaleX), static_cast<float>(drawableHeight_ - y * scaleY)};
}

void WebInput::TouchStart(long id, double x, double y) {
  // Only the first finger down is the pointer, until it lifts; a held mouse keeps it.
  if (touchActive_ || mouseHeld_) return;
  touchActive_ = true;
  fingerId_ = id;
  recorder_.Press(ToDrawable(x, y));
}

void WebInput::TouchMove(long id, double x, double y) {
  if (touchActive_ && id == fingerId_) recorder_.Move(ToDrawable(x, y));
}

void WebInput::TouchEnd(long id, double x, double y) {
  // Later fingers were never recorded, so their lifting must not release the first one's press.
  if (!touchActive_ || id != fingerId_) return;
  touchActive_ = false;
  recorder_.Release(ToDrawable(x, y));
}

void WebInput::MouseDown(int button, double x, double y) {
  if (button != 0 || touchActive_) return;
  mouseHeld_ = true;
  recorder_.Press(ToDrawable(x, y));
}

void WebInput::MouseUp(int button, double x, double y) {
  // A press ignored during a touch leaves mouseHeld_ false, so its release is ignored too and
  // cannot end the finger's press.
  if (button != 0 || !mouseHeld_) return;
  mouseHeld_ = false;
  recorder_.Release(ToDrawable(x, y));
}

void WebInput::MouseMove(double x, double y) {
  if (!touchActive_) recorder_.Move(ToDrawable(x, y));
}

bool WebInput::KeyChange(std::string_view code, bool down, bool repeat) {
  const std::optional<Key> key = KeyOf(code);
  if (!key) return false;
  recorder_.KeyChange(*key, down, repeat);
  return true;
}

// The flags go with the recorder's state: if the up event never comes, a stale flag would block
// new presses from the other device.
void WebInput::ReleaseAll() {
  recorder_.ReleaseAll();
  mouseHeld_ = false;
  touchActive_ = false;
}

RawInput WebInput::Collect() { return recorder_.Collect(); }

}  // namespace platform
