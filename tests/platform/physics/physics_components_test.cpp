// The collider components against the collision world: placement, queries, moves, bodies, triggers.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/physics/components/box_collider.h"
#include "platform/physics/components/capsule_hit.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/physics/components/hex_prism_collider.h"
#include "platform/physics/components/physics.h"
#include "platform/physics/components/rigid_body.h"
#include "platform/physics/components/sphere_collider.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace platform {
namespace {

// Records what reaches its object: the other collider's name for each trigger entry, in order of
// arrival, and a running count of capsule hits. It must sit on the same object as the collider or
// capsule under test.
class TriggerLog : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { entered.push_back(other.Name()); }
  // The comparison adds 1 when the hit names a collider and 0 when it does not.
  void OnCapsuleHit(const CapsuleHit& hit) override { hits += hit.collider != nullptr; }
  std::vector<std::string> entered;
  int hits = 0;
};

class PhysicsComponentsTest : public testing_support::SceneFixture {
 protected:
  // A 4 x 4 patch of unit-width tiles, 0.2 tall.
  static void AddTiles(Scene& scene) {
    const int tiles = Layers::NameToLayer("Tiles");
    for (int z = 0; z < 4; ++z) {
      for (int x = 0; x < 4; ++x) {
        SceneObject& tile = scene.CreateObject("tile " + std::to_string(x + z * 4));
        tile.SetLayer(tiles);
        // Odd rows shift half a tile to the right and rows lie 0.866 apart, so the hexagons
        // interlock: tile 1 is centred at (1, 0, 0) and tile 5 at (1.5, 0, 0.866).
        tile.GetTransform().SetPosition({x * 1.0f + (z % 2) * 0.5f, 0.0f, z * 0.866f});
        HexPrismCollider& collider = tile.AddComponent<HexPrismCollider>();
        collider.width = 1.0f;
        // Centred on y = 0, a height of 0.2 puts the tops at y = 0.1, the level that the ray,
        // capsule and ball tests count on.
        collider.height = 0.2f;
      }
    }
  }
};

