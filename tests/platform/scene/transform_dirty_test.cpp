#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/scene/scene.h"

namespace platform {
namespace {

// A root, a middle node and a leaf, all tracked by physics (as transforms with colliders are).
class TransformDirtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = &scene.CreateObject("root").GetTransform();
    middle = &scene.CreateObject("middle", root).GetTransform();
    leaf = &scene.CreateObject("leaf", middle).GetTransform();
    middle->SetLocalPosition({0, 0, 1});
    leaf->SetLocalPosition({0, 0, 1});
    for (Transform* t : {root, middle, leaf}) {
      t->SetTracksPhysics(true);
      t->ClearPhysicsSync();
    }
    scene.MovedTransforms().clear();
  }

  // What a physics sync does: clears the flag of every queued transform, without reading poses.
  void SyncWithoutReading() {
    for (Transform* t : scene.MovedTransforms()) t->ClearPhysicsSync();
    scene.MovedTransforms().clear();
  }

  Scene scene;
  Transform* root = nullptr;
  Transform* middle = nullptr;
  Transform* leaf = nullptr;
};

TEST_F(TransformDirtyTest, MovesAfterAReadReachTheLeaf) {
  root->SetPosition({1, 0, 0});
  EXPECT_NEAR(leaf->Position().x, 1.0f, 1e-6f);  // rebuilds the chain
  root->SetPosition({2, 0, 0});
  EXPECT_NEAR(leaf->Position().x, 2.0f, 1e-6f);
  middle->SetLocalPosition({0, 5, 1});
  EXPECT_NEAR(leaf->Position().y, 5.0f, 1e-6f);
  // Reading only the middle node rebuilds it and the root; the leaf stays stale until read.
  root->SetPosition({3, 0, 0});
  EXPECT_NEAR(middle->Position().x, 3.0f, 1e-6f);
  root->SetPosition({4, 0, 0});
  EXPECT_NEAR(leaf->Position().x, 4.0f, 1e-6f);
}

TEST_F(TransformDirtyTest, EveryMoveAfterASyncQueuesTheMovedSubtreeOnceInHierarchyOrder) {
  root->SetPosition({1, 0, 0});
  root->SetRotation(math::FromEulerDegrees({0, 90, 0}));  // a second change before any sync
  EXPECT_EQ(scene.MovedTransforms(), (std::vector<Transform*>{root, middle, leaf}));
  SyncWithoutReading();
  for (Transform* t : {root, middle, leaf}) EXPECT_FALSE(t->NeedsPhysicsSync());
  root->SetPosition({2, 0, 0});
  EXPECT_EQ(scene.MovedTransforms(), (std::vector<Transform*>{root, middle, leaf}));
  // A sync of the leaf alone (a body placed by the world) leaves it out of the next queue
  // only until something above it moves again.
  SyncWithoutReading();
  middle->SetLocalPosition({0, 0, 2});
  leaf->ClearPhysicsSync();
  scene.MovedTransforms().clear();
  middle->SetLocalPosition({0, 0, 3});
  EXPECT_EQ(scene.MovedTransforms(), std::vector<Transform*>{leaf});
  EXPECT_TRUE(leaf->NeedsPhysicsSync());
}

TEST_F(TransformDirtyTest, ASubtreeReparentedUnderAMovedParentFollowsIt) {
  Transform& other = scene.CreateObject("other").GetTransform();
  other.SetPosition({10, 0, 0});
  EXPECT_NEAR(leaf->Position().z, 2.0f, 1e-6f);
  leaf->SetParent(&other, false);
  EXPECT_NEAR(leaf->Position().x, 10.0f, 1e-6f);
  other.SetPosition({20, 0, 0});
  other.SetPosition({30, 0, 0});
  EXPECT_NEAR(leaf->Position().x, 30.0f, 1e-6f);
  EXPECT_NEAR(leaf->Position().z, 1.0f, 1e-6f);
}

