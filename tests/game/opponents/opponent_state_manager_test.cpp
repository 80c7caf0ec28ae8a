/*
 * Checks the manager that owns an opponent's current state and drives it frame by frame. First
 * activation creates the four states and enters Moving; after that, SwitchState changes state at
 * once and SwitchWithDelay does so after counted steps. Only in the Play phase does the manager
 * update the state and ground an opponent whose jet is off, while gravity and animation speed are
 * kept up in the other phases too. The states exist only once BuildScene has run, so tests fetch
 * them from the brain afterwards.
 */
#include "game/opponents/opponent_state_manager.h"

#include <gtest/gtest.h>

#include "game/characters/water_gallon.h"
#include "game/opponents/moving_opponent_state.h"
#include "game/opponents/opponent_test_scene.h"
#include "platform/physics/components/box_collider.h"
#include "platform/physics/components/rigid_body.h"

namespace game::testing {
namespace {

class OpponentStateManagerTest : public OpponentTestScene {
 protected:
  MovingOpponentState& Moving() { return static_cast<MovingOpponentState&>(*brain->Moving); }
};

TEST_F(OpponentStateManagerTest, FirstActivationBuildsFourStatesAndEntersMovingAtItsOwnSpot) {
  BuildScene();
  ASSERT_NE(brain->Moving, nullptr);
  ASSERT_NE(brain->Fortify, nullptr);
  ASSERT_NE(brain->Attacking, nullptr);
  ASSERT_NE(brain->Grounded, nullptr);
  EXPECT_EQ(brain->CurrentState(), brain->Moving);
  // No tile has been recorded under the nozzle yet, so the opponent targets its own spot.
  EXPECT_TRUE(Moving().Target() == platform::Ref<platform::Transform>(opponent.root));
  EXPECT_EQ(Moving().TargetPos(), platform::Vec3(0.5f, 2.0f, kRowPitch));
}

TEST_F(OpponentStateManagerTest, AttackDistanceIsMinusOneUnlessAttackingIsAllowed) {
  struct Case {
    bool attackPlayer;
    float attackDistance;
    float expected;
  };
  // The flag decides, not the number: an allowed distance of 0 comes back as 0, while a distance
  // of 1000 is still -1 when attacking is off.
  const Case cases[] = {
      {false, 6.0f, -1.0f}, {false, 1000.0f, -1.0f}, {true, 6.0f, 6.0f}, {true, 0.0f, 0.0f}};
  // AttackDistance works from the two public fields alone, so a bare manager without a scene or
  // activation is enough here.
  OpponentStateManager manager;
  EXPECT_EQ(manager.attackDistance, 6.0f);
  for (const Case& c : cases) {
    manager.attackPlayer = c.attackPlayer;
    manager.attackDistance = c.attackDistance;
    EXPECT_EQ(manager.AttackDistance(), c.expected) << c.attackPlayer << " " << c.attackDistance;
  }
}

// A play frame that finds the jet off grounds the opponent from every state but Grounded.
class GroundingTest : public OpponentStateManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(GroundingTest, APlayFrameWithTheJetOffSwitchesToGrounded) {
  BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
             [](OpponentStateManager& manager) { manager.fortifyPercentage = 1.0f; });
  // The parameter is an index into this array, since the state pointers do not exist yet when the
  // suite is instantiated.
  OpponentBaseState* states[] = {brain->Moving, brain->Fortify, brain->Attacking};
  brain->SwitchState(states[GetParam()]);
  // Makes sure the test really starts from the intended state; with a fortify chance below 1,
  // Fortify could have passed on to Moving already.
  ASSERT_EQ(brain->CurrentState(), states[GetParam()]);
  DrainJetInNextFrame(*opponent.jet);
  EXPECT_EQ(brain->CurrentState(), brain->Grounded);
}

INSTANTIATE_TEST_SUITE_P(FromMovingFortifyAttacking, GroundingTest, ::testing::Values(0, 1, 2));

TEST_F(OpponentStateManagerTest, OutsidePlayTheStateIsFrozenAndNotGrounded) {
  BuildScene();
  DrainJetInNextFrame(*opponent.jet);
  ASSERT_EQ(brain->CurrentState(), brain->Grounded);
  // The pause must come before the switch to Moving, or the next frame would ground the opponent
  // again, its jet still being off.
  Pause();
  StandOver(kCentreTile);
  SetAllNeighbors(kCentreTile, 0);
  brain->SwitchState(brain->Moving);  // heads for tile 0 with the jet off
  const platform::Vec3 before = OpponentPosition();
  StepFrames(10);
  EXPECT_EQ(brain->CurrentState(), brain->Moving);
  EXPECT_EQ(OpponentPosition(), before);
  Play();
  // The first frame back in Play makes up for the skipped check and grounds the opponent before it
  // heads for tile 0.
  StepFrames(1);
  EXPECT_EQ(brain->CurrentState(), brain->Grounded);
}

TEST_F(OpponentStateManagerTest, TheManagerNeverLeavesGroundedByItselfButAGallonPickupDoes) {
  BuildScene();
  DrainJetInNextFrame(*opponent.jet);
  ASSERT_EQ(brain->CurrentState(), brain->Grounded);
  ASSERT_EQ(opponent.record->waterGallons.size(), 3u);

  // The jet coming back on by itself changes nothing here.
  opponent.jet->ActivateJet();
  StepFrames(5);
  EXPECT_EQ(brain->CurrentState(), brain->Grounded);

  // The jet was switched on above, so it is drained again to show that the pickup itself turns it
  // back on.
  DrainJetInNextFrame(*opponent.jet);
  auto& body = opponent.root->GetSceneObject().AddComponent<platform::BoxCollider>();
  // The pickup is called directly with this collider, without a physics step, so the object needs
  // the tag set by hand.
  opponent.root->GetSceneObject().SetTag("Opponent");
  platform::Transform& gallon = *opponent.record->waterGallons.front();
  auto& pickup = gallon.Child(0)->GetSceneObject().AddComponent<WaterGallon>();
  pickup.OnTriggerEnter(body);
  EXPECT_TRUE(opponent.jet->ActiveJet());
  // Unlike ActivateJet alone, the pickup both starts the jet and takes the opponent out of
  // Grounded, within the call and without a frame.
  EXPECT_EQ(brain->CurrentState(), brain->Moving);
}

TEST_F(OpponentStateManagerTest, SwitchingToTheCurrentStateEntersItAgain) {
  BuildScene();
  StandOver(kCentreTile);
  SetAllNeighbors(kCentreTile, 0);
  brain->SwitchState(brain->Moving);
  EXPECT_TRUE(Moving().Target() == platform::Ref<platform::Transform>(&Tile(0).GetTransform()));
  // New neighbours do not touch a target already chosen. Only the second entry draws again, so a
  // switch that ignored the current state would leave tile 0 in place.
  SetAllNeighbors(kCentreTile, 8);
  brain->SwitchState(brain->Moving);
  EXPECT_TRUE(Moving().Target() == platform::Ref<platform::Transform>(&Tile(8).GetTransform()));
}

TEST_F(OpponentStateManagerTest, SwitchingToNoStateIsAnError) {
  BuildScene();
  EXPECT_THROW(brain->SwitchState(nullptr), std::invalid_argument);
  // The null state is refused before anything changes, so the opponent carries on in the state it
  // had.
  EXPECT_EQ(brain->CurrentState(), brain->Moving);
}

TEST_F(OpponentStateManagerTest, SwitchWithDelayOfZeroOrLessSwitchesBeforeReturning) {
  BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
             [](OpponentStateManager& manager) { manager.fortifyPercentage = 1.0f; });
  brain->SwitchWithDelay(brain->Fortify, 0.0f);
  EXPECT_EQ(brain->CurrentState(), brain->Fortify);
  // A negative delay counts as none, like 0; no frame is stepped between either call and its
  // check.
  brain->SwitchWithDelay(brain->Attacking, -1.0f);
  EXPECT_EQ(brain->CurrentState(), brain->Attacking);
}

