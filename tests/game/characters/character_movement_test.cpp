/*
 * Runs the movement component on a bare scene, where one frame is exactly one physics step, and
 * compares its velocity, speed, jump counter and fall reports with worked numbers. Build() creates
 * the objects and runs the first activation outside play; Play() or Land() then opens the match,
 * SetInput() and Step() drive a step, and the getters show its outcome. Switching the jet on by
 * hand is a tool used throughout: it turns a step into a ground step anywhere and removes gravity,
 * so jumps, slides and landings can be checked without waiting for contact with a floor.
 */
#include "game/characters/character_movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/components/box_collider.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using platform::Key;
using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

// Records the fall hook, which does nothing by itself.
class RecordingMovement : public CharacterMovement {
 public:
  // Keeps each reported distance, so a test can tell a missing call from a wrong value.
  void OnFell(float fallDistance) override { falls.push_back(fallDistance); }
  std::vector<float> falls;
};

struct SceneOptions {
  bool floor = true;
  // Half the capsule's height is 1, which leaves a gap of 0.05 to the floor's top.
  Vec3 start{0.0f, 1.05f, 0.0f};      // just above the floor for a capsule 2 high
  std::optional<float> slopeDegrees;  // the floor tilted about x (downhill toward +z)
  const char* floorTag = "Untagged";
};

// The player on its own: a root with the capsule and the movement, its model below, a jet whose
// own ticks are off (the tests switch it on by hand), the match manager, and optionally a floor
// whose top lies at height 0.
class CharacterMovementTest : public testing_support::SceneFixture {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    SceneFixture::SetUp();
    // With both steps equal, one frame runs one physics step, and gravity of 20 changes the
    // vertical speed by 20 × 0.02 = 0.4 per step. The expected values below depend on this.
    SetSteps(kStep, kStep);
    platform::Input::SetBackend(&script);
  }
  void Build(const SceneOptions& options = {},
             std::function<void(CharacterMovement&)> configure = {}) {
    // The options and the callback are captured by copy, so the loader does not rely on the
    // caller's temporaries, such as the default argument.
    LoadScene([=, this](platform::Scene& scene) {
      level = &scene.CreateObject("level").AddComponent<LevelManager>();
      if (options.floor) {
        platform::SceneObject& floor = scene.CreateObject("floor");
        floor.SetTag(options.floorTag);
        auto& box = floor.AddComponent<platform::BoxCollider>();
        box.size = Vec3(40.0f, 1.0f, 40.0f);
        // Half the box's height below the origin puts its top at 0, and a tilt then turns the
        // floor about the middle of that top.
        box.center = Vec3(0.0f, -0.5f, 0.0f);
        if (options.slopeDegrees)
          floor.GetTransform().SetEulerAngles({*options.slopeDegrees, 0.0f, 0.0f});
      }
      platform::SceneObject& root = scene.CreateObject("player");
      root.SetTag("Player");
      root.GetTransform().SetPosition(options.start);
      capsule = &root.AddComponent<platform::CharacterCapsule>();
      movement = &root.AddComponent<RecordingMovement>();
      platform::SceneObject& model = scene.CreateObject("model", &root.GetTransform());
      platform::SceneObject& jetObject = scene.CreateObject("jet", &root.GetTransform());
      jet = &jetObject.AddComponent<WaterJet>();
      jet->SetEnabled(false);  // never drains, never lifts the root; ActivateJet() switches it on
      movement->character = &model.GetTransform();
      movement->waterJet = jet;
      this->root = &root.GetTransform();
      this->model = &model.GetTransform();
      // Settings are applied before the frame that first activates the component, because
      // activation reads some of them: the jump counter, for one, starts from the factor set here.
      if (configure) configure(*movement);
    });
    StepFrames(1);  // first activations, still before play
  }

  // The component moves nothing outside this state, so a test that expects motion must call this
  // or Land() after Build().
  void Play() { level->gameState = LevelManager::GameState::Play; }

  // Plays until the capsule has reported ground below (it starts just above the floor).
  void Land() {
    Play();
    // The limit of 50 frames is one second, far more than a gap of 0.05 needs. A failed assertion
    // below returns from Land() alone, not from the test that called it.
    for (int frame = 0; frame < 50 && !movement->Grounded(); ++frame) StepFrames(1);
    ASSERT_TRUE(movement->Grounded());
  }

  // One frame (one physics step) with the given keys held.
  void Step(bool jumpHeld = false, bool runPressed = false, bool shiftHeld = false) {
    script.SetKey(Key::Space, jumpHeld);
    script.SetKey(Key::R, runPressed);
    script.SetKey(Key::LeftShift, shiftHeld);
    StepFrames(1);
    // R is let go as soon as its frame has run, while Space and LeftShift keep their state until
    // the next Step() sets them.
    script.SetKey(Key::R, false);
  }

  static void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
  }

  platform::ScriptedInput script;
  LevelManager* level = nullptr;
  platform::CharacterCapsule* capsule = nullptr;
  RecordingMovement* movement = nullptr;
  WaterJet* jet = nullptr;
  platform::Transform* root = nullptr;
  platform::Transform* model = nullptr;
};

