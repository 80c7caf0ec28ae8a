#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_test_board.h"

namespace platform {
namespace {

constexpr float kStep = 0.02f;

// A gallon-like trigger box and a capsule walking through it.
class TriggerTest : public ::testing::Test {
 protected:
  TriggerTest() {
    ColliderDef trigger;
    trigger.shape = Shape::Box(Vec3{1.0f});
    trigger.pose.position = Vec3{0.0f, 1.0f, 0.0f};
    trigger.isTrigger = true;
    trigger.userData = 5;
    gallon = world.CreateCollider(trigger);
    ColliderDef capsule;
    capsule.shape = Shape::Capsule(2.0f, 0.5f);
    capsule.pose.position = Vec3{-5.0f, 1.0f, 0.0f};
    capsule.userData = 9;
    walker = world.CreateCollider(capsule);
  }

  std::vector<TriggerEvent> StepOnce() {
    const auto events = world.Step(kStep);
    return std::vector<TriggerEvent>(events.begin(), events.end());
  }

  PhysicsWorld world;
  ColliderId gallon;
  ColliderId walker;
};

TEST_F(TriggerTest, ReportsOneEnterPerArrival) {
  EXPECT_TRUE(StepOnce().empty());
  // Walk through, back out and in again.
  const float path[] = {-3.0f, -1.2f, -0.8f, -0.2f, 0.0f, 0.4f, 1.2f, 3.0f, 0.3f, 0.1f, -2.0f};
  std::vector<int> enterSteps;
  for (int i = 0; i < static_cast<int>(std::size(path)); ++i) {
    world.SetPosition(walker, Vec3{path[i], 1.0f, 0.0f});
    for (const TriggerEvent& event : StepOnce()) {
      EXPECT_EQ(event.trigger, gallon);
      EXPECT_EQ(event.other, walker);
      EXPECT_EQ(event.triggerUserData, 5u);
      EXPECT_EQ(event.otherUserData, 9u);
      enterSteps.push_back(i);
    }
  }
  // Overlap starts at x = −0.8 (0.5 + 0.5 reach) and again at 0.3 after leaving at 3.0.
  EXPECT_EQ(enterSteps, (std::vector<int>{2, 8}));
}

TEST_F(TriggerTest, CapsuleMovesAndBodiesBothCount) {
  world.MoveCapsule(walker, Vec3{4.8f, 0.0f, 0.0f});
  ASSERT_EQ(StepOnce().size(), 1u);
  ColliderDef ball;
  ball.shape = Shape::Sphere(0.2f);
  ball.pose.position = Vec3{0.0f, 2.0f, 0.0f};
  const ColliderId falling = world.CreateCollider(ball);
  world.AddBody(falling);
  // Falling in from above: it enters once its centre is below the box top (1.5) plus its radius.
  int stepsToEnter = 0;
  std::vector<TriggerEvent> events;
  while (events.empty() && stepsToEnter < 100) {
    events = StepOnce();
    ++stepsToEnter;
  }
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].other, falling);
  EXPECT_LT(world.Get(falling).pose.position.y, 1.7f);
}

// Placing a collider exactly where it is, or a body that stays put, is no change: the next step
// tests nothing anew and reports nothing. A real move is tested again.
TEST_F(TriggerTest, StayingPutIsNotAChangeToTestAgain) {
  world.SetPosition(walker, Vec3{0.0f, 1.0f, 0.0f});
  ASSERT_EQ(StepOnce().size(), 1u);
  const ColliderId resting = world.CreateCollider(ColliderDef{Shape::Sphere(0.2f), Pose{Vec3{3.0f}}});
  world.AddBody(resting, BodyDef{Vec3{0.0f}, false, false});
  StepOnce();
  ASSERT_TRUE(StepOnce().empty());
  ASSERT_EQ(world.LastShapeTestCount(), 0u);

  const Pose at = world.Get(walker).pose;
  world.SetPose(walker, at);
  world.SetPosition(walker, at.position);
  world.SetPose(gallon, world.Get(gallon).pose);
  EXPECT_TRUE(StepOnce().empty());
  EXPECT_EQ(world.LastShapeTestCount(), 0u);

  world.SetPosition(walker, at.position + Vec3{0.01f, 0.0f, 0.0f});
  EXPECT_TRUE(StepOnce().empty());  // still inside: no new arrival
  EXPECT_GT(world.LastShapeTestCount(), 0u);
}

