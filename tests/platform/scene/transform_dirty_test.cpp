#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