TEST_F(CharacterMovementTest, FirstActivationTakesTheWalkSpeedAndLetsTheFirstJumpGoAtOnce) {
  Build({}, [](CharacterMovement& m) { m.m_AntiBunnyHopFactor = 3; });
  EXPECT_EQ(movement->Speed(), 6.0f);
  // A counter that starts at the factor itself has already satisfied the jump gate, so no ground
  // steps with the button up are needed before the first jump.
  EXPECT_EQ(movement->JumpTimer(), 3);
  EXPECT_FALSE(movement->Grounded());
}

TEST_F(CharacterMovementTest, TheWorkedWalkingStep) {
  Build();
  Land();
  movement->SetInput({1.0f, 0.0f});
  const Vec3 before = root->Position();
  const int jumpTimer = movement->JumpTimer();
  Step();
  // Walk (6, -0.75 × 6, 0), then gravity: (6, -4.9, 0); moved by (0.12, -0.098, 0), of which the
  // floor keeps the downward part.
  ExpectNear(movement->MoveDirection(), {6.0f, -4.9f, 0.0f});
  EXPECT_NEAR(root->Position().x - before.x, 0.12f, 1e-3f);
  EXPECT_NEAR(root->Position().z - before.z, 0.0f, 1e-4f);
  EXPECT_EQ(movement->JumpTimer(), jumpTimer + 1);
  EXPECT_FLOAT_EQ(movement->CurrentMovement(), 6.0f);
  EXPECT_TRUE(movement->Grounded());
  EXPECT_TRUE(movement->PlayerControl());

  movement->SetInput({1.0f, 1.0f});
  Step();
  // The diagonal factor is 0.7071, so each axis gets 6 × 0.7071 = 4.2426 and the length is 5.99994
  // rather than 6. The downward push is not scaled: it stays at -4.5 - 0.4 = -4.9.
  ExpectNear(movement->MoveDirection(), {4.2426f, -4.9f, 4.2426f});
  EXPECT_NEAR(movement->CurrentMovement(), 5.99994f, 1e-4f);
}