TEST_F(TriggerTest, DisablingEitherSideEndsTheOverlap) {
  world.SetPosition(walker, Vec3{0.0f, 1.0f, 0.0f});
  ASSERT_EQ(StepOnce().size(), 1u);
  world.SetEnabled(walker, false);
  EXPECT_TRUE(StepOnce().empty());
  world.SetEnabled(walker, true);
  EXPECT_EQ(StepOnce().size(), 1u);  // a new arrival
  world.SetEnabled(gallon, false);
  EXPECT_TRUE(StepOnce().empty());
  world.SetEnabled(gallon, true);
  EXPECT_EQ(StepOnce().size(), 1u);
  EXPECT_TRUE(StepOnce().empty());
}

TEST_F(TriggerTest, OtherTriggersDoNotCountAndStaticCollidersDo) {
  ColliderDef second;
  second.shape = Shape::Sphere(0.5f);
  second.pose.position = Vec3{0.2f, 1.0f, 0.0f};
  second.isTrigger = true;
  const ColliderId otherTrigger = world.CreateCollider(second);
  EXPECT_TRUE(StepOnce().empty());
  world.SetTrigger(otherTrigger, false);  // now a plain collider inside the gallon
  const auto events = StepOnce();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].other, otherTrigger);
}

TEST_F(TriggerTest, AColliderReusingADestroyedSlotIsANewArrival) {
  world.SetPosition(walker, Vec3{0.0f, 1.0f, 0.0f});
  ASSERT_EQ(StepOnce().size(), 1u);
  world.DestroyCollider(walker);
  ColliderDef replacement;
  replacement.shape = Shape::Sphere(0.3f);
  replacement.pose.position = Vec3{0.0f, 1.0f, 0.0f};
  const ColliderId newcomer = world.CreateCollider(replacement);
  ASSERT_EQ(newcomer.index, walker.index);  // same slot, new generation
  const auto events = StepOnce();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].other, newcomer);
}

// Each trigger keeps its own filing in the trigger grid: destroying one takes out no other.
TEST_F(TriggerTest, DestroyingATriggerLeavesTheOthersFiled) {
  ColliderDef second;
  second.shape = Shape::Sphere(0.5f);
  second.pose.position = Vec3{-5.0f, 1.0f, 0.0f};
  second.isTrigger = true;
  const ColliderId post = world.CreateCollider(second);
  ASSERT_EQ(StepOnce().size(), 1u);  // the walker starts inside it
  world.DestroyCollider(gallon);
  world.SetPosition(walker, Vec3{0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(StepOnce().empty());
  world.SetPosition(walker, Vec3{-5.0f, 1.0f, 0.0f});
  const auto events = StepOnce();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].trigger, post);
}

// Only what moved is tested again; a moving trigger must still find colliders that never move,
// and a resting pair must stay quiet however long it lasts.
TEST_F(TriggerTest, MovingTriggerFindsStaticCollidersOncePerArrival) {
  PhysicsWorld board;
  const auto tiles = physics_test::BuildBoard(board, 4);
  ColliderDef sensor;
  sensor.shape = Shape::Sphere(0.3f);
  sensor.pose.position = Vec3{1.0f, 2.0f, 0.0f};
  sensor.isTrigger = true;
  sensor.collisionMask = 1u << physics_test::kTileLayer;
  const ColliderId id = board.CreateCollider(sensor);
  EXPECT_TRUE(board.Step(kStep).empty());
  board.SetPosition(id, Vec3{1.0f, 0.1f, 0.0f});  // dips into tile (1, 0) only
  auto events = board.Step(kStep);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].other, tiles.Tile(1, 0));
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(board.Step(kStep).empty());
  board.SetPosition(id, Vec3{1.0f, 0.12f, 0.0f});  // moved, still inside: no new arrival
  EXPECT_TRUE(board.Step(kStep).empty());
  board.SetPosition(id, Vec3{1.0f, 2.0f, 0.0f});
  EXPECT_TRUE(board.Step(kStep).empty());
  board.SetPosition(id, Vec3{1.0f, 0.1f, 0.0f});
  EXPECT_EQ(board.Step(kStep).size(), 1u);
  // The layer mask keeps other layers out.
  ColliderDef stone;
  stone.shape = Shape::Sphere(0.2f);
  stone.pose.position = Vec3{1.0f, 0.1f, 0.0f};
  board.CreateCollider(stone);
  EXPECT_TRUE(board.Step(kStep).empty());
}

