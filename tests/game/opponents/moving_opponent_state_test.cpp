/*
 * Checks the Moving state from the choice of a target to the switch that ends the flight. The
 * target is chosen on entry, so a tile and its neighbours count only if they are set before the
 * switch to Moving. Updates then fly and turn the opponent toward that point, hand over to Fortify
 * on arrival and to Attacking when a player on foot is near enough. Several of these switches can
 * happen within one update, so a fortify chance of 0 or 1 is set where the draw would otherwise
 * decide the result.
 */
#include "game/opponents/moving_opponent_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/opponents/opponent_test_scene.h"

namespace game::testing {
namespace {

using platform::Vec3;

class MovingOpponentStateTest : public OpponentTestScene {
 protected:
  MovingOpponentState& Moving() { return static_cast<MovingOpponentState&>(*brain->Moving); }
  // Compares which transform is targeted, not where it lies, so two transforms at the same place
  // still differ. The const_cast only serves to build the Ref; nothing is written through it.
  bool Targets(const platform::Transform& transform) {
    return Moving().Target() ==
           platform::Ref<platform::Transform>(const_cast<platform::Transform*>(&transform));
  }
  void PutPlayerAt(const Vec3& position) { player.root->SetPosition(position); }
};

TEST_F(MovingOpponentStateTest, EntryChoosesANeighbourOnTheBoardOrElseTheOpponentsOwnSpot) {
  struct Case {
    const char* name;
    bool tileUnderNozzle;
    int neighbour;
    std::optional<Vec3> moveNeighbourBy;  // moves the neighbour tile before the entry
    bool expectTile;
  };
  // The board has ids 0 to 8, so -1 and 9 are the nearest ids off either end. In the cases that
  // expect no tile, the opponent must fall back to its own root.
  const Case cases[] = {
      {"no tile under the nozzle", false, 0, std::nullopt, false},
      {"neighbour on the board", true, 0, std::nullopt, true},
      {"last id on the board", true, 8, std::nullopt, true},
      {"negative id", true, -1, std::nullopt, false},
      {"id one past the board", true, 9, std::nullopt, false},
      {"neighbour just over 30 units away", true, 0, Vec3(30.5f, 0.0f, 0.0f), false},
      {"neighbour within 30 units", true, 0, Vec3(29.0f, 0.0f, 0.0f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildScene();
    if (c.tileUnderNozzle) {
      StandOver(kCentreTile);
      // With the same id for every neighbour, the draw has one possible result.
      SetAllNeighbors(kCentreTile, c.neighbour);
    }
    if (c.moveNeighbourBy) {
      platform::Transform& far = Tile(c.neighbour).GetTransform();
      // The offset is taken from the opponent's own x and z, so 30.5 and 29 are the horizontal
      // distances between the opponent and the tile.
      far.SetPosition(Vec3(OpponentPosition().x, 0.0f, OpponentPosition().z) + *c.moveNeighbourBy);
    }
    brain->SwitchState(brain->Moving);
    // Only the chosen branch is evaluated, so Tile is not asked for the ids -1 and 9.
    const platform::Transform& expected =
        c.expectTile ? Tile(c.neighbour).GetTransform() : *opponent.root;
    EXPECT_TRUE(Targets(expected));
    // The target takes x and z from the transform but its height is 2, whatever the height of the
    // tile or root.
    EXPECT_EQ(Moving().TargetPos(), Vec3(expected.Position().x, 2.0f, expected.Position().z));
  }
}

TEST_F(MovingOpponentStateTest, FliesAtItsSpeedWithoutOvershootingThenFortifiesOnArrival) {
  BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
             [](OpponentStateManager& manager) { manager.fortifyPercentage = 1.0f; });
  StandOver(kCentreTile);
  SetAllNeighbors(kCentreTile, 0);  // tile 0 lies at the origin
  brain->SwitchState(brain->Moving);
  const Vec3 target(0.0f, 2.0f, 0.0f);
  const float stepLength = kOpponentSpeed * kStep;
  Play();

  float distance = glm::distance(OpponentPosition(), target);
  int frames = 0;
  // The cap of 100 frames ends the loop if the opponent never arrives; the state check after the
  // loop then fails.
  while (brain->CurrentState() == brain->Moving && frames < 100) {
    StepFrames(1);
    ++frames;
    const float now = glm::distance(OpponentPosition(), target);
    // A frame covers a full step or, when less than that is left, just the rest, so the opponent
    // lands on the point and does not fly past it.
    EXPECT_NEAR(distance - now, std::min(stepLength, distance), 1e-4f) << "frame " << frames;
    // Fortify takes over on the first frame that ends within the arrival distance.
    EXPECT_EQ(brain->CurrentState() == brain->Fortify, now < MovingOpponentState::kArrivalDistance);
    distance = now;
  }
  EXPECT_EQ(brain->CurrentState(), brain->Fortify);
  // Arrival is tested after the move, so the count is the number of steps needed to come within
  // the arrival distance, rounded up. For illustration, 1.0 to fly with an arrival distance of 0.1
  // and steps of 0.04 gives 0.9 / 0.04 = 22.5, so 23 frames.
  EXPECT_EQ(frames, static_cast<int>(std::ceil((glm::distance(Vec3(0.5f, 2.0f, kRowPitch), target) -
                                                MovingOpponentState::kArrivalDistance) /
                                               stepLength)));
}

TEST_F(MovingOpponentStateTest,
       AnOpponentWithoutATileRisesToFlyingHeightOnTheSpotAndPassesThroughFortify) {
  BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
             [](OpponentStateManager& manager) { manager.fortifyPercentage = 1.0f; });
  opponent.root->SetPosition({1.0f, 0.25f, 1.0f});
  brain->SwitchState(brain->Moving);
  EXPECT_EQ(Moving().TargetPos(), Vec3(1.0f, 2.0f, 1.0f));
  Play();
  // The loop must stop on the very frame that enters Fortify: with no tile under the nozzle,
  // further updates would make Fortify leave again.
  for (int frame = 0; frame < 40 && brain->CurrentState() == brain->Moving; ++frame) StepFrames(1);
  EXPECT_EQ(brain->CurrentState(), brain->Fortify);
  const Vec3 position = OpponentPosition();
  // Start and target share x and z, so the climb from 0.25 toward 2 must leave both exactly
  // unchanged.
  EXPECT_EQ(position.x, 1.0f);
  EXPECT_EQ(position.z, 1.0f);
  EXPECT_LT(2.0f - position.y, MovingOpponentState::kArrivalDistance);
}

TEST_F(MovingOpponentStateTest,
       ArrivalFortifyRefusalAndAttackFollowInOneUpdateAndTheLastSwitchWins) {
  BuildScene({0.5f, 2.0f, kRowPitch}, {1.5f, 2.0f, 1.5f},
             [](OpponentStateManager& manager) { manager.fortifyPercentage = 0.0f; });
  DrainJetInNextFrame(*player.jet);
  brain->attackPlayer = true;
  brain->SwitchState(brain->Moving);  // no tile yet: the opponent's own point, reached at once
  // The tile comes under the nozzle only after the first entry, so that entry keeps the opponent's
  // own point and the second one is the first to see a neighbour.
  StandOver(kCentreTile);
  SetAllNeighbors(kCentreTile, 0);

  StepFrames(1);
  // Moving arrived, Fortify drew above 0 and re-entered Moving (which drew tile 0), and the
  // attack test of the same update sent it on to Attacking.
  EXPECT_EQ(brain->CurrentState(), brain->Attacking);
  // Tile 0 as Moving's target proves the detour through Fortify: only a second entry could have
  // replaced the opponent's own point.
  EXPECT_TRUE(Targets(Tile(0).GetTransform()));
}

TEST_F(MovingOpponentStateTest, WithAttackPlayerOffNoDistanceEverLeadsToAttacking) {
  // With attacking off, AttackDistance() gives -1 whatever attackDistance holds, and no distance
  // is less than that. The player stands as near as possible to make the test strict.
  for (float attackDistance : {6.0f, 1000.0f}) {
    SCOPED_TRACE(attackDistance);
    BuildScene({0.5f, 2.0f, kRowPitch}, {0.5f, 2.0f, kRowPitch}, [=](OpponentStateManager& manager) {
      manager.attackPlayer = false;
      manager.attackDistance = attackDistance;
    });
    DrainJetInNextFrame(*player.jet);  // the player is on foot, right under the opponent
    StandOver(kCentreTile);
    SetAllNeighbors(kCentreTile, 3);
    brain->SwitchState(brain->Moving);
    for (int frame = 0; frame < 120; ++frame) {
      StepFrames(1);
      ASSERT_NE(brain->CurrentState(), brain->Attacking) << "frame " << frame;
    }
  }
}

TEST_F(MovingOpponentStateTest, APlayerOnFootCloserThanTheAttackDistanceIsAttacked) {
  struct Case {
    float playerDistance;
    bool attacks;
  };
  // The limit itself does not count as near. The opponent is at x = 0.5, so the player goes to
  // 6.5, and both are exact in float: the distance is exactly 6, not slightly less.
  const Case cases[] = {{2.0f, true}, {5.9f, true}, {6.0f, false}, {8.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerDistance);
    BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
               [](OpponentStateManager& manager) { manager.fortifyPercentage = 1.0f; });
    DrainJetInNextFrame(*player.jet);
    brain->attackPlayer = true;
    brain->SwitchState(brain->Moving);  // its own point: it does not move in the next update
    // The player is placed after the frame that drained its jet, and at the opponent's own height,
    // so the distance is the x offset alone.
    PutPlayerAt(OpponentPosition() + Vec3(c.playerDistance, 0.0f, 0.0f));
    StepFrames(1);
    EXPECT_EQ(brain->CurrentState() == brain->Attacking, c.attacks);
  }
}

TEST_F(MovingOpponentStateTest, AFlyingPlayerIsNeverAttacked) {
  // Both start at the same point with attacking allowed, so the player's running jet is the one
  // thing that holds the attack back.
  BuildScene({0.5f, 2.0f, kRowPitch}, {0.5f, 2.0f, kRowPitch}, [](OpponentStateManager& manager) {
    manager.attackPlayer = true;
    manager.fortifyPercentage = 1.0f;
  });
  Play();
  for (int frame = 0; frame < 30; ++frame) {
    StepFrames(1);
    ASSERT_NE(brain->CurrentState(), brain->Attacking) << "frame " << frame;
  }
}

TEST_F(MovingOpponentStateTest, TheModelKeepsOnlyItsHeading) {
  struct Case {
    const char* name;
    Vec3 rootDegrees;  // the opponent's root turned (and tilted) under the model
    bool headingSettles;  // the easing works in the model's own space, so a tilted root slows it
  };
  const Case cases[] = {
      {"unturned root", Vec3(0.0f), true},
      {"root turned", Vec3(0.0f, 30.0f, 0.0f), true},
      {"root tilted and turned", Vec3(10.0f, -50.0f, 5.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildScene();
    // Starting below flying height makes the way to the target point upward, so a turn that kept
    // the pitch would show up in euler.x.
    opponent.root->SetPosition({0.5f, 0.5f, kRowPitch});
    opponent.root->SetEulerAngles(c.rootDegrees);
    StandOver(kCentreTile);
    SetAllNeighbors(kCentreTile, 2);  // tile 2 at (2, 0, 0): ahead to the right and above
    brain->SwitchState(brain->Moving);
    platform::Transform& model = opponent.record->GetTransform();
    model.SetLocalEulerAngles({25.0f, 10.0f, 15.0f});
    Play();
    for (int frame = 0; frame < 5; ++frame) {
      StepFrames(1);
      const Vec3 euler = model.EulerAngles();
      EXPECT_NEAR(euler.x, 0.0f, 1e-3f) << "frame " << frame;
      // A roll just below zero may be read as nearly 360, so it is wrapped to the range around
      // zero first: 359.9999 + 180 leaves 179.9999 after fmod, and minus 180 gives -0.0001.
      EXPECT_NEAR(std::fmod(euler.z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f) << "frame " << frame;
    }
    if (!c.headingSettles) continue;
    // Turned toward +x and -z from (0.5, kRowPitch): a heading between 90 and 180 degrees.
    EXPECT_GT(model.EulerAngles().y, 90.0f);
    EXPECT_LT(model.EulerAngles().y, 180.0f);
  }
}

TEST_F(MovingOpponentStateTest, AModelAlreadyOnItsTargetPointKeepsItsRotation) {
  BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
             [](OpponentStateManager& manager) { manager.fortifyPercentage = 1.0f; });
  brain->SwitchState(brain->Moving);  // no tile: the target is the opponent's own point
  platform::Transform& model = opponent.record->GetTransform();
  model.SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
  // A way of zero length has no direction to look in, so the rotation must come through the frame
  // exactly as it was, without even a rounding change.
  const platform::Quat before = model.LocalRotation();
  Play();
  StepFrames(1);
  EXPECT_EQ(brain->CurrentState(), brain->Fortify);
  EXPECT_EQ(model.LocalRotation(), before);
}

}  // namespace
}  // namespace game::testing
