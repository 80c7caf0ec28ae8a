/*
 * Drives the input controller's dragging with scripted pointer positions and checks which object
 * is grabbed, where it goes and how often the events fire. Build loads a fresh scene and attaches
 * listeners that fill grabs_, positionAtGrab_ and releases_. Frame then sets the pointer, latches
 * it and calls DragInput directly, so no full scene frame runs. Build must come before Frame and
 * ScreenOf, which use the pointers it sets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/input/input_controller.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/components/box_collider.h"
#include "platform/physics/components/physics.h"
#include "platform/render/components/camera.h"
#include "platform/scene/layers.h"
#include "support/scene_fixture.h"

namespace framework {
namespace {

using platform::Input;
using platform::Vec2;
using platform::Vec3;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera at the origin facing +z, the input controller dragging the "Obstacle" layer, and one
// 2-unit crate with a box collider.
class DragInputTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Input::SetBackend(&script_);
    platform::Screen::SetSize(1080, 1920);
  }
  void Build(const Vec3& cratePosition, const char* crateLayer = "Obstacle") {
    LoadScene([=, this](platform::Scene& scene) {
      camera_ = &scene.CreateObject("camera").AddComponent<platform::Camera>();
      controller_ = &scene.CreateObject("input").AddComponent<InputController>();
      controller_->draggable = platform::Layers::GetMask({"Obstacle"});
      crate_ = &scene.CreateObject("crate");
      crate_->SetLayer(platform::Layers::NameToLayer(crateLayer));
      crate_->GetTransform().SetPosition(cratePosition);
      crate_->AddComponent<platform::BoxCollider>().size = Vec3(2.0f);
    });
    // DragInput is called without stepping the scene, so the crate's new position is handed to
    // physics here, before the first grab looks for a collider.
    platform::Physics::SyncTransforms();
    // Attached after LoadScene, since its callback sets controller_. The position is copied while
    // the event runs, which lets a test tell whether the crate had already moved by then.
    controller_->onDrag.AddListener([this](platform::SceneObject* grabbed) {
      grabs_.push_back(grabbed);
      positionAtGrab_ = grabbed->GetTransform().Position();
    });
    controller_->onDragEnded.AddListener([this] { ++releases_; });
  }
  // Latching must follow SetPointer, or DragInput would read the previous state. The result is
  // true while an object is still held after this frame, false on a miss or a release.
  bool Frame(const Vec2& pointer, bool held) {
    script_.SetPointer(pointer, held);
    Input::Latch();
    return controller_->DragInput();
  }
  Vec2 ScreenOf(const Vec3& world) const { return Vec2(camera_->WorldToScreenPoint(world)); }
  Vec3 CratePosition() const { return crate_->GetTransform().Position(); }

  platform::ScriptedInput script_;
  platform::Camera* camera_ = nullptr;
  InputController* controller_ = nullptr;
  platform::SceneObject* crate_ = nullptr;
  std::vector<platform::SceneObject*> grabs_;
  Vec3 positionAtGrab_{0.0f};
  int releases_ = 0;
};

TEST_F(DragInputTest, DraggedObjectKeepsItsDepthAndItsOffsetFromTheFinger) {
  const Vec3 start{1.0f, 0.5f, 10.0f};
  Build(start);
  // Grab the front face off its centre.
  const Vec2 grab = ScreenOf({1.6f, 1.1f, 9.0f});
  EXPECT_TRUE(Frame(grab, true));
  ASSERT_EQ(grabs_.size(), 1u);
  EXPECT_EQ(grabs_[0], crate_);
  ExpectNear(positionAtGrab_, start);  // raised before the object first moves
  ExpectNear(CratePosition(), start);  // no jump to the finger on the grab frame
  EXPECT_EQ(controller_->GetDragObject(), crate_);

  const Vec2 moved = grab + Vec2(150.0f, -90.0f);
  EXPECT_TRUE(Frame(moved, true));
  const float depth = camera_->WorldToScreenPoint(start).z;
  // The offset is taken at the crate's own depth of 10, not at the front face at 9 where the
  // finger touched, because the drag moves in the plane of that depth.
  const Vec3 fingerOffset = start - camera_->ScreenToWorldPoint(Vec3(grab, depth));
  ExpectNear(CratePosition(), camera_->ScreenToWorldPoint(Vec3(moved, depth)) + fingerOffset);
  EXPECT_NEAR(camera_->WorldToScreenPoint(CratePosition()).z, depth, 1e-3f);
  EXPECT_EQ(grabs_.size(), 1u);  // once per grab
  EXPECT_EQ(releases_, 0);

  const Vec3 dropped = CratePosition();
  // The pointer jumps another 300 pixels as it lifts, so a release frame that still followed it
  // would show up as movement.
  EXPECT_FALSE(Frame(moved + Vec2(300.0f, 0.0f), false));
  ExpectNear(CratePosition(), dropped);  // the release frame does not move it
  EXPECT_EQ(releases_, 1);
  EXPECT_EQ(controller_->GetDragObject(), nullptr);
  EXPECT_FALSE(Frame(moved + Vec2(300.0f, 0.0f), false));
  EXPECT_EQ(releases_, 1);
}

TEST_F(DragInputTest, NothingIsGrabbedOutsideTheMaskTheRangeOrTheObject) {
  struct Case {
    const char* name;
    Vec3 position;
    const char* layer;
    Vec2 pointerShift;  // from the crate's screen position
  };
  const Case cases[] = {
      {"layer not draggable", {0.0f, 0.0f, 10.0f}, "Tiles", {0.0f, 0.0f}},
      {"farther than 100 units", {0.0f, 0.0f, 150.0f}, "Obstacle", {0.0f, 0.0f}},
      {"beside the object", {0.0f, 0.0f, 10.0f}, "Obstacle", {400.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture outlives each Build, so what an earlier case recorded is cleared by hand.
    grabs_.clear();
    releases_ = 0;
    Build(c.position, c.layer);
    const Vec2 pointer = ScreenOf(c.position) + c.pointerShift;
    // An idle frame makes the next one a fresh press; the 50 pixel move after it shows that a
    // missed press does not grab later.
    Frame(pointer, false);
    EXPECT_FALSE(Frame(pointer, true));
    EXPECT_FALSE(Frame(pointer + Vec2(50.0f, 0.0f), true));
    EXPECT_FALSE(Frame(pointer, false));
    EXPECT_TRUE(grabs_.empty());
    EXPECT_EQ(releases_, 0);
    ExpectNear(CratePosition(), c.position);
  }
}

TEST_F(DragInputTest, ReleaseFromOutsideEndsTheDragOnce) {
  const Vec3 start{0.0f, 0.0f, 10.0f};
  Build(start);
  const Vec2 grab = ScreenOf(start);
  ASSERT_TRUE(Frame(grab, true));
  controller_->ReleaseDrag();
  EXPECT_EQ(releases_, 1);
  EXPECT_FALSE(Frame(grab + Vec2(200.0f, 0.0f), true));  // still held, nothing follows it
  ExpectNear(CratePosition(), start);
  EXPECT_FALSE(Frame(grab, false));
  EXPECT_EQ(releases_, 1);

  // A tap grabs and lets go within its frame.
  script_.Tap(grab);
  Input::Latch();
  // False although something was grabbed: the drag is already over when the call returns, and both
  // events have fired once more.
  EXPECT_FALSE(controller_->DragInput());
  EXPECT_EQ(grabs_.size(), 2u);
  EXPECT_EQ(releases_, 2);
}

}  // namespace
}  // namespace framework
