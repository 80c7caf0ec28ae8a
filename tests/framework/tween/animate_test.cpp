/*
 * Runs animations frame by frame in an otherwise empty scene and compares the written values with
 * the same curve computed in the test. An Animate call returns a task and writes nothing itself;
 * the first advance comes in the next frame at time 0, and each later one follows a physics step.
 * When the accumulated time reaches the duration, the exact end value is written, then the
 * callback runs, then OnComplete. The fixture sets one physics step per frame, so counting frames
 * with RunToEnd and comparing with AdvancesFor checks the duration.
 */
#include "framework/tween/animate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/post_process_volume.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/components/panel.h"
#include "support/scene_fixture.h"

namespace framework::Tween {
namespace {

using platform::Color;
using platform::Vec3;
using Type = Easing::Type;

constexpr float kStep = 0.02f;

// Moves its object along x at every physics step, as other game code would.
class Drifter : public platform::Component {
 public:
  void OnPhysicsStep() override {
    Vec3 position = GetTransform().Position();
    // Changes x and z but leaves y alone, so a test can tell whether an animation of y keeps the
    // other two axes.
    position.x += 1.0f;
    position.z -= 0.5f;
    GetTransform().SetPosition(position);
  }
};

class AnimateTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Objects are created in the active scene, so an empty one has to be loaded before Make is
    // used.
    LoadScene([](platform::Scene&) {});
    SetSteps(kStep, kStep);  // one physics step per frame: advance k happens in frame k + 1
  }

  platform::SceneObject& Make(const char* name) { return ActiveScene().CreateObject(name); }

  // Steps frames until the task has ended; the number of frames it took.
  int RunToEnd(const Task& task, int limit = 2000) {
    // The frame is stepped before the check, so the result is at least 1. The limit turns an
    // animation that never ends into a failure with -1 instead of a hanging test.
    for (int frame = 1; frame <= limit; ++frame) {
      StepFrames(1);
      if (!task.Running()) return frame;
    }
    ADD_FAILURE() << "the animation did not end";
    return -1;
  }

  // Physics time an animation of `duration` runs: the first accumulated time not below it.
  static int AdvancesFor(float duration) {
    // Repeats the additions in float on purpose, so that rounding matches. A duration of 0 gives 1
    // advance, and 0.05 gives 4, at 0, 0.02, 0.04 and 0.06. Ten additions of 0.02f stay just below
    // 0.2f, so 0.2 takes 12 advances and not 11.
    int advances = 1;
    for (float t = 0.0f; t < duration; t += kStep) ++advances;
    return advances;
  }
};

TEST_F(AnimateTest, MoveYBouncesToExactlyTheEndAndKeepsFollowingXAndZ) {
  platform::SceneObject& object = Make("lifted");
  object.GetTransform().SetPosition({3.0f, 0.5f, 7.0f});
  object.AddComponent<Drifter>();
  const float from = 0.5f;
  // No start value is passed; the animation takes y as it is now, 0.5.
  auto task = Animate::MoveY(object.GetTransform(), 2.0f, 0.5f, Type::BounceOut);
  const Easing::EasingMethod bounce = Easing::GetEasing(Type::BounceOut);

  float t = 0.0f;
  int frames = 0;
  while (task->Running()) {
    StepFrames(1);
    ++frames;
    const Vec3 position = object.GetTransform().Position();
    // The drifter moved x and z before the animation wrote y; the write keeps them.
    EXPECT_FLOAT_EQ(position.x, 3.0f + static_cast<float>(frames));
    EXPECT_FLOAT_EQ(position.z, 7.0f - 0.5f * static_cast<float>(frames));
    if (task->Running()) {
      // An eased value of 0.5 would give 0.5 + 0.5 * 1.5 = 1.25. The last frame is left out
      // because it writes the target itself, which is compared exactly after the loop.
      EXPECT_NEAR(position.y, from + bounce(t / 0.5f) * (2.0f - from), 1e-5f) << "frame " << frames;
      // Raised after the comparison, because the first frame shows the value for t = 0.
      t += kStep;
    }
  }
  EXPECT_EQ(object.GetTransform().Position().y, 2.0f);
  EXPECT_EQ(frames, AdvancesFor(0.5f));
}

