#include "game/opponents/attacking_opponent_state.h"

#include <gtest/gtest.h>

#include "game/opponents/opponent_test_scene.h"

namespace game::testing {
namespace {

using platform::Vec3;

// The opponent starts a chase of a player who is on foot at (2.5, 0.3, 2).
class AttackingOpponentStateTest : public OpponentTestScene {
 protected:
  void StartChase() {
    BuildScene();
    DrainJetInNextFrame(*player.jet);
    player.root->SetPosition(kPlayerSpot);
    brain->SwitchState(brain->Attacking);
  }
  AttackingOpponentState& Attacking() {
    return static_cast<AttackingOpponentState&>(*brain->Attacking);
  }

  static constexpr Vec3 kPlayerSpot{2.5f, 0.3f, 2.0f};
};

TEST_F(AttackingOpponentStateTest, ChasesThePlayersCurrentPlaceAtFlyingHeight) {
  StartChase();
  EXPECT_EQ(Attacking().TargetPos(), Vec3(2.5f, 2.0f, 2.0f));
  Vec3 expected =
      platform::math::MoveTowards(OpponentPosition(), {2.5f, 2.0f, 2.0f}, kOpponentSpeed * kStep);
  StepFrames(1);
  EXPECT_EQ(OpponentPosition(), expected);

  // The player walks on; the very next frame follows it.
  player.root->SetPosition({0.0f, 0.3f, 2.5f});
  expected =
      platform::math::MoveTowards(OpponentPosition(), {0.0f, 2.0f, 2.5f}, kOpponentSpeed * kStep);
  StepFrames(1);
  EXPECT_EQ(Attacking().TargetPos(), Vec3(0.0f, 2.0f, 2.5f));
  EXPECT_EQ(OpponentPosition(), expected);
  EXPECT_EQ(brain->CurrentState(), brain->Attacking);
}

TEST_F(AttackingOpponentStateTest, ThereIsNoDistanceLimitOnTheChase) {
  StartChase();
  player.root->SetPosition({500.0f, 0.3f, 500.0f});
  StepFrames(5);
  EXPECT_EQ(brain->CurrentState(), brain->Attacking);
}

TEST_F(AttackingOpponentStateTest, ThePlayerTakingOffEndsTheChaseWithoutAStep) {
  StartChase();
  player.jet->ActivateJet();
  const Vec3 before = OpponentPosition();
  StepFrames(1);
  EXPECT_EQ(brain->CurrentState(), brain->Moving);
  // Moving was entered and updated only from the next frame on.
  EXPECT_EQ(OpponentPosition(), before);
}

TEST_F(AttackingOpponentStateTest, AGonePlayerRecordEndsTheChase) {
  StartChase();
  ActiveScene().Destroy(player.record->GetSceneObject());
  StepFrames(1);  // the record goes at the end of this frame
  StepFrames(1);
  EXPECT_EQ(brain->CurrentState(), brain->Moving);
}

TEST_F(AttackingOpponentStateTest, RunningDryMidChaseGroundsTheOpponentBeforeTheStateLooks) {
  StartChase();
  DrainJetInNextFrame(*opponent.jet);
  EXPECT_EQ(brain->CurrentState(), brain->Grounded);
}

TEST_F(AttackingOpponentStateTest, TheStateItselfGroundsAnOpponentWhoseJetIsOff) {
  StartChase();
  DrainJetInNextFrame(*opponent.jet);  // the manager grounds it in this frame
  brain->SwitchState(brain->Attacking);
  const Vec3 before = OpponentPosition();
  brain->Attacking->UpdateState(*brain);
  EXPECT_EQ(brain->CurrentState(), brain->Grounded);
  EXPECT_EQ(OpponentPosition(), before);
}

}  // namespace
}  // namespace game::testing
