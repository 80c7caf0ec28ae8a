/*
 * Takes the water jet through its cycle: lifting off with a full tank, draining during play,
 * running dry, dropping three gallons and refilling from a pickup. Options have to be set before
 * Start or StartPlaying, because the scene is built from them there. RunDry empties a tank without
 * advancing any frame, so the delays of the hint and the beam's fade are counted from that call.
 * The GallonPlacement tests need no scene and call the placement function directly with bounds of
 * their own.
 */
#include "game/characters/water_jet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/characters/water_gallon.h"
#include "platform/physics/components/physics.h"
#include "platform/physics/components/sphere_collider.h"
#include "platform/scene/layers.h"
#include "tests/game/game_test_scene.h"

namespace game {
namespace {

using platform::Vec3;

class WaterJetTest : public test_kit::MatchScene {
 protected:
  // These are defaults for the tests below; each test can still change them, since nothing is
  // built until Start.
  void SetUp() override {
    MatchScene::SetUp();
    options.boardSize = 10;
    options.player.position = Vec3(5.0f, 2.0f, 5 * kRowPitch);
    options.opponents = {{"A", {2.0f, 2.0f, 4 * kRowPitch}}, {"B", {8.0f, 2.0f, 8 * kRowPitch}}};
  }

  std::vector<platform::SceneObject*> Gallons() {
    std::vector<platform::SceneObject*> gallons;
    // Only roots are searched, which is enough because gallons are spawned without a parent. The
    // result is a snapshot, so tests call this again after stepping.
    for (platform::SceneObject* root : ActiveScene().Roots()) {
      if (root->Name() == "Gallon") gallons.push_back(root);
    }
    return gallons;
  }

  // Starts the match, lets the first take-off (and the gallon clearing it starts) end, presses.
  void StartPlaying() {
    Start();
    StepSeconds(0.6f);
    Press();
  }

  // Where gallons may land: inside the walls, short of their faces.
  GridGenerator::Rect Reachable() const {
    return board->InsideWalls().Inset(WaterJet::kGallonWallMargin);
  }