TEST_F(OpponentStateManagerTest, SwitchWithDelaySwitchesAfterTheStepsThatReachTheDelay) {
  BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
             [](OpponentStateManager& manager) { manager.fortifyPercentage = 1.0f; });
  // 0.05 s at 0.02 s steps: 0.02 and 0.04 fall short, the third step reaches 0.06.
  brain->SwitchWithDelay(brain->Fortify, 0.05f);
  StepFrames(2);
  EXPECT_EQ(brain->CurrentState(), brain->Moving);
  StepFrames(1);
  EXPECT_EQ(brain->CurrentState(), brain->Fortify);
}

TEST_F(OpponentStateManagerTest, DelayedSwitchesRunSideBySideEachOnItsOwnCount) {
  BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
             [](OpponentStateManager& manager) { manager.fortifyPercentage = 1.0f; });
  brain->SwitchWithDelay(brain->Fortify, 0.05f);
  // The later request does not cancel the earlier one. The first step of 0.02 s reaches 0.01, so
  // Attacking comes first; the third brings the other count to 0.06, past 0.05, and Fortify
  // replaces it.
  brain->SwitchWithDelay(brain->Attacking, 0.01f);
  StepFrames(1);
  EXPECT_EQ(brain->CurrentState(), brain->Attacking);
  StepFrames(2);
  EXPECT_EQ(brain->CurrentState(), brain->Fortify);
}