TEST_F(AnimateTest, SpeedModeRunsForDistanceOverSpeed) {
  struct Case {
    const char* name;
    AnimationType::Transform type;
    Vec3 start;
    Vec3 to;
    float speed;
    float seconds;
  };
  // The duration is the distance divided by the speed. The diagonal covers (3, 4, 0), a length of
  // 5, so at 2.5 it takes 2 seconds. Without any distance the duration is 0 and the task ends in
  // one frame.
  const Case cases[] = {
      {"move 10 at 5", AnimationType::Transform::Move, {0, 0, 0}, {10, 0, 0}, 5.0f, 2.0f},
      {"diagonal 5 at 2.5", AnimationType::Transform::MoveLocal, {1, 1, 1}, {4, 5, 1}, 2.5f, 2.0f},
      {"rotate 90 degrees at 90", AnimationType::Transform::RotateLocal, {0, 0, 0}, {0, 90, 0},
       90.0f, 1.0f},
      {"scale 1 to 2 at 2", AnimationType::Transform::Scale, {1, 1, 1}, {1, 2, 1}, 2.0f, 0.5f},
      {"no distance", AnimationType::Transform::Move, {2, 2, 2}, {2, 2, 2}, 5.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Transform& transform = Make(c.name).GetTransform();
    // Only the scale case needs its start set as a scale. The rotation starts from the default
    // orientation, and for these parentless objects world and local position are the same.
    if (c.type == AnimationType::Transform::Scale) {
      transform.SetLocalScale(c.start);
    } else {
      transform.SetPosition(c.start);
    }
    bool ended = false;
    auto task = Animate::Transform(transform, c.type, c.to, c.speed, Type::Linear,
                                   Animate::Mode::Speed, [&ended] { ended = true; });
    EXPECT_EQ(RunToEnd(*task), AdvancesFor(c.seconds));
    EXPECT_TRUE(ended);
  }
}

TEST_F(AnimateTest, SpeedModeRejectsASpeedThatNeverArrives) {
  platform::Transform& transform = Make("stuck").GetTransform();
  // NaN needs its own case: every ordered comparison with it is false, so a plain check for speed
  // <= 0 would let it through.
  for (float speed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(speed);
    EXPECT_THROW(Animate::Transform(transform, AnimationType::Transform::Move, Vec3{1, 0, 0},
                                    speed, Type::Linear, Animate::Mode::Speed),
                 std::invalid_argument);
  }
  // In Time mode the same value is a duration of 0: the end value at the first advance.
  auto task = Animate::Transform(transform, AnimationType::Transform::Move, Vec3{1, 0, 0}, 0.0f,
                                 Type::Linear, Animate::Mode::Time);
  EXPECT_EQ(RunToEnd(*task), 1);
  EXPECT_EQ(transform.Position(), (Vec3{1, 0, 0}));
}

TEST_F(AnimateTest, ZeroDurationWritesTheEndAndCallsBackOneFrameAfterTheCall) {
  platform::Panel& panel = Make("panel").AddComponent<platform::Panel>();
  std::vector<std::string> journal;
  auto task = Animate::Opacity(panel, 0.25f, 0.0f, Type::Linear,
                               [&journal] { journal.push_back("callback"); });
  // Added after the call and still in time, since even a zero duration does not finish before the
  // next frame.
  task->OnComplete.AddListener([&journal] { journal.push_back("complete"); });
  EXPECT_EQ(panel.alpha, 1.0f) << "nothing is written inside the call";
  StepFrames(1);
  EXPECT_EQ(panel.alpha, 0.25f);
  EXPECT_EQ(journal, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(AnimateTest, PanelFadesLinearlyToZeroThenCallbackThenOnComplete) {
  platform::Panel& panel = Make("panel").AddComponent<platform::Panel>();
  panel.alpha = 0.8f;
  std::vector<std::string> journal;
  std::vector<float> written;
  auto task = Animate::Opacity(panel, 0.0f, 0.2f, Type::Linear, [&] {
    journal.push_back("callback");
    EXPECT_EQ(panel.alpha, 0.0f) << "the callback comes right after the end value";
  });
  task->OnComplete.AddListener([&journal] { journal.push_back("complete"); });
  while (task->Running()) {
    StepFrames(1);
    written.push_back(panel.alpha);
  }
  // One entry per frame, so the size is also the number of advances.
  ASSERT_EQ(written.size(), static_cast<size_t>(AdvancesFor(0.2f)));
  float t = 0.0f;
  // Stops before the last entry, which holds the exact end value and is compared separately.
  // Halfway, at t = 0.1, the expected alpha is 0.8 - 0.8 * 0.5 = 0.4.
  for (size_t i = 0; i + 1 < written.size(); ++i, t += kStep) {
    EXPECT_NEAR(written[i], 0.8f - 0.8f * (t / 0.2f), 1e-6f) << "advance " << i;
  }
  EXPECT_EQ(written.back(), 0.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(AnimateTest, AnimationsAdvanceOncePerPhysicsStepWhateverTheFrameRate) {
  struct Case {
    float frameStep;
    int physicsStepsPerFrame;  // or, when negative, frames per physics step
  };
  const int advances = AdvancesFor(0.2f);
  for (const Case& c : {Case{0.1f, 5}, Case{0.02f, 1}, Case{0.01f, -2}}) {
    SCOPED_TRACE(c.frameStep);
    SetSteps(c.frameStep, kStep);
    platform::Panel& panel = Make("panel").AddComponent<platform::Panel>();
    auto task = Animate::Opacity(panel, 0.0f, 0.2f, Type::Linear);
    // The first advance comes in the first frame, the others after physics steps 1, 2, ...
    const int steps = advances - 1;
    // Rounds up to whole frames. The 12 advances leave 11 steps after the first: at 5 steps per
    // frame that is 1 + (11 + 4) / 5 = 4 frames, at 1 step it is 12, and at 2 frames per step it
    // is 11 * 2 = 22.
    const int expectedFrame = c.physicsStepsPerFrame > 0
                                  ? 1 + (steps + c.physicsStepsPerFrame - 1) / c.physicsStepsPerFrame
                                  : steps * -c.physicsStepsPerFrame;
    EXPECT_EQ(RunToEnd(*task), expectedFrame);
    EXPECT_EQ(panel.alpha, 0.0f);
  }
}

TEST_F(AnimateTest, PausingFreezesTheAnimationsTime) {
  platform::Panel& panel = Make("panel").AddComponent<platform::Panel>();
  auto task = Animate::Opacity(panel, 0.0f, 0.2f, Type::Linear);
  // Four advances, at t = 0 to 0.06, bring alpha from 1 to about 0.7.
  StepFrames(4);
  const float before = panel.alpha;
  task->Pause();
  // Far more frames than the 8 advances still due, so a task that kept running would have
  // finished.
  StepFrames(30);
  EXPECT_EQ(panel.alpha, before);
  task->Unpause();
  // The remaining advances are exactly those an unpaused run still had to do.
  EXPECT_EQ(RunToEnd(*task), AdvancesFor(0.2f) - 4);
  EXPECT_EQ(panel.alpha, 0.0f);
}

TEST_F(AnimateTest, IntegerMaterialPropertyStepsByTruncation) {
  platform::MeshRenderer& renderer = Make("mesh").AddComponent<platform::MeshRenderer>();
  auto task = Animate::Material<int32_t>(renderer, "_Level", 0, 3, 0.3f, Type::Linear);
  std::vector<int> written;
  float t = 0.0f;
  while (task->Running()) {
    StepFrames(1);
    // The fallback of -1 lies outside the animated range and would expose a property that was
    // never written.
    const int value = renderer.OwnMaterial().GetInt("_Level", -1);
    if (task->Running()) {
      // The fraction is cut off and not rounded: at t = 0.14 the value 1.4 becomes 1. The 3
      // therefore appears only with the final write.
      EXPECT_EQ(value, static_cast<int>(std::trunc(3.0f * (t / 0.3f)))) << "t " << t;
      t += kStep;
    }
    // Repeated values are folded, leaving the sequence of distinct steps; a skipped or backward
    // step would change it.
    if (written.empty() || written.back() != value) written.push_back(value);
  }
  EXPECT_EQ(written, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AnimateTest, MaterialAnimatesTheKindChosenByTheValueType) {
  platform::MeshRenderer& renderer = Make("mesh").AddComponent<platform::MeshRenderer>();
  auto fade = Animate::Material<float>(renderer, "_Glow", 2.0f, 4.0f, 0.1f, Type::Linear);
  auto tint = Animate::Material<Color>(renderer, "_Color", Color{1, 0, 0, 1}, Color{0, 0, 1, 0.5f},
                                       0.1f, Type::Linear);
  auto rim = Animate::Material<Color>(renderer, "_RimColor", Color{0, 0, 0, 0},
                                      Color{0, 1, 0, 1}, 0.1f, Type::Linear);
  RunToEnd(*fade);
  // One more frame lets the other two end as well, so the checks do not depend on the order in
  // which the three tasks advance.
  StepFrames(1);
  const platform::MaterialAsset& material = renderer.OwnMaterial();
  EXPECT_EQ(material.GetFloat("_Glow"), 4.0f);
  EXPECT_EQ(material.color, (Color{0, 0, 1, 0.5f})) << "\"_Color\" is the main colour";
  EXPECT_EQ(material.GetColor("_RimColor"), (Color{0, 1, 0, 1}));
  // A value type without a matching material property gives a null task, not an exception, so
  // callers with a generic type must check the result.
  EXPECT_EQ(Animate::Material<double>(renderer, "_Glow", 0.0, 1.0, 0.1f, Type::Linear), nullptr);
}

TEST_F(AnimateTest, RendererOpacityKeepsTheColourOfTheCallOrOfNow) {
  struct Case {
    const char* name;
    bool withFrom;
  };
  for (const Case& c : {Case{"from and to", true}, Case{"to only", false}}) {
    SCOPED_TRACE(c.name);
    platform::MeshRenderer& renderer = Make(c.name).AddComponent<platform::MeshRenderer>();
    renderer.OwnMaterial().color = {0.2f, 0.4f, 0.6f, 0.9f};
    auto task = c.withFrom ? Animate::Opacity(renderer, 1.0f, 0.0f, 0.1f, Type::Linear)
                           : Animate::Opacity(renderer, 0.0f, 0.1f, Type::Linear);
    StepFrames(1);
    // The first frame shows the start value: the given 1.0, or the alpha of 0.9 that the material
    // had at the call.
    EXPECT_EQ(renderer.OwnMaterial().color.a, c.withFrom ? 1.0f : 0.9f);
    // This red is overwritten, because the colour is remembered from the call and written whole;
    // the final comparison expects 0.2 again.
    renderer.OwnMaterial().color.r = 1.0f;  // changed by someone else mid-run
    RunToEnd(*task);
    EXPECT_EQ(renderer.OwnMaterial().color, (Color{0.2f, 0.4f, 0.6f, 0.0f}))
        << "all four channels are written at every step";
  }
}

TEST_F(AnimateTest, SpriteChannelsAnimateOneChannelAndLeaveTheOthers) {
  struct Case {
    AnimationType::Sprite kind;
    // A pointer to member lets one loop body read and write whichever channel the case is about.
    float Color::*channel;
  };
  const Case cases[] = {{AnimationType::Sprite::R, &Color::r},
                        {AnimationType::Sprite::G, &Color::g},
                        {AnimationType::Sprite::B, &Color::b},
                        {AnimationType::Sprite::A, &Color::a}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    platform::SpriteRenderer& sprite = Make("sprite").AddComponent<platform::SpriteRenderer>();
    sprite.color = {0.5f, 0.5f, 0.5f, 0.5f};
    bool ended = false;
    auto task = Animate::Sprite<float>(sprite, c.kind, 1.0f, 0.0f, 0.1f, Type::Linear,
                                       [&ended] { ended = true; });
    StepFrames(2);
    // Replaces the three channels that are not animated and puts the current value of the animated
    // one back. An animation that wrote a remembered whole colour, as the renderer version does,
    // would undo this change.
    Color expected = {0.1f, 0.2f, 0.3f, 0.4f};  // the other channels, moved mid-run
    const float current = sprite.color.*c.channel;
    sprite.color = expected;
    sprite.color.*c.channel = current;
    RunToEnd(*task);
    expected.*c.channel = 0.0f;
    EXPECT_EQ(sprite.color, expected);
    EXPECT_TRUE(ended);
  }
}

TEST_F(AnimateTest, SpriteColourNeedsColourValues) {
  platform::SpriteRenderer& sprite = Make("sprite").AddComponent<platform::SpriteRenderer>();
  // The value type must fit the kind exactly: Color for the whole colour, float for a single
  // channel. A mismatch throws from the call itself, before any task exists.
  EXPECT_THROW(Animate::Sprite<float>(sprite, AnimationType::Sprite::Color, 1.0f, 0.0f, 0.1f,
                                      Type::Linear),
               TypeConversion::InvalidConversion);
  EXPECT_THROW(Animate::Sprite<Color>(sprite, AnimationType::Sprite::A, Color{}, Color{}, 0.1f,
                                      Type::Linear),
               TypeConversion::InvalidConversion);
  EXPECT_THROW(Animate::Sprite<int>(sprite, AnimationType::Sprite::A, 1, 0, 0.1f, Type::Linear),
               TypeConversion::InvalidConversion)
      << "no numeric conversion";
  auto task = Animate::Sprite<Color>(sprite, AnimationType::Sprite::Color, Color{1, 1, 1, 1},
                                     Color{0, 0.5f, 0, 1}, 0.1f, Type::Linear);
  RunToEnd(*task);
  EXPECT_EQ(sprite.color, (Color{0, 0.5f, 0, 1}));
}

TEST_F(AnimateTest, EaseOutBackScaleOvershootsByAboutATenthAndEndsOnTheTarget) {
  platform::Transform& transform = Make("scaled").GetTransform();
  auto task = Animate::Scale(transform, Vec3{1.0f}, Vec3{2.0f}, 1.0f, Type::EaseOutBack);
  float highest = 0.0f;
  int highestFrame = 0;
  for (int frame = 1; task->Running(); ++frame) {
    StepFrames(1);
    // The strict comparison keeps the first frame that reached the maximum.
    if (transform.LocalScale().x > highest) {
      highest = transform.LocalScale().x;
      highestFrame = frame;
    }
  }
  // The curve peaks about a tenth above its end, so going from 1 to 2 reaches about 1 + 1.1 = 2.1.
  EXPECT_NEAR(highest, 2.1f, 0.005f);
  // Frame 1 shows t = 0, so frame k shows (k - 1) * 0.02; a peak in frame 30 would lie at 0.58.
  EXPECT_NEAR(static_cast<float>(highestFrame - 1) * kStep, 0.58f, 0.03f);
  EXPECT_EQ(transform.LocalScale(), Vec3{2.0f});
}

TEST_F(AnimateTest, EulerRotationsInterpolateWithoutWrapAround) {
  platform::Transform& transform = Make("turned").GetTransform();
  auto task = Animate::Transform(transform, AnimationType::Transform::RotateLocal,
                                 Vec3{0, 350, 0}, Vec3{0, 10, 0}, 0.2f, Type::Linear);
  StepFrames(6);  // halfway: t = 0.1 of 0.2
  // The three angles are interpolated as plain numbers: 350 + (10 - 350) * 0.5 = 180. The short
  // way round would pass through 0.
  EXPECT_NEAR(transform.LocalEulerAngles().y, 180.0f, 0.01f) << "350 - 170, not 0";
  RunToEnd(*task);
  EXPECT_NEAR(transform.LocalEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(AnimateTest, TargetFormEndsOnTheTargetsValueAtTheCall) {
  platform::Transform& transform = Make("follower").GetTransform();
  platform::SceneObject& target = Make("target");
  target.GetTransform().SetPosition({4, 0, 0});
  // The target keeps moving during the run. Reaching (4, 0, 0) all the same shows that its
  // position was read once, at the call.
  target.AddComponent<Drifter>();
  auto task = Animate::Transform(transform, AnimationType::Transform::Move, target.GetTransform(),
                                 0.1f, Type::QuadraticInOut, Animate::Mode::Time);
  RunToEnd(*task);
  EXPECT_EQ(transform.Position(), (Vec3{4, 0, 0}));
  EXPECT_NE(target.GetTransform().Position(), (Vec3{4, 0, 0}));
}

TEST_F(AnimateTest, TransformKindsWriteTheirValueAndUnknownKindsMoveTheWorldPosition) {
  struct Case {
    const char* name;
    AnimationType::Transform kind;
  };
  const Case cases[] = {{"move", AnimationType::Transform::Move},
                        {"move local", AnimationType::Transform::MoveLocal},
                        {"rotate", AnimationType::Transform::Rotate},
                        {"rotate local", AnimationType::Transform::RotateLocal},
                        {"scale", AnimationType::Transform::Scale},
                        {"unknown", static_cast<AnimationType::Transform>(9)}};
  const Vec3 to{10.0f, 20.0f, 30.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SceneObject& parent = Make("parent");
    parent.GetTransform().SetPosition({1, 0, 0});
    // The parent is both shifted and turned, so local and world values of the child differ and
    // writing in the wrong space fails the checks.
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    platform::Transform& child = ActiveScene().CreateObject("child", &parent.GetTransform())
                                     .GetTransform();
    // The returned task pointer is a temporary, but it lives until this whole statement ends and
    // so covers the run.
    RunToEnd(*Animate::Transform(child, c.kind, Vec3{0.0f}, to, 0.05f, Type::Linear));
    switch (c.kind) {
      case AnimationType::Transform::MoveLocal:
        EXPECT_EQ(child.LocalPosition(), to);
        break;
      case AnimationType::Transform::Rotate: {
        const platform::Quat expected = platform::math::FromEulerDegrees(to);
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1.
        EXPECT_NEAR(std::abs(glm::dot(child.Rotation(), expected)), 1.0f, 1e-5f);
        break;
      }
      case AnimationType::Transform::RotateLocal: {
        const platform::Quat expected = platform::math::FromEulerDegrees(to);
        EXPECT_NEAR(std::abs(glm::dot(child.LocalRotation(), expected)), 1.0f, 1e-5f);
        break;
      }
      case AnimationType::Transform::Scale:
        EXPECT_EQ(child.LocalScale(), to);
        break;
      default:
        // Covers both the world move and the unknown kind. A tolerance is needed because a world
        // position is converted through the parent's transform.
        EXPECT_NEAR(glm::length(child.Position() - to), 0.0f, 1e-4f);
        break;
    }
  }
}

TEST_F(AnimateTest, RotateAroundTurnsAboutTheWorldAxisAndCallsBack) {
  platform::Transform& transform = Make("spun").GetTransform();
  // Tilted first, so that the object's own up axis differs from the world's and the two kinds of
  // turn can be told apart.
  transform.SetEulerAngles({30, 0, 0});
  const platform::Quat start = transform.Rotation();
  int callbacks = 0;
  bool completed = false;
  // A bounce curve and speed mode are passed although neither changes the result: the turn runs
  // linearly and 0.1 is still taken as seconds.
  auto task = Animate::RotateAround(transform, 90.0f, platform::math::kUp, 0.1f, Type::BounceOut,
                                    Animate::Mode::Speed, [&callbacks] { ++callbacks; });
  task->OnComplete.AddListener([&completed] { completed = true; });
  StepFrames(3);  // advances at t = 0, 0.02, 0.04: 40% of the turn, linear in time
  // 0.04 of 0.1 seconds is 40% of 90 degrees, which is 36.
  const float turned = platform::math::AngleBetween(start, transform.Rotation());
  EXPECT_NEAR(turned, 36.0f, 0.05f) << "linear, no easing curve";
  EXPECT_EQ(RunToEnd(*task), AdvancesFor(0.1f) - 3);
  // The turn stands on the left of the start rotation, which applies it about the world axis.
  const platform::Quat expected = platform::math::AngleAxis(90.0f, platform::math::kUp) * start;
  EXPECT_NEAR(std::abs(glm::dot(transform.Rotation(), expected)), 1.0f, 1e-6f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(completed);
  // A zero vector has no direction to turn about, so the call throws.
  EXPECT_THROW(Animate::RotateAround(transform, 90.0f, Vec3{0.0f}, 0.1f, Type::Linear,
                                     Animate::Mode::Time),
               std::invalid_argument);
}

TEST_F(AnimateTest, BlendShapeAndSaturationStartFromTheirValueNow) {
  platform::SkinnedMeshRenderer& mesh =
      Make("face").AddComponent<platform::SkinnedMeshRenderer>();
  mesh.blendShapeWeights = {0.0f, 40.0f};
  platform::PostProcessVolume& volume = Make("volume").AddComponent<platform::PostProcessVolume>();
  volume.saturation = 10.0f;
  // Without a start value the shape begins at its present weight, 40. The next call gives 50
  // explicitly, so shape 0 jumps from 0 to 50 in the first frame.
  auto smile = Animate::BlendShape(mesh, 1, 100.0f, 0.1f, Type::Linear);
  auto blink = Animate::BlendShape(mesh, 0, 50.0f, 0.0f, 0.1f, Type::Linear);
  auto grey = Animate::Saturation(volume, -100.0f, 0.1f, Type::Linear);
  StepFrames(1);
  EXPECT_EQ(mesh.GetBlendShapeWeight(1), 40.0f);
  EXPECT_EQ(mesh.GetBlendShapeWeight(0), 50.0f);
  EXPECT_EQ(volume.saturation, 10.0f);
  // All three were started together with the same duration, so the blend shapes have ended by the
  // time this one has.
  RunToEnd(*grey);
  EXPECT_EQ(mesh.GetBlendShapeWeight(1), 100.0f);
  EXPECT_EQ(mesh.GetBlendShapeWeight(0), 0.0f);
  EXPECT_EQ(volume.saturation, -100.0f);

  volume.hasColorSaturation = false;
  // With the saturation setting absent, the call throws at once and does not start a task that
  // fails later.
  EXPECT_THROW(Animate::Saturation(volume, 0.0f, 0.1f, Type::Linear), std::invalid_argument);
}

TEST_F(AnimateTest, FailuresEndTheRunWithoutEndValueCallbackOrEvent) {
  struct Case {
    const char* name;
    Type easing;
    bool destroyMidRun;
  };
  // The bad easing type does not throw from the call; like the destroyed object, it fails while
  // the task is running.
  const Case cases[] = {{"easing type out of range", static_cast<Type>(22), false},
                        {"element destroyed mid-run", Type::Linear, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case counts its own errors.
    log_.Clear();
    platform::SceneObject& object = Make("doomed");
    object.GetTransform().SetPosition({0, 1, 0});
    bool called = false;
    bool completed = false;
    auto task = Animate::MoveY(object.GetTransform(), 5.0f, 0.2f, c.easing,
                               [&called] { called = true; });
    task->OnComplete.AddListener([&completed] { completed = true; });
    StepFrames(2);
    if (c.destroyMidRun) {
      ActiveScene().Destroy(object);
      StepFrames(1);  // the destroy takes effect at the end of this frame
    }
    const float y = object.GetTransform().Position().y;
    // More than the 12 advances of a full run, so an end value, a callback or an event that was
    // merely late would have arrived.
    StepFrames(20);
    EXPECT_FALSE(called);
    EXPECT_FALSE(completed);
    EXPECT_EQ(object.GetTransform().Position().y, y);
    EXPECT_NE(y, 5.0f);
    // The failure is reported once and not again in each later frame, which shows that the run has
    // really ended.
    EXPECT_EQ(log_.Errors().size(), 1u);
  }
}

}  // namespace
}  // namespace framework::Tween
