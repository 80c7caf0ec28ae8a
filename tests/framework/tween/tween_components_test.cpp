/*
 * Drives tween components through a real scene with scripted key presses, stepping frames and
 * checking positions, colours and log lines. A press starts a run, the following frames advance
 * it, and its end is seen through the two info lines TweenBasic writes. The animator tests build
 * on the same fixture, with one transform and one sprite animation sharing an object. Frame and
 * physics steps have the same length, which makes frame counts predictable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/tween/tween_animator.h"
#include "framework/tween/tween_basic.h"
#include "framework/tween/type_conversion.h"
#include "platform/input/scripted_input.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "support/scene_fixture.h"

namespace framework::Tween {
namespace {

using platform::Color;
using platform::Key;
using platform::Vec3;

constexpr float kStep = 0.02f;

class TweenComponentsTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    platform::Input::SetBackend(&input_);
    LoadScene([](platform::Scene&) {});
    // With equal steps a frame carries one physics step, so a tween of 0.2 s needs about 10
    // frames.
    SetSteps(kStep, kStep);
  }
  // One frame with `key` pressed, then released for the frames after.
  void Press(Key key) {
    input_.SetKey(key, true);
    StepFrames(1);
    input_.SetKey(key, false);
  }

  platform::SceneObject& Make(const char* name) { return ActiveScene().CreateObject(name); }

  // Frames until the info log holds `count` lines.
  int FramesUntilInfos(size_t count, int limit = 1000) {
    // Counts from the frame after the call and always steps at least once. Gives -1 when the limit
    // passes first, so a tween that never ends fails a comparison instead of hanging the test.
    for (int frame = 1; frame <= limit; ++frame) {
      StepFrames(1);
      if (log_.Infos().size() >= count) return frame;
    }
    return -1;
  }

  platform::ScriptedInput input_;
};

TEST_F(TweenComponentsTest, TweenBasicJumpsToFromEasesToToAndLogsBothSignals) {
  platform::SceneObject& object = Make("tweened");
  // Differs from both `from` and `to`, so the first write by the tween can be told from the
  // untouched position.
  object.GetTransform().SetPosition({9, 9, 9});
  TweenBasic& tween = object.AddComponent<TweenBasic>();
  tween.objectToAnimate = &object.GetTransform();
  tween.animationType = AnimationType::Transform::Move;
  tween.easing = Easing::Type::QuadraticOut;
  tween.from = {0, 0, 0};
  tween.to = {2, 0, 0};
  tween.duration = 0.2f;
  tween.keyCode = Key::Space;
  StepFrames(3);
  EXPECT_EQ(object.GetTransform().Position(), (Vec3{9, 9, 9})) << "nothing before the key";

  Press(Key::Space);
  std::vector<Vec3> positions = {object.GetTransform().Position()};
  // Stops at the second log line, or at 100 samples if the tween never finishes, well above what
  // 0.2 s needs.
  while (log_.Infos().size() < 2 && positions.size() < 100) {
    StepFrames(1);
    positions.push_back(object.GetTransform().Position());
  }
  // Skips the frames in which the tween had not yet written anything.
  const auto firstWrite = std::find_if(positions.begin(), positions.end(),
                                       [](const Vec3& p) { return p != Vec3{9, 9, 9}; });
  ASSERT_NE(firstWrite, positions.end());
  EXPECT_EQ(*firstWrite, (Vec3{0, 0, 0})) << "the first write is `from`";
  EXPECT_EQ(positions.back(), (Vec3{2, 0, 0}));
  EXPECT_EQ(log_.Infos(), (std::vector<std::string>{"End Callback", "Completed Animation Event"}));

  // Every press starts a further run, also while one is going.
  log_.Clear();
  // The second press comes a few frames into a run of about 10, so the two overlap. Each must
  // still log its own pair of lines, which makes four.
  Press(Key::Space);
  StepFrames(2);
  Press(Key::Space);
  FramesUntilInfos(4);
  EXPECT_EQ(log_.Infos(), (std::vector<std::string>{"End Callback", "Completed Animation Event",
                                                   "End Callback", "Completed Animation Event"}));
}

// Starting from the current value turns `duration` into units per second, so the time depends on
// the distance: 10 units at 5 per second take 2 s.
TEST_F(TweenComponentsTest, TweenBasicFromTheCurrentValueReadsDurationAsASpeed) {
  platform::SceneObject& object = Make("tweened");
  object.GetTransform().SetPosition({0, 0, 0});
  TweenBasic& tween = object.AddComponent<TweenBasic>();
  tween.objectToAnimate = &object.GetTransform();
  tween.fromCurrentTransform = true;
  tween.from = {100, 100, 100};  // not used
  tween.to = {0, 0, 10};
  tween.duration = 5.0f;  // units per second: 10 units take 2 seconds
  tween.keyCode = Key::Return;
  Press(Key::Return);
  // First advance in the frame after the press, then one per physics step until the
  // single-precision sum of the steps reaches 2 seconds.
  int advances = 1;
  // Dividing 2 by 0.02 gives 100, but repeated float addition can miss 2 slightly and take one
  // step more or less. Repeating the same sum gives the exact count.
  for (float t = 0.0f; t < 2.0f; t += kStep) ++advances;
  EXPECT_EQ(FramesUntilInfos(2), advances);
  EXPECT_EQ(object.GetTransform().Position(), (Vec3{0, 0, 10}));
}

// The failure inside the tick ends up in the error log rather than as an exception out of
// StepFrames, so the test reads it there.
TEST_F(TweenComponentsTest, TweenBasicWithoutAnObjectFailsItsFrameTick) {
  TweenBasic& tween = Make("empty").AddComponent<TweenBasic>();
  tween.keyCode = Key::Space;
  Press(Key::Space);
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("no object to animate"), std::string::npos);
}

// Prepares an animator whose two lists each hold one element of 0.1 s. The tests choose which
// lists play and reach the parts through the plain pointers, which the scene's objects own.
class TweenAnimatorTest : public TweenComponentsTest {
 protected:
  void SetUp() override {
    TweenComponentsTest::SetUp();
    platform::SceneObject& object = Make("animated");
    moved = &object.GetTransform();
    sprite = &object.AddComponent<platform::SpriteRenderer>();
    // Three different channel values, so a fade that touched more than alpha would show.
    sprite->color = {0.3f, 0.6f, 0.9f, 1.0f};
    animator = &object.AddComponent<TweenAnimator>();
    animator->debugKey = Key::F12;

    TransformAnimation move;
    move.element = moved;
    move.duration = 0.1f;
    move.from = {0, 0, 0};
    move.to = {0, 3, 0};
    move.delay = 5.0f;  // not honoured: every element starts at once
    animator->transformAnims.push_back(move);

    SpriteAnimation fade;
    fade.element = sprite;
    fade.duration = 0.1f;
    fade.animationType = AnimationType::Sprite::A;
    fade.from = 1.0f;
    fade.to = 0.0f;
    animator->spriteAnims.push_back(fade);
  }

  platform::Transform* moved = nullptr;
  platform::SpriteRenderer* sprite = nullptr;
  TweenAnimator* animator = nullptr;
};

TEST_F(TweenAnimatorTest, PlaysOnlyTheEnabledListsTogether) {
  struct Case {
    const char* name;
    bool transforms;
    bool sprites;
  };
  const Case cases[] = {{"both", true, true},
                        {"sprites only", false, true},
                        {"transforms only", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have moved the object and faded the sprite, so both are put back to
    // values that an idle list must leave alone.
    moved->SetPosition({7, 7, 7});
    sprite->color.a = 1.0f;
    animator->hasTransformAnimations = c.transforms;
    animator->hasSpriteAnimations = c.sprites;
    Press(Key::F12);
    // Ten frames of 0.02 s make 0.2 s, twice the length of either animation, so both have ended.
    StepFrames(10);
    EXPECT_EQ(moved->Position(), (c.transforms ? Vec3{0, 3, 0} : Vec3{7, 7, 7}));
    EXPECT_EQ(sprite->color, (Color{0.3f, 0.6f, 0.9f, c.sprites ? 0.0f : 1.0f}))
        << "the alpha fade leaves r, g, b alone";
  }
}

TEST_F(TweenAnimatorTest, AColourSpriteTweenFailsAndStopsTheRestOfThePlay) {
  animator->hasTransformAnimations = true;
  animator->hasSpriteAnimations = true;
  // Copies the working fade and puts the copy in front of it, so the failing element is met first
  // and the good one after it.
  SpriteAnimation broken = animator->spriteAnims[0];
  broken.animationType = AnimationType::Sprite::Color;
  animator->spriteAnims.insert(animator->spriteAnims.begin(), broken);
  moved->SetPosition({7, 7, 7});
  // Called directly rather than through the debug key, so the exception reaches the test.
  EXPECT_THROW(animator->Play(), TypeConversion::InvalidConversion);
  // Gives the transform tween that had already started time to finish, and a wrongly started fade
  // time to show.
  StepFrames(10);
  EXPECT_EQ(moved->Position(), (Vec3{0, 3, 0})) << "the transform list played first";
  EXPECT_EQ(sprite->color.a, 1.0f) << "the fade after the failing element never started";
}

}  // namespace
}  // namespace framework::Tween