TEST_F(CharacterMovementTest, TheDiagonalFactorDependsOnlyOnBothAxesBeingNonZero) {
  struct Case {
    Vec2 input;
    bool limit;
    Vec2 expected;  // velocity x and z
  };
  // Each axis is clamped to the range -1 to 1 before the factor applies, so (-2, 2) gives the same
  // as (-1, 1). The factor looks at the axes being non-zero and not at the input's length: (0.5,
  // 0.5) is shorter than 1, yet still yields 0.5 × 6 × 0.7071 = 2.1213.
  const Case cases[] = {
      {{1.0f, 0.0f}, true, {6.0f, 0.0f}},         {{0.0f, -1.0f}, true, {0.0f, -6.0f}},
      {{1.0f, 1.0f}, true, {4.2426f, 4.2426f}},   {{0.5f, 0.5f}, true, {2.12130f, 2.12130f}},
      {{-1.0f, 1.0f}, true, {-4.2426f, 4.2426f}}, {{1.0f, 1.0f}, false, {6.0f, 6.0f}},
      {{3.0f, 0.0f}, true, {6.0f, 0.0f}},  // clamped to 1 for the velocity
      {{-2.0f, 2.0f}, true, {-4.2426f, 4.2426f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.input.x << ", " << c.input.y << " limit " << c.limit);
    Build({}, [&](CharacterMovement& m) { m.m_LimitDiagonalSpeed = c.limit; });
    Land();
    movement->SetInput(c.input);
    Step();
    EXPECT_NEAR(movement->MoveDirection().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(movement->MoveDirection().z, c.expected.y, 1e-4f);
  }
}

TEST_F(CharacterMovementTest, StandingStillOnFlatGroundEveryStepEndsWithOnlyTheDownwardPush) {
  Build();
  Land();
  Step();  // the floor's contact settles the capsule at its resting height
  const Vec3 rest = root->Position();
  for (int step = 0; step < 10; ++step) {
    Step();
    // A ground step sets the vertical speed anew to -4.5 and gravity then takes off 0.4, so the
    // result is -4.9 after each step instead of growing with time.
    ExpectNear(movement->MoveDirection(), {0.0f, -0.75f * 6.0f - 20.0f * kStep, 0.0f});
    EXPECT_EQ(movement->CurrentMovement(), 0.0f);
    EXPECT_TRUE(movement->Grounded());
    ExpectNear(root->Position(), rest, 1e-3f);
  }
}

TEST_F(CharacterMovementTest, HoldingLeftShiftRunsUnlessRunningToggles) {
  struct Case {
    bool toggleRun;
    bool shift;
    float speed;
  };
  // In toggle mode the held key has no effect, so the last case stays at the walking 6.
  const Case cases[] = {{false, false, 6.0f}, {false, true, 11.0f}, {true, true, 6.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "toggle " << c.toggleRun << " shift " << c.shift);
    Build({}, [&](CharacterMovement& m) { m.m_ToggleRun = c.toggleRun; });
    Land();
    movement->SetInput({1.0f, 0.0f});
    Step(false, false, c.shift);
    EXPECT_EQ(movement->Speed(), c.speed);
    EXPECT_NEAR(movement->MoveDirection().x, c.speed, 1e-4f);
  }
}

TEST_F(CharacterMovementTest, ANewWalkSpeedReachesTheSpeedOnTheNextGroundStep) {
  Build();
  Land();
  movement->SetWalkSpeed(3.0f);
  movement->SetInput({0.0f, 1.0f});
  Step();
  EXPECT_EQ(movement->Speed(), 3.0f);
  EXPECT_NEAR(movement->MoveDirection().z, 3.0f, 1e-4f);
}

TEST_F(CharacterMovementTest, TheRunButtonTogglesOnlyOnTheGround) {
  struct Case {
    const char* name;
    bool floor;
    std::optional<float> walkSpeedAfterStart;  // a speed that is neither walk nor run
    std::vector<float> speedsAfterPresses;
  };
  const Case cases[] = {
      {"grounded", true, std::nullopt, {11.0f, 6.0f, 11.0f}},
      // The speed (6) equals neither the new walk speed (7) nor the run speed: back to walking.
      {"speed equal to neither", true, 7.0f, {7.0f, 11.0f}},
      {"airborne", false, std::nullopt, {6.0f, 6.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneOptions options;
    options.floor = c.floor;
    Build(options, [](CharacterMovement& m) { m.m_ToggleRun = true; });
    if (c.floor) {
      Land();
    } else {
      Play();
      // One step in the air comes before the presses, so the first press already meets an airborne
      // player.
      Step();
    }
    // Set after landing, so in toggle mode the current speed is still 6 when the first press
    // comes. That press falls back to the new walk speed, 7, and the next one switches to 11.
    if (c.walkSpeedAfterStart) movement->SetWalkSpeed(*c.walkSpeedAfterStart);
    for (float expected : c.speedsAfterPresses) {
      Step(false, true);
      EXPECT_EQ(movement->Speed(), expected);
      Step();  // release
    }
  }
}

TEST_F(CharacterMovementTest, WithTheJetOnGravityIsOffAndTheVerticalSpeedNeverAccumulates) {
  SceneOptions options;
  // Ten units up, the capsule touches nothing, so the jet alone is what makes these ground steps.
  options.start = Vec3(0.0f, 10.0f, 0.0f);
  Build(options);
  jet->ActivateJet();
  Play();
  for (int step = 0; step < 10; ++step) {
    Step();
    EXPECT_EQ(movement->Gravity(), 0.0f);
    // Grounded() reports contact below the capsule, not whether the step was handled as a ground
    // step, so it stays false while the jet carries the player.
    EXPECT_FALSE(movement->Grounded());
    EXPECT_NEAR(movement->MoveDirection().y, -0.75f * 6.0f, 1e-5f) << "step " << step;
    EXPECT_FALSE(movement->Falling());
  }
  Step(true);
  // With gravity at 0 nothing is taken off the jump speed, so it can be compared exactly. The jump
  // gate test uses the same value to recognise a jump.
  EXPECT_EQ(movement->MoveDirection().y, 8.0f);
}

TEST_F(CharacterMovementTest, TheJumpGateCountsGroundStepsWithTheButtonUp) {
  struct Case {
    int factor;
    std::vector<bool> held;   // the Jump button per ground step
    std::vector<bool> jumps;  // whether that step jumped
  };
  // A jump needs the counter to have reached the factor, and sets it back to 0; a ground step with
  // the button up adds 1. With factor 2 the counter starts at 2: jump to 0, up to 1, held but 1 <
  // 2 so no jump, up to 2, jump. With factor 0 the gate is open on each step, so holding the
  // button jumps every time.
  const Case cases[] = {
      {1, {true, true, false, true}, {true, false, false, true}},
      {0, {true, true, true}, {true, true, true}},
      {2, {true, false, true, false, true}, {true, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    SceneOptions options;
    options.start = Vec3(0.0f, 10.0f, 0.0f);
    Build(options, [&](CharacterMovement& m) { m.m_AntiBunnyHopFactor = c.factor; });
    jet->ActivateJet();  // every step is a ground step, without gravity
    Play();
    for (size_t i = 0; i < c.held.size(); ++i) {
      Step(c.held[i]);
      EXPECT_EQ(movement->MoveDirection().y == 8.0f, c.jumps[i]) << "step " << i;
      if (c.jumps[i]) {
        EXPECT_EQ(movement->JumpTimer(), 0);
      }
    }
  }
}

TEST_F(CharacterMovementTest, HoldingJumpThroughALandingDoesNotJumpAgain) {
  Build();
  Land();
  Step(true);
  ASSERT_GT(movement->MoveDirection().y, 0.0f);
  // Airborne and back, the button held all the way.
  int frames = 0;
  // The button stays down for the whole flight, so nothing counts toward the next jump. The limit
  // of 200 steps, 4 s, keeps the loop finite if no landing comes.
  do {
    Step(true);
    ++frames;
  } while (!movement->Grounded() && frames < 200);
  ASSERT_TRUE(movement->Grounded());
  // Still held on the ground: the downward push shows that this step walked instead of jumping.
  // The released step after it reopens the gate for the last press.
  Step(true);
  EXPECT_LT(movement->MoveDirection().y, 0.0f);
  Step(false);
  Step(true);
  EXPECT_GT(movement->MoveDirection().y, 0.0f);
}

TEST_F(CharacterMovementTest, AFallEndsTheHookOnlyWhenItIsLongerThanTheThreshold) {
  struct Case {
    float threshold;
    float landingHeight;
    std::optional<float> reported;
  };
  const float infinity = std::numeric_limits<float>::infinity();
  // The falls start at height 20 and are reported when the landing height is below 20 minus the
  // threshold. With threshold 4 the line is 16, so landing at 15 reports 20 - 15 = 5; with
  // threshold 10 the line is 10, so 10 reports nothing and 9.5 reports 10.5. An infinite threshold
  // puts the line at minus infinity, which no height is below.
  const Case cases[] = {
      {10.0f, 10.0f, std::nullopt},  // exactly the threshold: not strictly below
      {10.0f, 9.5f, 10.5f},
      {4.0f, 15.0f, 5.0f},
      {infinity, -500.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.threshold << " landing at " << c.landingHeight);
    SceneOptions options;
    options.floor = false;
    options.start = Vec3(0.0f, 20.0f, 0.0f);
    Build(options, [&](CharacterMovement& m) { m.m_FallingThreshold = c.threshold; });
    Play();
    Step();
    EXPECT_TRUE(movement->Falling());
    // The level is taken before the step moves the root, so it is exactly the starting height
    // although the root has already dropped a little.
    EXPECT_EQ(movement->FallStartLevel(), 20.0f);
    Step();
    // Land by hand: put the root at the landing height and let the jet make the next a ground step.
    root->SetPosition({0.0f, c.landingHeight, 0.0f});
    jet->ActivateJet();
    Step();
    EXPECT_FALSE(movement->Falling());
    if (c.reported) {
      ASSERT_EQ(movement->falls.size(), 1u);
      EXPECT_FLOAT_EQ(movement->falls[0], *c.reported);
    } else {
      EXPECT_TRUE(movement->falls.empty());
    }
  }
}

TEST_F(CharacterMovementTest, AirControlNeedsAWalkingGroundStepBeforeIt) {
  SceneOptions options;
  options.floor = false;
  options.start = Vec3(0.0f, 20.0f, 0.0f);
  Build(options, [](CharacterMovement& m) { m.m_AirControl = true; });
  Play();
  movement->SetInput({1.0f, 0.0f});
  Step();  // no ground step has walked yet, so the air step does not steer
  EXPECT_FALSE(movement->PlayerControl());
  EXPECT_EQ(movement->MoveDirection().x, 0.0f);
}

TEST_F(CharacterMovementTest, AfterWalkingOffAnEdgeOnlyAirControlSteers) {
  for (bool airControl : {true, false}) {
    SCOPED_TRACE(airControl);
    SceneOptions options;
    options.start = Vec3(19.0f, 1.05f, 0.0f);  // a metre from the floor's +x edge
    Build(options, [=](CharacterMovement& m) { m.m_AirControl = airControl; });
    Land();
    movement->SetInput({1.0f, 0.0f});
    // At 6 × 0.02 = 0.12 per step, the capsule's centre crosses the edge, one unit away, in the
    // ninth step; the limit of 100 merely stops a walk that never leaves the floor.
    for (int step = 0; step < 100 && movement->Grounded(); ++step) Step();
    ASSERT_FALSE(movement->Grounded());
    const float fallSpeed = movement->MoveDirection().y;
    movement->SetInput({0.0f, 1.0f});
    Step();
    EXPECT_TRUE(movement->Falling());
    // With air control the new input replaces the horizontal velocity at once, from (6, 0) to (0,
    // 6) in x and z; without it the velocity from the edge is kept. The vertical part loses 0.4 in
    // both cases.
    const Vec3 expected = airControl ? Vec3(0.0f, fallSpeed - 20.0f * kStep, 6.0f)
                                     : Vec3(6.0f, fallSpeed - 20.0f * kStep, 0.0f);
    ExpectNear(movement->MoveDirection(), expected);
  }
}

TEST_F(CharacterMovementTest, WithoutAirControlTheVelocityOnlyFalls) {
  SceneOptions options;
  options.floor = false;
  options.start = Vec3(0.0f, 20.0f, 0.0f);
  Build(options);
  Play();
  movement->SetInput({1.0f, 1.0f});
  // After five steps the vertical speed is -5 × 0.4 = -2 and the root has dropped 20 × 0.0004 × 15
  // = 0.12. The diagonal input must leave no trace, since no ground step has given the player
  // control.
  for (int step = 1; step <= 5; ++step) {
    Step();
    ExpectNear(movement->MoveDirection(), {0.0f, -20.0f * kStep * static_cast<float>(step), 0.0f});
  }
  // Semi-implicit: each step's gravity already moves the root in that step, so after n steps it
  // has fallen 20 × dt² × n(n + 1) / 2.
  EXPECT_NEAR(root->Position().y, 20.0f - 20.0f * kStep * kStep * 15.0f, 1e-4f);
  EXPECT_EQ(root->Position().x, 0.0f);
}

TEST_F(CharacterMovementTest, SlidingFollowsSteepOrTaggedGroundDownhill) {
  struct Case {
    const char* name;
    float slope;
    const char* tag;
    bool slideWhenSteep;
    bool slideOnTagged;
    bool slides;
  };
  const Case cases[] = {
      {"steep with the steep rule", 30.0f, "Untagged", true, false, true},
      {"steep without it", 30.0f, "Untagged", false, false, false},
      {"gentle but tagged", 10.0f, "Slide", false, true, true},
      {"gentle, tagged, tag rule off", 10.0f, "Slide", false, false, false},
      {"gentle, untagged", 10.0f, "Untagged", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneOptions options;
    options.slopeDegrees = c.slope;
    options.floorTag = c.tag;
    // Higher than the usual 1.05, so that the capsule starts clear of the tilted floor, which
    // rises toward -z.
    options.start = Vec3(0.0f, 1.3f, 0.0f);
    Build(options, [&](CharacterMovement& m) {
      // The limit lies between the two slopes used, so 30 degrees counts as steep and 10 degrees
      // does not.
      m.GetComponent<platform::CharacterCapsule>()->slopeLimit = 20.0f;
    });
    // The jet makes every step a ground step on any slope and keeps gravity out of the result.
    jet->ActivateJet();
    Play();
    movement->SetInput({1.0f, 0.0f});
    Step();  // with both slide rules off: a walk
    ASSERT_TRUE(movement->PlayerControl());
    // The rules are switched on after a walking step so that PlayerControl() is true beforehand; a
    // false value later can then come only from the slide.
    movement->m_SlideWhenOverSlopeLimit = c.slideWhenSteep;
    movement->m_SlideOnTaggedObjects = c.slideOnTagged;
    Step();
    ASSERT_NE(movement->GroundHit().collider, nullptr);
    const Vec3 normal = movement->GroundHit().normal;
    const Vec3 velocity = movement->MoveDirection();
    EXPECT_EQ(movement->PlayerControl(), !c.slides);
    if (c.slides) {
      EXPECT_NEAR(glm::length(velocity), 12.0f, 1e-3f);
      // A velocity at right angles to the ground's normal runs along the surface, which together
      // with the length of 12 fixes the slide's direction and speed.
      EXPECT_NEAR(glm::dot(velocity, normal), 0.0f, 1e-3f);
      EXPECT_LT(velocity.y, 0.0f);
      EXPECT_GT(velocity.z, 0.0f);           // downhill: the tilt lowers the +z side
      EXPECT_NEAR(velocity.x, 0.0f, 1e-3f);  // the steering is ignored
    } else {
      EXPECT_NEAR(velocity.x, 6.0f, 1e-4f);
    }
  }
}

TEST_F(CharacterMovementTest, TheModelTurnsTowardTheRawInputAndAZeroInputKeepsItsHeading) {
  SceneOptions options;
  options.floor = false;
  options.start = Vec3(0.0f, 20.0f, 0.0f);
  Build(options);
  Play();
  // A heading other than zero makes a reset visible: if a zero input turned the model toward a
  // default direction, the comparison below would fail.
  model->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  const platform::Quat start = model->LocalRotation();
  movement->SetInput({0.0f, 0.0f});
  for (int step = 0; step < 5; ++step) Step();  // falling, not steering
  EXPECT_EQ(model->LocalRotation(), start);

  movement->SetInput({3.0f, 1.0f});  // unclamped for the heading
  Step();
  // One step covers 0.3 of the way to the input's direction. The raw (3, 1) points about 71.6
  // degrees from +z, while the clamped (1, 1) would point at 45, so the test tells the two apart.
  const platform::Quat expected =
      math::Nlerp(start, math::LookRotation(Vec3(3.0f, 0.0f, 1.0f), math::kUp), 0.3f);
  EXPECT_LT(math::AngleBetween(model->LocalRotation(), expected), 1e-3f);
}

TEST_F(CharacterMovementTest, OutsidePlayNothingMovesAndTheVelocityIsKept) {
  Build();
  Land();
  movement->SetInput({1.0f, 0.0f});
  Step();
  const Vec3 velocity = movement->MoveDirection();
  const Vec3 position = root->Position();
  const platform::Quat heading = model->LocalRotation();
  level->gameState = LevelManager::GameState::Lose;
  // Jump is held as well, to show that the button is ignored outside play along with the steering
  // and gravity.
  for (int step = 0; step < 10; ++step) Step(true);
  EXPECT_EQ(movement->MoveDirection(), velocity);
  EXPECT_EQ(root->Position(), position);
  EXPECT_EQ(model->LocalRotation(), heading);
}

TEST_F(CharacterMovementTest, ACapsuleIsRequiredOnTheSameObject) {
  LoadScene([](platform::Scene& scene) {
    scene.CreateObject("level").AddComponent<LevelManager>().gameState =
        LevelManager::GameState::Play;
    scene.CreateObject("no capsule").AddComponent<CharacterMovement>();
  });
  // The match is already in play, so the component's ticks have a chance to run in these frames;
  // the one expected error is the report of the absent capsule.
  StepFrames(3);
  ASSERT_FALSE(log_.Errors().empty());
  EXPECT_NE(log_.Errors()[0].find("CharacterCapsule"), std::string::npos);
  EXPECT_EQ(log_.Errors().size(), 1u);  // the ticks of the broken component stay quiet
}

}  // namespace
}  // namespace game
