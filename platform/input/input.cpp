/*
 * Turns the back end's raw input into per-frame state and answers pointer, key and named-button
 * queries from it. Latch pulls one RawInput, derives presses and releases by comparing it with the
 * previous latch, and stores the result in the engine context. Pointer and key answers therefore
 * hold until the next Latch or Reset. Named buttons look up a key in the binding list, then use
 * the same key queries.
 */
#include "platform/input/input.h"

#include <iterator>

namespace platform {

namespace {

// Entries follow the order of Key, since the enum value is the index; the assertion below checks
// their number, not their order.
constexpr const char* kKeyNames[] = {"W",     "A",         "S", "D",      "Up",     "Down", "Left",
                                     "Right", "Space", "LeftShift", "R", "Escape", "Return", "F12",
                                     "PadSouth", "PadRightShoulder"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count), "every key needs a name");

}  // namespace

const char* KeyName(Key key) {
  const size_t index = static_cast<size_t>(key);
  return index < std::size(kKeyNames) ? kKeyNames[index] : "?";
}

Key KeyFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kKeyNames); ++i) {
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  }
  return Key::Count;
}

void Input::SetBackend(InputBackend* backend) { Current().backend = backend; }
InputBackend* Input::Backend() { return Current().backend; }

// The back end and the button bindings survive. A pointer still held afterwards counts as newly
// pressed at the next latch.
void Input::Reset() {
  Context& context = Current();
  context.state = State{};
  context.lastRaw = RawInput{};
  context.previousHeld = false;
}

void Input::Latch() {
  Context& context = Current();
  State& state = context.state;
  if (!context.backend) {
    // Without a back end only the edges are cleared; held flags, position and stick keep their
    // last values.
    state.pointerDown = state.pointerUp = false;
    state.keysDown.fill(false);
    return;
  }
  context.lastRaw = context.backend->Collect();
  const RawInput& raw = context.lastRaw;
  state.pointer = raw.pointer;
  // A press is seen even when it was released again before this frame (a quick tap).
  state.pointerDown = raw.pointerPressedSinceLatch || (raw.pointerHeld && !context.previousHeld);
  state.pointerUp = raw.pointerReleasedSinceLatch || (!raw.pointerHeld && context.previousHeld);
  state.pointerHeld = raw.pointerHeld;
  context.previousHeld = raw.pointerHeld;
  state.stick = raw.stick;
  for (size_t i = 0; i < state.keysHeld.size(); ++i) {
    // Needs the previous frame's keysHeld, so it must run before the next line overwrites it.
    state.keysDown[i] = raw.keysPressedSinceLatch[i] || (raw.keysHeld[i] && !state.keysHeld[i]);
    state.keysHeld[i] = raw.keysHeld[i];
  }
  // The controller's south button is a tap of the primary pointer where it stands, unless the
  // pointer is already held by a finger or the mouse.
  if (state.keysDown[Index(Key::PadSouth)] && !state.pointerHeld) {
    state.pointerDown = true;
    state.pointerUp = true;
  }
}

Vec2 Input::KeyDirection() {
  const auto axis = [](Key positive, Key positiveAlt, Key negative, Key negativeAlt) {
    return static_cast<float>(GetKey(positive) || GetKey(positiveAlt)) -
           static_cast<float>(GetKey(negative) || GetKey(negativeAlt));
  };
  const Vec2 direction(axis(Key::D, Key::Right, Key::A, Key::Left), axis(Key::W, Key::Up, Key::S, Key::Down));
  const float length = glm::length(direction);
  // W with D gives (1, 1), scaled to about (0.71, 0.71); the test avoids dividing by zero when
  // keys cancel.
  return length > 0.0f ? direction / length : direction;
}

Vec2 Input::SteerAxis() { return math::ClampMagnitude(KeyDirection() + Current().state.stick, 1.0f); }

// The result points into the bindings vector, so a BindButton call that adds a name can invalidate
// it.
const Input::Binding* Input::FindBinding(std::string_view name) {
  for (const Binding& binding : Current().bindings) {
    if (binding.name == name) return &binding;
  }
  return nullptr;
}

bool Input::HasButton(std::string_view name) { return FindBinding(name) != nullptr; }

bool Input::GetButton(std::string_view name) {
  const Binding* binding = FindBinding(name);
  return binding && GetKey(binding->key);
}

bool Input::GetButtonDown(std::string_view name) {
  const Binding* binding = FindBinding(name);
  return binding && GetKeyDown(binding->key);
}

void Input::BindButton(std::string name, Key key) {
  for (Binding& binding : Current().bindings) {
    if (binding.name == name) {
      binding.key = key;
      return;
    }
  }
  Current().bindings.push_back({std::move(name), key});
}

}  // namespace platform
