/*
 * Feeds SDL events to SdlInput and checks what the game then reads through the static Input calls.
 * The order is the same throughout: HandleEvent gathers events, Input::Latch turns them into the
 * state of one frame, and only then do the queries show them. The mouse, touch and keyboard tests
 * build their events by hand, while the controller tests let SDL produce them from a virtual
 * joystick. ShapeStick is a static function and is tested without any events.
 */
#include <gtest/gtest.h>

#if defined(HEXGROVE_HAS_SDL)

#include <SDL.h>

#include <memory>

#include "platform/core/scoped_engine_context.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

namespace platform {
namespace {

// A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch; the default 0
// stands for a real mouse.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.which = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y pointing down, not in
// points as for the mouse. The touch device is the same for all, so fingers differ only by
// fingerId.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// Only the scancode is filled in, so a mapping that looked at the layout-dependent key symbol
// would find nothing here.
SDL_Event KeyEvent(bool down, SDL_Scancode code, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// A window of 540 × 960 points drawn at twice the density.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window size first, then drawable size: 1080 / 540 and 1920 / 960 both give a scale of 2.
    input_.SetViewport(540, 960, 1080, 1920);
    Input::SetBackend(&input_);
  }

  // Declared before the back end, so the context is in place first and outlives it.
  ScopedEngineContext context_;
  SdlInput input_;
};

TEST_F(SdlInputTest, MousePositionsBecomeDrawablePixelsFromTheBottomLeft) {
  input_.HandleEvent(MouseMotion(100, 200));
  Input::Latch();
  // Window point (100, 200) doubles to (200, 400); measured from the bottom, y becomes 1920 - 400
  // = 1520.
  EXPECT_EQ(Input::PointerPosition(), Vec2(200.0f, 1920.0f - 400.0f));
  input_.HandleEvent(MouseMotion(540, 960));
  Input::Latch();
  EXPECT_EQ(Input::PointerPosition(), Vec2(1080.0f, 0.0f));
}

// Press and release must both survive until the latch, or a quick click within a slow frame would
// be lost. The pointer is already up by then, so it does not count as held, and a second latch
// without events clears both edges.
TEST_F(SdlInputTest, AClickBetweenTwoFramesIsSeenAsPressedAndReleased) {
  input_.HandleEvent(MouseButton(true, 10, 10));
  input_.HandleEvent(MouseButton(false, 12, 10));
  Input::Latch();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  Input::Latch();
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_FALSE(Input::PointerUp());
}

// HandleEvent returns false for an event it does not use. Touch-made mouse events must be refused
// because the finger events already report the same touch.
TEST_F(SdlInputTest, OnlyTheLeftButtonOfARealMouseIsThePointer) {
  EXPECT_FALSE(input_.HandleEvent(MouseButton(true, 10, 10, SDL_BUTTON_RIGHT)));
  EXPECT_FALSE(input_.HandleEvent(MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  Input::Latch();
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerUntilItLifts) {
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  Input::Latch();
  EXPECT_TRUE(Input::PointerDown());
  // 0.25 × 1080 = 270 across, and (1 - 0.75) × 1920 = 480 up from the bottom.
  EXPECT_EQ(Input::PointerPosition(), Vec2(270.0f, 480.0f));

  // A second finger, and the mouse events the system makes up from touches, change nothing.
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));
  input_.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.2f));
  input_.HandleEvent(MouseMotion(500, 10, SDL_TOUCH_MOUSEID));
  input_.HandleEvent(Finger(SDL_FINGERUP, 8, 0.9f, 0.2f));
  input_.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  Input::Latch();
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_FALSE(Input::PointerUp());
  EXPECT_EQ(Input::PointerPosition(), Vec2(540.0f, 960.0f));

  input_.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  Input::Latch();
  EXPECT_TRUE(Input::PointerUp());
  // With finger 7 gone no finger owns the pointer, so finger 8, ignored while it was second, can
  // claim it below.
  EXPECT_FALSE(input_.TouchActive());
  // The next finger down takes over.
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f));
  Input::Latch();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_EQ(Input::PointerPosition(), Vec2(0.0f, 0.0f));
}

TEST_F(SdlInputTest, KeysMapByPositionAndRepeatsAreNotPresses) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_W, Key::W},          {SDL_SCANCODE_A, Key::A},         {SDL_SCANCODE_S, Key::S},
      {SDL_SCANCODE_D, Key::D},          {SDL_SCANCODE_UP, Key::Up},       {SDL_SCANCODE_DOWN, Key::Down},
      {SDL_SCANCODE_LEFT, Key::Left},    {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_SPACE, Key::Space},
      {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_R, Key::R},     {SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDL_SCANCODE_F12, Key::F12},      {SDL_SCANCODE_RETURN, Key::Return},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(input_.HandleEvent(KeyEvent(true, c.code)));
    Input::Latch();
    EXPECT_TRUE(Input::GetKeyDown(c.key)) << static_cast<int>(c.key);
    // SDL sends repeats while a key stays down. One must not count as a new press, yet the key
    // must go on reading as held.
    input_.HandleEvent(KeyEvent(true, c.code, true));
    Input::Latch();
    EXPECT_FALSE(Input::GetKeyDown(c.key)) << "repeat of " << static_cast<int>(c.key);
    EXPECT_TRUE(Input::GetKey(c.key));
    input_.HandleEvent(KeyEvent(false, c.code));
    Input::Latch();
    EXPECT_FALSE(Input::GetKey(c.key));
  }
  // A key without a mapping is reported as not handled.
  EXPECT_FALSE(input_.HandleEvent(KeyEvent(true, SDL_SCANCODE_Q)));
}