// No frame is stepped between moving the tile and casting again, so the query itself has to pick
// up the changed transform.
TEST_F(PhysicsComponentsTest, RayFindsTheTileComponentAndFollowsDirectMoves) {
  LoadScene([](Scene& scene) { AddTiles(scene); });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1.0f, 5.0f, 0.0f}, {0, -1, 0}, hit, Physics::kInfinity,
                               Layers::GetMask({"Tiles"})));
  EXPECT_EQ(hit.collider->Name(), "tile 1");
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-5f);
  EXPECT_EQ(hit.transform, &hit.collider->GetTransform());
  EXPECT_FALSE(Physics::Raycast({1.0f, 5.0f, 0.0f}, {0, -1, 0}, hit, Physics::kInfinity,
                                Layers::GetMask({"Obstacle"})));
  // Moving the tile away directly: the next query sees it gone.
  hit.collider->GetTransform().SetPosition({50, 0, 50});
  EXPECT_FALSE(Physics::Raycast({1.0f, 5.0f, 0.0f}, {0, -1, 0}, hit));
  ASSERT_TRUE(Physics::Raycast({50.0f, 5.0f, 50.0f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->Name(), "tile 1");
}

// One ray, two masks: the tile layer finds the floor under a ball, any layer finds the ball,
// each with its component and transform; a direct move is seen by the next ray.
TEST_F(PhysicsComponentsTest, RaycastEachAnswersEachMaskWithItsComponent) {
  SphereCollider* ball = nullptr;
  LoadScene([&](Scene& scene) {
    SceneObject& floor = scene.CreateObject("floor");
    floor.SetLayer(Layers::NameToLayer("Tiles"));
    // The box is centred on the origin, so its top face is at y = 0.5.
    floor.AddComponent<BoxCollider>().size = Vec3(10.0f, 1.0f, 10.0f);
    SceneObject& ballObject = scene.CreateObject("ball");
    ballObject.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    ball = &ballObject.AddComponent<SphereCollider>();
    // The ball's top is at 2 + 0.5 = 2.5, so the ray from y = 5 meets it after 2.5, ahead of the
    // floor at 4.5.
    ball->radius = 0.5f;
  });
  // Slot i of the results answers mask i, so the order here decides which slot holds the floor and
  // which the ball.
  const uint32_t masks[] = {Layers::GetMask({"Tiles"}), Layers::kAllLayers};
  std::optional<RaycastHit> hits[2];
  Physics::RaycastEach({0.0f, 5.0f, 0.0f}, {0, -1, 0}, Physics::kInfinity, masks, hits);
  ASSERT_TRUE(hits[0] && hits[1]);
  EXPECT_EQ(hits[0]->collider->Name(), "floor");
  EXPECT_NEAR(hits[0]->point.y, 0.5f, 1e-5f);
  EXPECT_EQ(hits[1]->collider, ball);
  EXPECT_EQ(hits[1]->transform, &ball->GetTransform());
  EXPECT_NEAR(hits[1]->distance, 2.5f, 1e-5f);
  // The plain-slot form names the same colliders through their hits' user data.
  RayHit plain[2];
  // The returned bits mark the slots that were hit, bit i for mask i: 0b11 here, and 0 in the last
  // check, where both miss.
  ASSERT_EQ(Physics::RaycastEach({0.0f, 5.0f, 0.0f}, {0, -1, 0}, Physics::kInfinity, masks, plain),
            0b11u);
  EXPECT_EQ(Physics::ColliderOf(plain[0]), hits[0]->collider);
  EXPECT_EQ(Physics::ColliderOf(plain[1]), ball);
  EXPECT_EQ(plain[1].distance, hits[1]->distance);

  ball->GetTransform().SetPosition({3.0f, 2.0f, 0.0f});
  // A reach of 3 ends at y = 2, and the ball now spans x from 2.5 to 3.5, clear of the ray. The
  // same array is passed again, so the call must empty the slots it filled before.
  Physics::RaycastEach({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 3.0f, masks, hits);
  EXPECT_FALSE(hits[0]);  // the floor lies 4.5 below, past the reach
  EXPECT_FALSE(hits[1]);
  EXPECT_EQ(Physics::RaycastEach({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 3.0f, masks, plain), 0u);
}

TEST_F(PhysicsComponentsTest, CapsuleRestsOnTilesAndIsStoppedByAWall) {
  CharacterCapsule* capsule = nullptr;
  TriggerLog* log = nullptr;
  LoadScene([&](Scene& scene) {
    AddTiles(scene);
    SceneObject& wall = scene.CreateObject("wall");
    wall.GetTransform().SetPosition({2.5f, 1.0f, 1.0f});
    // Zero thick in x, so the plane at x = 2.5 is the whole obstacle. It spans y from -1 to 3 and
    // z from -3 to 5, enough that the capsule cannot pass over or around it.
    wall.AddComponent<BoxCollider>().size = Vec3(0.0f, 4.0f, 8.0f);
    SceneObject& player = scene.CreateObject("player");
    // Half the height of 2 below y = 1.1 is 0.1, so the capsule starts exactly on the tile tops.
    player.GetTransform().SetPosition({0.5f, 1.1f, 1.0f});
    capsule = &player.AddComponent<CharacterCapsule>();
    capsule->height = 2.0f;
    capsule->radius = 0.3f;
    log = &player.AddComponent<TriggerLog>();
  });
  SetSteps(0.02f, 0.02f);
  for (int i = 0; i < 100; ++i) {
    // Each move asks for 0.22 sideways, 22 in all without the wall. The downward 0.1 presses the
    // capsule onto the tiles so that Below is reported on every step, including those spent
    // against the wall.
    const uint8_t flags = capsule->Move({11.0f * 0.02f, -0.1f, 0.0f});
    ASSERT_TRUE(flags & CharacterCapsule::Below) << "step " << i;
  }
  const Vec3 position = capsule->GetTransform().Position();
  // A radius of 0.3 should stop the centre near x = 2.2; the bound of 2.21 allows 0.01 of slack.
  EXPECT_LT(position.x, 2.5f - 0.29f);
  EXPECT_NEAR(position.y, 1.1f, 2e-3f);
  EXPECT_GT(log->hits, 0);
  capsule->SetEnabled(false);
  // A disabled capsule must report no contact flags and leave its transform exactly as it was,
  // hence the comparison without a tolerance.
  EXPECT_EQ(capsule->Move({1, 0, 0}), CharacterCapsule::None);
  EXPECT_EQ(capsule->GetTransform().Position(), position);
}

TEST_F(PhysicsComponentsTest, RigidBodyFallsOntoTilesAndItsObjectFollows) {
  SceneObject* ball = nullptr;
  LoadScene([&](Scene& scene) {
    AddTiles(scene);
    ball = &scene.CreateObject("ball");
    ball->GetTransform().SetPosition({1.0f, 3.0f, 0.9f});
    ball->AddComponent<SphereCollider>().radius = 0.25f;
    ball->AddComponent<RigidBody>();
  });
  SetSteps(0.02f, 0.02f);
  StepSeconds(3.0f);
  // Tile top 0.1 plus radius 0.25 gives the resting height of 0.35.
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.35f, 0.02f);
  ball->GetComponent<RigidBody>()->SetUseGravity(false);
  // Placing the transform directly must carry the body along. With gravity off it then has to stay
  // at y = 2 instead of returning to its simulated place on the tiles.
  ball->GetTransform().SetPosition({1.0f, 2.0f, 0.9f});
  StepSeconds(0.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 2.0f, 0.02f);
}

// The gravity switch reaches the world however the body got its last setting: from the call,
// or from its field when it was enabled again.
TEST_F(PhysicsComponentsTest, GravitySwitchHoldsAcrossDisablingTheBody) {
  SceneObject* ball = nullptr;
  LoadScene([&](Scene& scene) {
    AddTiles(scene);
    ball = &scene.CreateObject("ball");
    ball->GetTransform().SetPosition({1.0f, 2.0f, 0.9f});
    ball->AddComponent<SphereCollider>().radius = 0.25f;
    ball->AddComponent<RigidBody>();
  });
  SetSteps(0.02f, 0.02f);
  RigidBody& body = *ball->GetComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetEnabled(false);
  // Writes the field alone, while the body is disabled, so the setting can only take effect when
  // the body is enabled again.
  body.useGravity = true;
  body.SetEnabled(true);  // handed to the world with gravity on
  // The previous call also passed false, but the world has since been given true. A body that
  // compared only with its last call would skip this one and fall.
  body.SetUseGravity(false);
  StepSeconds(0.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 2.0f, 1e-4f);
  body.SetUseGravity(true);
  StepSeconds(0.5f);
  // Proves the switch works both ways: the ball must drop by more than 1 in the same half second
  // that it just spent hanging still.
  EXPECT_LT(ball->GetTransform().Position().y, 1.0f);
}

// A body that did not move leaves its object alone: the collider below it is not queued for
// the next sync. Once it moves, the collider below follows it into the world.
TEST_F(PhysicsComponentsTest, ABodyAtRestMarksNothingUnderItAsMoved) {
  SceneObject* drone = nullptr;
  BoxCollider* skid = nullptr;
  LoadScene([&](Scene& scene) {
    drone = &scene.CreateObject("drone");
    drone->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    drone->AddComponent<SphereCollider>().radius = 0.25f;
    drone->AddComponent<RigidBody>().useGravity = false;
    SceneObject& child = scene.CreateObject("skid", &drone->GetTransform());
    // World height 2 - 0.5 = 1.5, so the 0.2 cube spans y from 1.4 to 1.6 and x from -0.1 to 0.1.
    child.GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    skid = &child.AddComponent<BoxCollider>();
    skid->size = Vec3(0.2f);
  });
  SetSteps(0.02f, 0.02f);
  StepFrames(3);
  EXPECT_FALSE(skid->GetTransform().NeedsPhysicsSync());
  EXPECT_TRUE(drone->GetScene().MovedTransforms().empty());

  // One step of 0.02 at speed 5 moves the drone by 0.1, and the skid's x range becomes 0 to 0.2.
  // The ray at x = 0.15 would have missed it before the move.
  drone->GetComponent<RigidBody>()->SetVelocity({5.0f, 0.0f, 0.0f});
  StepFrames(1);
  RaycastHit hit;
  // From below, just past where the skid's side was before the move.
  ASSERT_TRUE(Physics::Raycast({0.15f, 0.0f, 0.0f}, {0, 1, 0}, hit));
  EXPECT_EQ(hit.collider, skid);
  EXPECT_NEAR(hit.point.y, 1.4f, 1e-5f);
}

TEST_F(PhysicsComponentsTest, TriggerEnterReachesBothObjectsOncePerArrival) {
  SceneObject* mover = nullptr;
  TriggerLog* triggerSide = nullptr;
  TriggerLog* moverSide = nullptr;
  LoadScene([&](Scene& scene) {
    SceneObject& gallon = scene.CreateObject("gallon");
    gallon.GetTransform().SetPosition({0, 0, 0});
    auto& volume = gallon.AddComponent<SphereCollider>();
    volume.isTrigger = true;
    // With the mover's radius of 0.25, the two overlap while their centres are less than 0.75
    // apart.
    volume.radius = 0.5f;
    triggerSide = &gallon.AddComponent<TriggerLog>();
    mover = &scene.CreateObject("mover");
    mover->GetTransform().SetPosition({5, 0, 0});
    mover->AddComponent<SphereCollider>().radius = 0.25f;
    mover->AddComponent<RigidBody>().useGravity = false;
    moverSide = &mover->AddComponent<TriggerLog>();
  });
  SetSteps(0.02f, 0.02f);
  // The spots go in, still in, out, and in again. The second must not raise a new entry, and the
  // third must end the overlap so that the fourth counts, which makes two entries on each side.
  const Vec3 spots[] = {{0, 0, 0}, {0.1f, 0, 0}, {5, 0, 0}, {0, 0, 0}};
  for (const Vec3& spot : spots) {
    mover->GetTransform().SetPosition(spot);
    StepFrames(2);
  }
  EXPECT_EQ(triggerSide->entered, (std::vector<std::string>{"mover", "mover"}));
  EXPECT_EQ(moverSide->entered, (std::vector<std::string>{"gallon", "gallon"}));
}

}  // namespace
}  // namespace platform