TEST_F(TriggerTest, ATriggerCarriedByABodyReportsWhatItFallsOnto) {
  PhysicsWorld board;
  const auto tiles = physics_test::BuildBoard(board, 4);
  ColliderDef carried;
  carried.shape = Shape::Sphere(0.3f);
  carried.pose.position = Vec3{2.0f, 3.0f, 0.0f};
  carried.isTrigger = true;
  const ColliderId id = board.CreateCollider(carried);
  board.AddBody(id);
  std::vector<ColliderId> touched;
  for (int i = 0; i < 100; ++i) {
    for (const TriggerEvent& event : board.Step(kStep)) touched.push_back(event.other);
  }
  // Triggers are not pushed out of what they touch: it falls through the tile and past it.
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_EQ(touched[0], tiles.Tile(2, 0));
  EXPECT_LT(board.Get(id).pose.position.y, -1.0f);
}

TEST_F(TriggerTest, EventsReportTriggersInIndexOrder) {
  ColliderDef more;
  more.shape = Shape::Box(Vec3{1.0f});
  more.isTrigger = true;
  std::vector<ColliderId> triggers{gallon};
  for (int i = 1; i <= 3; ++i) {
    more.pose.position = Vec3{0.0f, 1.0f, 0.1f * i};
    triggers.push_back(world.CreateCollider(more));
  }
  world.SetPosition(walker, Vec3{0.0f, 1.0f, 0.0f});
  const auto events = StepOnce();
  ASSERT_EQ(events.size(), triggers.size());
  for (size_t i = 0; i < triggers.size(); ++i) EXPECT_EQ(events[i].trigger, triggers[i]);
}

// Triggers and plain colliders on a line, moved, destroyed and made anew at random: every step
// reports exactly the pairs that overlap now and did not before, however many steps each pair
// was carried over unlooked-at. Places lie on a quarter-unit lattice and the radii add up to
// 0.6, so no pair ever touches exactly.
// `farTriggers` more triggers far away make the world ask its trigger grid instead of looking
// at each trigger.
void ReportsExactlyTheNewArrivals(int farTriggers) {
  PhysicsWorld world;
  for (int i = 0; i < farTriggers; ++i) {
    ColliderDef far;
    far.shape = Shape::Sphere(0.3f);
    far.pose.position = Vec3{1000.0f + static_cast<float>(i), 1.0f, 0.0f};
    far.isTrigger = true;
    world.CreateCollider(far);
  }
  Random random(11);
  const auto spot = [&] { return Vec3{0.25f * static_cast<float>(random.Range(-4, 29)), 1.0f, 0.0f}; };
  const auto make = [&](bool trigger, float radius) {
    ColliderDef def;
    def.shape = Shape::Sphere(radius);
    def.pose.position = spot();
    def.isTrigger = trigger;
    return world.CreateCollider(def);
  };
  std::vector<ColliderId> triggers, others;
  for (int i = 0; i < 4; ++i) triggers.push_back(make(true, 0.3f));
  for (int i = 0; i < 5; ++i) others.push_back(make(false, 0.3f));
  using Pair = std::pair<ColliderId, ColliderId>;
  const auto overlapping = [&] {
    std::vector<Pair> pairs;
    for (const ColliderId t : triggers) {
      for (const ColliderId o : others) {
        const float apart = std::abs(world.Get(t).pose.position.x - world.Get(o).pose.position.x);
        if (apart < 0.6f) pairs.push_back({t, o});
      }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  };
  std::vector<Pair> before;
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    for (ColliderId& other : others) {
      const int roll = random.Range(0, 20);
      if (roll < 4) world.SetPosition(other, spot());
      if (roll == 4) {  // gone, and another takes its slot
        world.DestroyCollider(other);
        other = make(false, 0.3f);
      }
    }
    for (ColliderId& trigger : triggers) {
      const int roll = random.Range(0, 20);
      if (roll == 0) world.SetPosition(trigger, spot());
      if (roll == 1) {  // gone, and another trigger comes in its slot
        world.DestroyCollider(trigger);
        trigger = make(true, 0.3f);
      }
    }
    const std::vector<Pair> now = overlapping();
    std::vector<Pair> expected;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                        std::back_inserter(expected));
    std::vector<Pair> reported;
    for (const TriggerEvent& event : world.Step(kStep)) reported.push_back({event.trigger, event.other});
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, expected);
    before = now;
  }
}

// Both ways of finding the triggers near a collider, while colliders and triggers move, go
// and come back.
TEST(TriggerPairs, RandomMovesReportExactlyTheNewArrivals) {
  for (const int farTriggers : {0, 70}) {
    SCOPED_TRACE(farTriggers);
    ReportsExactlyTheNewArrivals(farTriggers);
  }
}

}  // namespace
}  // namespace platform
