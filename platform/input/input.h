#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"
#include "platform/core/math.h"

namespace platform {

// Keyboard keys, then the game controller's buttons the game reads.
enum class Key : uint8_t {
  W, A, S, D, Up, Down, Left, Right, Space, LeftShift, R, Escape, Return, F12,
  PadSouth,          // the controller's bottom face button; also taps the primary pointer
  PadRightShoulder,  // the controller's right shoulder button; runs like Left Shift
  Count
};

using KeyFlags = std::array<bool, static_cast<size_t>(Key::Count)>;

// The key's name as files spell it ("W", "LeftShift"); KeyFromName is its inverse (Key::Count
// for an unknown name).
const char* KeyName(Key key);
Key KeyFromName(std::string_view name);

// Raw input as a back end sees it between two latches.
struct RawInput {
  Vec2 pointer{0.0f};          // pixels, origin bottom left
  bool pointerHeld = false;
  bool pointerPressedSinceLatch = false;   // a press happened (even if already released)
  bool pointerReleasedSinceLatch = false;  // a release happened
  KeyFlags keysHeld{};
  KeyFlags keysPressedSinceLatch{};
  Vec2 stick{0.0f};  // a game controller's left stick: x right, y up, at most 1 long, dead zone applied

  // Lists every field once, by name, for code that stores or compares raw input without knowing
  // its fields (match replays). The visitor takes (name, bool&), (name, Vec2&) and
  // (name, KeyFlags&); a field added above must be listed here, or replays will not carry it.
  template <typename Visitor>
  void Fields(Visitor& visit) {
    visit("pointer", pointer);
    visit("held", pointerHeld);
    visit("pressed", pointerPressedSinceLatch);
    visit("released", pointerReleasedSinceLatch);
    visit("keys", keysHeld);
    visit("keysPressed", keysPressedSinceLatch);
    visit("stick", stick);
  }
};

// Where input comes from: SDL events, or a script for tests and the autopilot.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Hands over what happened since the last call and clears the "since latch" flags.
  virtual RawInput Collect() = 0;
};

// The input of the current frame: pressed / held / released are per-frame states, fixed when the
// frame loop latches at the start of each frame. The state is the current engine context's.
class Input {
 public:
  static void SetBackend(InputBackend* backend);
  static InputBackend* Backend();
  // Called by the frame loop once per frame.
  static void Latch();
  // What the back end handed over at the last latch (recorded by match replays: the latched
  // state follows from it and the latch before).
  static const RawInput& LastRaw() { return Current().lastRaw; }
  // Forgets all state (a new test, a new run).
  static void Reset();

  static Vec2 PointerPosition() { return Current().state.pointer; }
  static bool PointerDown() { return Current().state.pointerDown; }
  static bool PointerHeld() { return Current().state.pointerHeld; }
  static bool PointerUp() { return Current().state.pointerUp; }
  // Mouse-button style access; only button 0 (the primary pointer) exists.
  static bool GetMouseButtonDown(int button) { return button == 0 && Current().state.pointerDown; }
  static bool GetMouseButton(int button) { return button == 0 && Current().state.pointerHeld; }
  static bool GetMouseButtonUp(int button) { return button == 0 && Current().state.pointerUp; }

  static bool GetKey(Key key) { return Index(key) < kKeyCount && Current().state.keysHeld[Index(key)]; }
  static bool GetKeyDown(Key key) { return Index(key) < kKeyCount && Current().state.keysDown[Index(key)]; }

  // The game controller's left stick this frame.
  static Vec2 Stick() { return Current().state.stick; }
  // The direction the held steering keys point: W A S D or the arrows, x right and y up, unit
  // length or zero (opposite keys cancel).
  static Vec2 KeyDirection();
  // Steering from the keys and the controller's stick together, at most 1 long.
  static Vec2 SteerAxis();

  // Named buttons: "Run" and "Jump" by default map to R and Space.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool HasButton(std::string_view name);
  static void BindButton(std::string name, Key key);

 private:
  static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
  static size_t Index(Key key) { return static_cast<size_t>(key); }

  struct State {
    Vec2 pointer{0.0f};
    bool pointerDown = false;
    bool pointerHeld = false;
    bool pointerUp = false;
    std::array<bool, static_cast<size_t>(Key::Count)> keysHeld{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysDown{};
    Vec2 stick{0.0f};
  };
  struct Binding {
    std::string name;
    Key key;
  };
  // Everything Input keeps, held by the engine context.
  struct Context final : ContextPart {
    static constexpr EngineContext::PartSlot kSlot = EngineContext::PartSlot::Input;
    State state;
    RawInput lastRaw;
    bool previousHeld = false;
    InputBackend* backend = nullptr;  // not owned
    std::vector<Binding> bindings = {{"Run", Key::R}, {"Jump", Key::Space}};
  };
  static Context& Current() { return EngineContext::Current().Part<Context>(); }
  static const Binding* FindBinding(std::string_view name);
};

}  // namespace platform