TEST_F(SdlInputTest, ReleasingEverythingEndsAPressAndFreesTheKeys) {
  input_.HandleEvent(MouseButton(true, 10, 10));
  input_.HandleEvent(KeyEvent(true, SDL_SCANCODE_W));
  Input::Latch();
  // Called between latches, it acts like a release event: the next latch shows PointerUp once.
  input_.ReleaseAll();
  Input::Latch();
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_FALSE(Input::GetKey(Key::W));
  // A mouse release arriving later (outside the window) is not a second release.
  input_.HandleEvent(MouseButton(false, 10, 10));
  Input::Latch();
  EXPECT_FALSE(Input::PointerUp());
}


// Past the dead zone z the length is rescaled from z..1 to 0..1, so motion starts at 0 without a
// jump: an input of (1 + z) / 2 gives 0.5. A full diagonal (1, 1), about 1.41 long, is cut to
// length 1, and y changes sign.
TEST(SdlStickShape, CentresInsideTheDeadZoneAndStillReachesFullLength) {
  struct Case {
    float x, y;  // raw axes, y down
    Vec2 stick;  // y up
  };
  const float z = SdlInput::kStickDeadZone;
  const Case cases[] = {
      {0.0f, 0.0f, {0.0f, 0.0f}},      {z * 0.9f, 0.0f, {0.0f, 0.0f}},    {0.1f, -0.1f, {0.0f, 0.0f}},
      {1.0f, 0.0f, {1.0f, 0.0f}},      {0.0f, -1.0f, {0.0f, 1.0f}},       {0.0f, 1.0f, {0.0f, -1.0f}},
      {(1.0f + z) * 0.5f, 0.0f, {0.5f, 0.0f}},  {1.0f, 1.0f, {0.70710678f, -0.70710678f}},
  };
  for (const Case& c : cases) {
    const Vec2 stick = SdlInput::ShapeStick(c.x, c.y);
    EXPECT_NEAR(stick.x, c.stick.x, 1e-5f) << c.x << ", " << c.y;
    EXPECT_NEAR(stick.y, c.stick.y, 1e-5f) << c.x << ", " << c.y;
  }
}

// A controller plugged in, used and unplugged while the game runs: SDL's virtual joystick stands
// in for the device, so its events come from SDL itself.
class SdlControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    // googletest runs TearDown even after a skip in SetUp, so this flag keeps it from quitting a
    // subsystem that never started.
    initialised_ = true;
    input_ = std::make_unique<SdlInput>();
    Input::SetBackend(input_.get());
  }
  void TearDown() override {
    // Input lets go of the back end before it is destroyed, so no pointer to a dead object stays
    // behind.
    Input::SetBackend(nullptr);
    input_.reset();  // closes the controller while SDL still runs
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void PlugIn() {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One virtual axis and button for each controller one, so the tests can use SDL_CONTROLLER_
    // constants as joystick indices.
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "test pad";
    device_ = SDL_JoystickAttachVirtualEx(&description);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_GE(device_, 0) << SDL_GetError();
    Pump();
  }
  void Unplug() {
    SDL_JoystickDetachVirtual(device_);
    // Marks the device as gone, so TearDown does not detach it a second time.
    device_ = -1;
    Pump();
  }
  SDL_Joystick* Joystick() const {
    // SDL finds only opened joysticks this way, so the result is non-null only once the back end
    // has opened the controller.
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
  }
  // Hands SDL's pending events to the input back end and latches a frame.
  void Pump() {
    // Reads the virtual device's new state and queues the events for it; without this the loop
    // could find nothing to hand on.
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event)) input_->HandleEvent(event);
    Input::Latch();
  }

  ScopedEngineContext context_;
  bool initialised_ = false;
  int device_ = -1;
  std::unique_ptr<SdlInput> input_;
};

TEST_F(SdlControllerTest, StickSteersSouthTapsShoulderRunsAndUnpluggingLetsGo) {
  PlugIn();
  ASSERT_TRUE(input_->HasController());
  SDL_Joystick* pad = Joystick();
  ASSERT_NE(pad, nullptr);

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
  Pump();
  EXPECT_NEAR(Input::Stick().x, 1.0f, 1e-4f);
  EXPECT_NEAR(Input::Stick().y, 0.0f, 1e-4f);
  EXPECT_NEAR(Input::SteerAxis().x, 1.0f, 1e-4f);
  EXPECT_TRUE(Input::GetKeyDown(Key::PadSouth));
  EXPECT_TRUE(Input::PointerDown());  // the south button taps
  // The button is still down, yet the pointer is already released: a press of south gives both
  // edges in one frame.
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_TRUE(Input::GetKey(Key::PadRightShoulder));

  // Pushed up (SDL's axis points down) and the buttons let go.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  Pump();
  EXPECT_NEAR(Input::Stick().y, 1.0f, 1e-4f);
  EXPECT_FALSE(Input::GetKey(Key::PadSouth));
  EXPECT_FALSE(Input::PointerDown());

  Unplug();
  EXPECT_FALSE(input_->HasController());
  EXPECT_EQ(Input::Stick(), Vec2(0.0f));
  // The test never let go of the shoulder button, and the stick was still pushed up, so it is the
  // unplugging that clears both.
  EXPECT_FALSE(Input::GetKey(Key::PadRightShoulder));

  // Plugged in again, it is picked up again.
  PlugIn();
  EXPECT_TRUE(input_->HasController());
}

}  // namespace
}  // namespace platform

#endif  // HEXGROVE_HAS_SDL
