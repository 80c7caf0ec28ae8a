/*
 * Checks when an opponent stays in the Fortify state and when it leaves. The chance to stay is
 * settled at the switch into the state, while the tile under the nozzle and the player are looked
 * at in the updates that follow. So the scene is built first, then the tile and player are
 * arranged, then the brain switches to Fortify and frames are stepped.
 */
#include "game/opponents/fortifying_opponent_state.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/opponents/opponent_test_scene.h"

namespace game::testing {
namespace {

using State = GridElement::State;

class FortifyingOpponentStateTest : public OpponentTestScene {
 protected:
  void BuildWithFortifyChance(float chance) {
    BuildScene({0.5f, 2.0f, kRowPitch}, {2.5f, 2.0f, 2.0f},
               [=](OpponentStateManager& manager) { manager.fortifyPercentage = chance; });
  }
};

TEST_F(FortifyingOpponentStateTest, OnEntryTheChanceToStayIsTheFortifyPercentage) {
  struct Case {
    float chance;
    bool stays;
  };
  // A chance of 0 or 1 leaves nothing to luck: at 0 the entry itself already passes the opponent
  // on to Moving, with no frame stepped.
  const Case cases[] = {{0.0f, false}, {1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    BuildWithFortifyChance(c.chance);
    brain->SwitchState(brain->Fortify);
    EXPECT_EQ(brain->CurrentState(), c.stays ? brain->Fortify : brain->Moving);
  }
}

TEST_F(FortifyingOpponentStateTest, StaysOverItsTileUntilTheTileIsMegaFortifiedOrGone) {
  struct Case {
    std::optional<State> tile;  // none: no tile under the nozzle
    bool stays;
  };
  const Case cases[] = {{std::nullopt, false},
                        {State::Empty, true},
                        {State::Simple, true},
                        {State::Fortified, true},
                        {State::MegaFortified, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile ? static_cast<int>(*c.tile) : -1);
    // The chance of 1 rules out a refusal on entry, so only the tile's state can end the stay.
    BuildWithFortifyChance(1.0f);
    if (c.tile) {
      StandOver(kCentreTile);
      Tile(kCentreTile).currentState = *c.tile;
    }
    brain->SwitchState(brain->Fortify);
    const platform::Vec3 before = OpponentPosition();
    Play();
    StepFrames(3);
    EXPECT_EQ(brain->CurrentState() == brain->Fortify, c.stays);
    if (c.stays) {
      EXPECT_EQ(OpponentPosition(), before);
    }
  }
}

TEST_F(FortifyingOpponentStateTest, ALostTileAndANearbyPlayerOnFootSwitchTwiceInOneUpdate) {
  BuildWithFortifyChance(1.0f);
  DrainJetInNextFrame(*player.jet);
  brain->attackPlayer = true;
  StandOver(kCentreTile);
  Tile(kCentreTile).currentState = State::MegaFortified;
  brain->SwitchState(brain->Fortify);
  // The mega-fortified tile sends Fortify back to Moving, and the attack test of the same update
  // still runs, so one frame ends in Attacking.
  StepFrames(1);
  EXPECT_EQ(brain->CurrentState(), brain->Attacking);
}

TEST_F(FortifyingOpponentStateTest, ANearbyPlayerOnFootIsAttackedFromOverTheTile) {
  BuildWithFortifyChance(1.0f);
  DrainJetInNextFrame(*player.jet);
  StandOver(kCentreTile);
  brain->SwitchState(brain->Fortify);
  StepFrames(2);
  EXPECT_EQ(brain->CurrentState(), brain->Fortify);  // attacking is not allowed yet
  brain->attackPlayer = true;
  StepFrames(1);
  EXPECT_EQ(brain->CurrentState(), brain->Attacking);
}

}  // namespace
}  // namespace game::testing