  // Lets `character`'s root collider touch `gallon`.
  void Touch(test_kit::Character& character, platform::SceneObject& gallon) {
    platform::Collider* body = character.root->GetSceneObject().GetComponent<platform::Collider>();
    // The handler is called directly, so the two need not overlap and no physics step is needed.
    // The root must have a collider, which it gets only while options.colliders is on.
    gallon.GetComponentInChildren<WaterGallon>()->OnTriggerEnter(*body);
  }
};

TEST_F(WaterJetTest, TheTankDrainsByTheStepDuringPlayAndRunsDryBelowZero) {
  options.rateOfDescent = 1.0f;
  // At a rate of 1 per second, a step of 0.25 s takes exactly a quarter of the tank.
  SetSteps(0.25f, 0.25f);
  Start();
  Play();
  const float levels[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (float expected : levels) {
    StepFrames(1);
    EXPECT_FLOAT_EQ(player.jet->Quantity(), expected);
    EXPECT_FLOAT_EQ(player.jet->waterTank->LocalScale().y, expected);
    EXPECT_TRUE(player.jet->ActiveJet()) << "0 is not yet empty";
  }
  // The fifth step would bring the level to -0.25. Only then does the jet stop, and the tank's
  // scale is held at 0 instead of turning negative.
  StepFrames(1);
  EXPECT_FALSE(player.jet->ActiveJet());
  EXPECT_EQ(player.jet->waterTank->LocalScale(), Vec3(1.0f, 0.0f, 1.0f));
}

TEST_F(WaterJetTest, TheTankHoldsOutsidePlay) {
  options.rateOfDescent = 1.0f;
  Start();
  // If the tank drained here, half a second at this rate would cost it half its water.
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(player.jet->Quantity(), 1.0f) << "before the first press";
  Play();
  StepFrames(5);
  const float level = player.jet->Quantity();
  ui->TryAgain();
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(player.jet->Quantity(), level) << "after the match ended";
}

TEST_F(WaterJetTest, TakingOffLiftsTheRootToFlightHeightWithTheCapsuleOff) {
  // Starts on the ground instead of the fixture's height of 2, so that the lift has a distance to
  // cover.
  options.player.position = Vec3(5.0f, 0.0f, 5 * kRowPitch);
  Start();
  auto* capsule = player.root->GetSceneObject().GetComponent<platform::CharacterCapsule>();
  EXPECT_FALSE(capsule->Enabled()) << "the lift would fight the capsule";
  StepSeconds(0.3f);
  EXPECT_GT(player.root->Position().y, 0.0f);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(player.root->Position().y, WaterJet::kFlightHeight);
  EXPECT_TRUE(capsule->Enabled()) << "back once the lift is over";
  EXPECT_FLOAT_EQ(player.root->Position().x, 5.0f);
}

TEST_F(WaterJetTest, TheBeamHangsFromTheNozzleUntilTheTankRunsDryThenFades) {
  Start();
  WaterJet& jet = *player.jet;
  ASSERT_TRUE(jet.Instance);
  platform::SceneObject& beam = *jet.Instance;
  EXPECT_EQ(beam.GetTransform().Parent(), &jet.GetTransform());
  EXPECT_NEAR(glm::distance(beam.GetTransform().Position(), jet.FirePoint->GetTransform().Position()),
              0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(beam.GetTransform().Forward(), Vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-4f)
      << "pointing down";
  ASSERT_TRUE(jet.LaserScript && jet.LaserScript2);

  RunDry(player);
  EXPECT_TRUE(jet.LaserScript->Fading());
  EXPECT_TRUE(jet.LaserScript2->Fading());
  // The beam is destroyed later in this test, so its end is watched through a Ref, which then
  // tests false; the plain reference must not be used after that.
  const platform::Ref<platform::SceneObject> fading(&beam);
  // Copied now, because the script goes away together with the beam.
  const float fade = jet.LaserScript->fadeDuration;
  // The two steps bracket the end of the fade: 0.1 s before it the beam still exists, 0.1 s after
  // it the beam is gone.
  StepSeconds(fade - 0.1f);
  EXPECT_TRUE(fading);
  StepSeconds(0.2f);
  EXPECT_FALSE(fading) << "gone once faded";
}

// Drawing casts no rays: after each frame every beam the jet shows, the fading one of a dry
// spell too, holds where its water lands.
TEST_F(WaterJetTest, EveryBeamItShowsKeepsWhereItsWaterLands) {
  Start();
  WaterJet& jet = *player.jet;
  ASSERT_TRUE(jet.LaserScript && jet.LaserScript2);
  // Finds the expected height independently with a ray straight down that sees only the Tiles
  // layer, so characters and gallons in between cannot stop it.
  const auto tileTopBelow = [](const platform::WaterBeamEffect& effect) {
    platform::RaycastHit hit;
    EXPECT_TRUE(platform::Physics::Raycast(effect.GetTransform().Position(), Vec3(0.0f, -1.0f, 0.0f),
                                           hit, platform::Physics::kInfinity,
                                           platform::Layers::GetMask({"Tiles"})));
    return hit.point.y;
  };
  StepFrames(1);
  for (const platform::WaterBeamEffect* effect : {jet.LaserScript.Live(), jet.LaserScript2.Live()}) {
    EXPECT_NEAR(effect->landingHeight, tileTopBelow(*effect), 1e-5f);
  }

  RunDry(player);
  Place(player, Vec3(500.0f, 2.0f, 500.0f));  // far off the board: nothing below any more
  StepFrames(1);
  for (const platform::WaterBeamEffect* effect : {jet.LaserScript.Live(), jet.LaserScript2.Live()}) {
    ASSERT_TRUE(effect->Fading());
    // With nothing to hit, the water ends at the beam's full length below its origin.
    EXPECT_EQ(effect->landingHeight,
              effect->GetTransform().Position().y - platform::WaterBeamEffect::kMaxLength);
  }
}

TEST_F(WaterJetTest, RunningDrySpawnsThreeGallonsAroundTheCharacterInsideTheBoard) {
  Start();
  RunDry(player);
  const auto gallons = Gallons();
  ASSERT_EQ(gallons.size(), 3u);
  ASSERT_EQ(player.record->waterGallons.size(), 3u);
  const Vec3 at = player.record->GetTransform().Position();
  for (size_t i = 0; i < 3; ++i) {
    const Vec3 p = gallons[i]->GetTransform().Position();
    EXPECT_EQ(player.record->waterGallons[i].Get(), &gallons[i]->GetTransform());
    EXPECT_FLOAT_EQ(p.y, WaterJet::kGallonHeight);
    const float dx = p.x - at.x;
    // Sideways offsets are whole numbers from -3 to 2, so with the character at x = 5 a gallon can
    // land at 2, 3, 4, 5, 6 or 7.
    EXPECT_FLOAT_EQ(dx, std::round(dx));
    EXPECT_GE(dx, -3.0f);
    EXPECT_LE(dx, 2.0f);
    EXPECT_LE(std::abs(p.z - at.z), 6.5f);
    EXPECT_TRUE(Reachable().Contains(p.x, p.z)) << p.x << ", " << p.z;
  }
}

// The bounds reach past the right and far walls; gallons must stay where a walking character
// can touch them, wherever along the walls the tank runs dry.
TEST_F(WaterJetTest, GallonsLandOnlyInsideTheWallsWhereverTheTankRunsDry) {
  Start();
  const GridGenerator::Rect walls = board->InsideWalls();
  const float edge = 0.35f;  // a capsule's radius from the faces
  const struct {
    const char* name;
    float x, z;
  } spots[] = {{"right wall", walls.maxX - edge, 4.0f},
               {"far wall", 5.0f, walls.maxZ - edge},
               {"far right corner", walls.maxX - edge, walls.maxZ - edge},
               {"near left corner", walls.minX + edge, walls.minZ + edge},
               {"left wall", walls.minX + edge, 4.0f},
               {"near wall", 5.0f, walls.minZ + edge}};
  for (const auto& spot : spots) {
    SCOPED_TRACE(spot.name);
    // Landing places are random, so each spot is tried many times: 40 dry spells of three gallons
    // give 120 places.
    for (int dry = 0; dry < 40; ++dry) {
      // Refills the jet so that it can run dry again; RunDry on its own does not restore the
      // water.
      player.jet->ActivateJet();
      Place(player, Vec3(spot.x, 0.1f, spot.z));
      RunDry(player);
      for (const auto& gallon : player.record->waterGallons) {
        const Vec3 p = gallon->Position();
        EXPECT_TRUE(Reachable().Contains(p.x, p.z)) << p.x << ", " << p.z;
        // No frame runs in this loop, so the gallons are removed by hand and the list is emptied;
        // the next spell then checks only its own three.
        ActiveScene().Destroy(gallon->GetSceneObject());
      }
      player.record->waterGallons.clear();
    }
  }
  // A gallon that found no place is clamped to the bounds and would pass the checks above, but it
  // also logs an error. An empty log therefore shows that every place was really drawn. The
  // message, with its index, is evaluated only on failure.
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors()[0];
}

TEST(GallonPlacement, DrawsWholeXOffsetsFromMinusThreeToTwoAndZWithinSixAndAHalf) {
  // A fixed seed makes the draws repeatable, so the checks on the extremes below cannot fail by
  // chance from run to run.
  platform::Random::Shared().Seed(7);
  const Vec3 at(0.0f, 3.0f, 0.0f);
  std::set<int> offsetsX;
  float minZ = 0.0f, maxZ = 0.0f;
  for (int draw = 0; draw < 3000; ++draw) {
    // Starts as true so that the check also proves the function writes the flag.
    bool clamped = true;
    // The bounds are too wide to reject anything, so the results show the raw range of the draws.
    const Vec3 p = WaterJet::GallonPosition(at, -1e9f, 1e9f, -1e9f, 1e9f, clamped);
    ASSERT_FALSE(clamped);
    ASSERT_EQ(p.x, std::round(p.x));
    offsetsX.insert(static_cast<int>(p.x));
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
    ASSERT_EQ(p.y, WaterJet::kGallonHeight);
  }
  EXPECT_EQ(offsetsX, (std::set<int>{-3, -2, -1, 0, 1, 2}));
  EXPECT_GE(minZ, -6.5f);
  // Staying within 6.5 is not enough: the draws must also come within half a unit of each end, or
  // a range that is too narrow would pass.
  EXPECT_LT(minZ, -6.0f);
  EXPECT_LE(maxZ, 6.5f);
  EXPECT_GT(maxZ, 6.0f);
}

TEST(GallonPlacement, KeepsOnlyDrawsInsideTheBounds) {
  struct Case {
    const char* label;
    Vec3 at;
    float minX, maxX, minZ, maxZ;
  };
  const Case cases[] = {
      {"corner of a 10 x 10 board", {0, 0, 0}, 0, 10, 0, 10 * kRowPitch},
      {"narrow strip", {5, 0, 5}, 4.5f, 5.5f, 0, 10},
      {"far corner", {10, 0, 10 * kRowPitch}, 0, 10, 0, 10 * kRowPitch},
  };
  platform::Random::Shared().Seed(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (int draw = 0; draw < 500; ++draw) {
      bool clamped = true;
      const Vec3 p = WaterJet::GallonPosition(c.at, c.minX, c.maxX, c.minZ, c.maxZ, clamped);
      ASSERT_FALSE(clamped);
      ASSERT_GE(p.x, c.minX);
      ASSERT_LE(p.x, c.maxX);
      ASSERT_GE(p.z, c.minZ);
      ASSERT_LE(p.z, c.maxZ);
    }
  }
}

TEST(GallonPlacement, GivesUpAfterAThousandDrawsAndClampsTheLastOne) {
  bool clamped = false;
  // No draw can fit: x falls between 97 and 102, above 10, and z between -56.5 and -43.5, below 0.
  // Clamping the last draw therefore gives exactly (10, 0), whatever was drawn.
  const Vec3 p = WaterJet::GallonPosition(Vec3(100.0f, 0.0f, -50.0f), 0, 10, 0, 10 * kRowPitch, clamped);
  EXPECT_TRUE(clamped);
  EXPECT_EQ(p.x, 10.0f);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(p.y, WaterJet::kGallonHeight);
}

TEST_F(WaterJetTest, ACharacterFarOffTheBoardStillGetsItsGallonsWithAnError) {
  options.player.position = Vec3(100.0f, 2.0f, 100.0f);
  Start();
  RunDry(player);
  EXPECT_EQ(Gallons().size(), 3u) << "placed instead of hanging";
  // One error for each gallon, since each one uses up its own draws.
  ASSERT_EQ(log_.Errors().size(), 3u);
  EXPECT_NE(log_.Errors()[0].find("after 1000 draws"), std::string::npos) << log_.Errors()[0];
  for (platform::SceneObject* gallon : Gallons()) {
    EXPECT_EQ(gallon->GetTransform().Position(), Vec3(Reachable().maxX, 0.25f, Reachable().maxZ));
  }
}

TEST_F(WaterJetTest, ThePlayerRunningDryShowsTheHintOnTheFirstLevelOnly) {
  struct Case {
    int level;
    bool player;
    bool shown;
  };
  const Case cases[] = {{1, true, true}, {1, false, false}, {2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + (c.player ? " player" : " opponent"));
    // Must come before StartPlaying, which stores the level and rebuilds the whole scene, so each
    // case starts with a hidden hint and full tanks.
    options.shownLevel = c.level;
    StartPlaying();
    RunDry(c.player ? player : opponents[0]);
    StepSeconds(0.3f);
    EXPECT_FALSE(hint->ActiveSelf()) << "not before 0.35 s";
    StepSeconds(0.1f);
    EXPECT_EQ(hint->ActiveSelf(), c.shown);
  }
}

TEST_F(WaterJetTest, APickupRefillsTheTouchersJetRemovesTheGallonAndHidesTheHint) {
  StartPlaying();
  RunDry(player);
  RunDry(opponents[0]);
  StepSeconds(0.4f);
  ASSERT_TRUE(hint->ActiveSelf());
  ASSERT_EQ(Gallons().size(), 6u);
  platform::SceneObject& gallon = player.record->waterGallons[0]->GetSceneObject();
  const platform::Ref<platform::SceneObject> picked(&gallon);
  Touch(player, gallon);
  EXPECT_TRUE(player.jet->ActiveJet());
  EXPECT_FLOAT_EQ(player.jet->Quantity(), 1.0f);
  EXPECT_FALSE(hint->ActiveSelf()) << "hidden at once";
  // The picked gallon still exists until the next frame, so a second touch can reach it and must
  // not refill another jet.
  Touch(opponents[0], gallon);
  EXPECT_FALSE(opponents[0].jet->ActiveJet()) << "a gallon is taken once";
  StepFrames(1);
  EXPECT_FALSE(picked);
  EXPECT_EQ(Gallons().size(), 5u);
  StepSeconds(0.5f);
  // Six gallons less the one picked leaves 5; the picker's other two then go, leaving A's 3.
  EXPECT_EQ(Gallons().size(), 3u) << "the picker's leftovers go 0.5 s after take-off; A's stay";
  EXPECT_TRUE(player.record->waterGallons.empty());
  EXPECT_EQ(opponents[0].record->waterGallons.size(), 3u);
}

TEST_F(WaterJetTest, AnyCharacterMayTakeAnyGallonButOnlyCharactersCanTakeThem) {
  StartPlaying();
  RunDry(player);
  RunDry(opponents[0]);
  ASSERT_EQ(Gallons().size(), 6u);
  platform::SceneObject& stranger = ActiveScene().CreateObject("ball");
  auto& ball = stranger.AddComponent<platform::SphereCollider>();
  platform::SceneObject& playersGallon = player.record->waterGallons[0]->GetSceneObject();
  playersGallon.GetComponentInChildren<WaterGallon>()->OnTriggerEnter(ball);
  StepFrames(1);
  EXPECT_EQ(Gallons().size(), 6u) << "untagged colliders take nothing";

  // The refill goes to whoever touches the gallon, not to the one whose dry spell dropped it, so
  // the player stays dry.
  Touch(opponents[0], playersGallon);
  EXPECT_TRUE(opponents[0].jet->ActiveJet());
  EXPECT_FALSE(player.jet->ActiveJet());
  StepSeconds(0.6f);
  // Of the six, the one taken and A's own three are gone: 6 - 1 - 3 = 2.
  EXPECT_EQ(Gallons().size(), 2u) << "A's own three are cleared; the player's other two stay";
}

TEST_F(WaterJetTest, AnOpponentPickingUpAGallonIsSentBackToMoving) {
  options.opponentBrains = true;
  StartPlaying();
  RunDry(opponents[0]);
  // Gives the state machine a frame to notice the dry tank; the touch below changes its state at
  // once, without another frame.
  StepFrames(1);
  OpponentStateManager& brain = *opponents[0].brain;
  EXPECT_EQ(brain.CurrentState(), brain.Grounded);
  Touch(opponents[0], *Gallons()[0]);
  EXPECT_EQ(brain.CurrentState(), brain.Moving);
  EXPECT_TRUE(opponents[0].jet->ActiveJet());
}

TEST_F(WaterJetTest, OnTheFirstLevelTheHintIsShownAtMostTwice) {
  StartPlaying();
  for (int spell = 1; spell <= 3; ++spell) {
    SCOPED_TRACE("dry spell " + std::to_string(spell));
    RunDry(player);
    StepSeconds(0.4f);
    // 0.4 s is past the hint's delay of 0.35 s, so a hint still hidden in the third spell is being
    // withheld, not late.
    EXPECT_EQ(hint->ActiveSelf(), spell <= 2);
    Touch(player, *Gallons()[0]);
    EXPECT_FALSE(hint->ActiveSelf());
    // Outlasts the 0.5 s after which leftovers are cleared, so the first gallon found in the next
    // round belongs to the new spell.
    StepSeconds(0.6f);
  }
}

}  // namespace
}  // namespace game