TEST_F(OpponentStateManagerTest, GravityAndTheRigidBodyFollowTheJetInEveryPhase) {
  platform::RigidBody* body = nullptr;
  BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f}, [&](OpponentStateManager& manager) {
    // The body is added through the setup callback so that it is there when the brain is
    // activated; the pointer outlives the callback for the checks below.
    body = &manager.GetSceneObject().AddComponent<platform::RigidBody>();
  });
  EXPECT_EQ(brain->GravityValue(), 0.0f);
  EXPECT_FALSE(body->UseGravity());

  DrainJetInNextFrame(*opponent.jet);
  // Pausing shows that gravity follows the jet outside Play as well, where the state itself stands
  // still.
  Pause();
  StepFrames(1);
  EXPECT_EQ(brain->GravityValue(), OpponentStateManager::kGroundedGravity);
  EXPECT_TRUE(body->UseGravity());

  opponent.jet->ActivateJet();
  StepFrames(1);
  EXPECT_EQ(brain->GravityValue(), 0.0f);
  EXPECT_FALSE(body->UseGravity());
}

TEST_F(OpponentStateManagerTest, TheAnimationSpeedIsOneInEveryPhaseAlsoStandingStill) {
  BuildScene();
  platform::AnimationController& animator = *opponent.record->animator;
  for (LevelManager::GameState phase :
       {LevelManager::GameState::Start, LevelManager::GameState::Play,
        LevelManager::GameState::Win}) {
    level->gameState = phase;
    // Clearing the value before each frame proves that this frame wrote the 1, and that it was not
    // left over from the phase before.
    animator.SetFloat("speed", 0.0f);
    StepFrames(1);
    EXPECT_EQ(animator.GetFloat("speed"), 1.0f) << static_cast<int>(phase);
  }
}

TEST_F(OpponentStateManagerTest, AnUnsetCharacterOrJetFailsFirstActivationAndLeavesTheBrainIdle) {
  BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
             [](OpponentStateManager& manager) { manager.jet = nullptr; });
  // The failed activation shows up as a logged error and not as an exception in the test, and no
  // state has been entered, so CurrentState stays null.
  EXPECT_TRUE(LoggedError("needs its character and jet set"));
  EXPECT_EQ(brain->CurrentState(), nullptr);
  Play();
  StepFrames(3);  // ticks of an idle brain do nothing
  EXPECT_EQ(brain->CurrentState(), nullptr);
}

}  // namespace
}  // namespace game::testing