// The world matrix built from scratch, the way every level's matrix is defined.
Mat4 FreshLocalToWorld(const Transform& t) {
  const Mat4 local = glm::translate(Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                     glm::scale(Mat4(1.0f), t.LocalScale());
  return t.Parent() ? FreshLocalToWorld(*t.Parent()) * local : local;
}

bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

// Local values chosen to stress the arithmetic: signed zeros, scales far from one, turns about
// every axis.
struct Pose {
  Vec3 position;
  Vec3 degrees;
  Vec3 scale;
};
const Pose kPoses[] = {
    {{-0.0f, 0.0f, -0.0f}, {0, 0, 0}, {1, 1, 1}},
    {{1.5f, -0.0f, 2.25f}, {0, 90, 0}, {1, 1, 1}},
    {{-3.1f, 0.7f, 0.0f}, {33, -71, 12}, {0.5f, 2.0f, 1.0f}},
    {{1e-7f, -1e6f, 3.0f}, {180, 0, -90}, {-1.0f, 1.0f, 0.25f}},
    {{0.0f, 0.3f, -0.0f}, {-0.0f, 45, 0.0f}, {3.0f, 3.0f, 3.0f}},
};

TEST_F(TransformDirtyTest, ReadsGiveTheBitsOfTheWorldMatrixBuiltFromScratch) {
  const size_t count = std::size(kPoses);
  for (size_t i = 0; i < count; ++i) {
    Transform* chain[] = {root, middle, leaf};
    for (size_t level = 0; level < 3; ++level) {
      const Pose& pose = kPoses[(i + level * 2) % count];
      chain[level]->SetLocalPosition(pose.position);
      chain[level]->SetLocalEulerAngles(pose.degrees);
      chain[level]->SetLocalScale(pose.scale);
    }
    SCOPED_TRACE(i);
    // Position first (it reads only the parent's matrix), then the whole matrix.
    const Vec3 position = leaf->Position();
    EXPECT_TRUE(SameBits(position, Vec3(FreshLocalToWorld(*leaf)[3])));
    EXPECT_TRUE(SameBits(leaf->LocalToWorld(), FreshLocalToWorld(*leaf)));
    EXPECT_TRUE(SameBits(leaf->Position(), position));
    // Only the root moves, twice: from the second rebuild on the nodes below keep their local
    // matrices, which must still be the right ones (and be rebuilt at the next local change).
    for (int move = 0; move < 2; ++move) {
      root->SetLocalPosition(root->LocalPosition() + Vec3(0.5f, -0.25f, 0.125f));
      EXPECT_TRUE(SameBits(leaf->Position(), Vec3(FreshLocalToWorld(*leaf)[3])));
      EXPECT_TRUE(SameBits(middle->LocalToWorld(), FreshLocalToWorld(*middle)));
      EXPECT_TRUE(SameBits(leaf->LocalToWorld(), FreshLocalToWorld(*leaf)));
    }
  }
}

TEST_F(TransformDirtyTest, PositionReadsKeepTheMatrixBitsForExtremeLocalValues) {
  // A child's position is read from its local matrix's last column, built or kept; zeros,
  // non-finite coordinates and huge rotations must match the matrix built from scratch, on the
  // first read and on the parent's next move.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vec3 position;
    Quat rotation;
  };
  const Case cases[] = {
      {"plain", {1.5f, -2.0f, 3.25f}, math::FromEulerDegrees({10, 20, 30})},
      {"negative zero beside a negative", {-0.0f, -1.0f, 2.0f}, math::FromEulerDegrees({0, 90, 0})},
      {"all zeros", {0.0f, -0.0f, 0.0f}, math::Identity()},
      {"infinite", {inf, 1.0f, 2.0f}, math::Identity()},
      {"infinite beside a zero", {0.0f, -inf, 2.0f}, math::Identity()},
      {"not a number", {nan, 1.0f, 2.0f}, math::Identity()},
      {"huge rotation", {1.0f, 2.0f, 3.0f}, Quat(1e20f, 0.0f, 1e20f, 0.0f)},
      {"rotation not a number", {1.0f, 2.0f, 3.0f}, Quat(nan, 0.0f, 0.0f, 1.0f)},
  };
  middle->SetLocalEulerAngles({0, -30, 5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    leaf->SetLocalPosition(c.position);
    leaf->SetLocalRotation(c.rotation);
    for (int move = 0; move < 3; ++move) {
      root->SetLocalPosition({0.25f * static_cast<float>(move), 0.0f, 0.0f});
      EXPECT_TRUE(SameBits(leaf->Position(), Vec3(FreshLocalToWorld(*leaf)[3])));
    }
  }
}

TEST_F(TransformDirtyTest, EveryKindOfLocalChangeAfterAReadIsSeen) {
  Transform& other = scene.CreateObject("other").GetTransform();
  other.SetLocalPosition({4, 0, -2});
  other.SetLocalEulerAngles({0, 30, 0});
  struct Change {
    const char* name;
    void (*apply)(Transform& middle, Transform& other);
  };
  const Change changes[] = {
      {"position", [](Transform& m, Transform&) { m.SetLocalPosition({1, 2, 3}); }},
      {"rotation", [](Transform& m, Transform&) { m.SetLocalEulerAngles({10, 20, 30}); }},
      {"scale", [](Transform& m, Transform&) { m.SetLocalScale({2, 0.5f, 1}); }},
      {"world position", [](Transform& m, Transform&) { m.SetPosition({-5, 1, 7}); }},
      {"new parent keeping the world pose", [](Transform& m, Transform& o) { m.SetParent(&o, true); }},
      {"new parent keeping the local values", [](Transform& m, Transform& o) { m.SetParent(&o, false); }},
      {"back to the root", [](Transform& m, Transform&) { m.SetParent(nullptr, true); }},
      {"a parent again", [](Transform& m, Transform& o) { m.SetParent(&o, false); }},
      {"back to the root keeping the local values", [](Transform& m, Transform&) { m.SetParent(nullptr, false); }},
  };
  root->SetLocalEulerAngles({0, -45, 0});
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    (void)leaf->LocalToWorld();
    (void)leaf->Rotation();
    change.apply(*middle, other);
    EXPECT_TRUE(SameBits(leaf->LocalToWorld(), FreshLocalToWorld(*leaf)));
    EXPECT_TRUE(SameBits(middle->Position(), Vec3(FreshLocalToWorld(*middle)[3])));
  }
}

TEST_F(TransformDirtyTest, RotationReadBelowARootDoesNotHideTheRootsNextMove) {
  // Reading the middle node's rotation rebuilds only the rotation; the root's next turn must
  // still reach the middle node and the leaf.
  root->SetLocalEulerAngles({0, 90, 0});
  (void)middle->Rotation();
  root->SetLocalEulerAngles({0, 180, 0});
  EXPECT_NEAR(glm::dot(middle->Rotation(), math::FromEulerDegrees({0, 180, 0})), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(leaf->Rotation(), math::FromEulerDegrees({0, 180, 0})), 1.0f, 1e-5f);
  root->SetLocalEulerAngles({0, 0, 0});
  (void)middle->Rotation();
  root->SetLocalEulerAngles({0, 90, 0});
  EXPECT_NEAR(leaf->Position().x, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace platform
