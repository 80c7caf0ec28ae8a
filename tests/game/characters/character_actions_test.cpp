/*
 * Plays short matches on a small board and checks how a character's record, its tiles, its
 * animator and the match state change together. Scene options are set before the match starts;
 * after that a test places or drains characters by hand and steps frames before reading results,
 * because watering and drowning by a rival happen in the frame and not in the helper calls. A
 * death needs the jet to be off, so tests that want one run the victim dry first. The last test
 * leaves the tiles aside and follows the delayed clearing of gallons.
 */
#include "game/characters/character_actions.h"

#include <gtest/gtest.h>

#include "tests/game/game_test_scene.h"

namespace game {
namespace {

using platform::Vec3;

// A 6 x 6 board; the player hovers over tile (2, 2) = id 14, opponent A over tile (4, 4) = id 28.
class CharacterActionsTest : public test_kit::MatchScene {
 protected:
  // Ids count along x first: 2 × 6 + 2 = 14 and 4 × 6 + 4 = 28, so adding 1 to an id gives the
  // next tile toward +x.
  static constexpr int kPlayerTile = 14;
  static constexpr int kOpponentTile = 28;

  void SetUp() override {
    MatchScene::SetUp();
    options.boardSize = 6;
    // Columns lie one unit apart in x, but rows lie kRowPitch apart in z, so a row number must be
    // scaled while a column number is used as it is.
    options.player.position = Vec3(2.0f, 2.0f, 2 * kRowPitch);
    options.opponents = {{"A", {4.0f, 2.0f, 4 * kRowPitch}}};
  }

  // Starts the match and lets the take-off lift end, then presses.
  void StartPlaying() {
    Start();
    StepSeconds(0.6f);
    Press();
  }

  // A grounded opponent right under the player's nozzle.
  void GroundUnderPlayer(test_kit::Character& opponent) {
    // Running dry comes first because a character whose jet is on cannot be killed, however low it
    // is placed.
    RunDry(opponent);
    const Vec3 at = player.root->Position();
    Place(opponent, Vec3(at.x, 0.5f, at.z));
  }
};

TEST(CharacterRecord, StartsWithNoGallonsNoLandAndAlive) {
  CharacterActions record;
  EXPECT_TRUE(record.waterGallons.empty());
  EXPECT_EQ(record.conqueredLand, 0);
  EXPECT_FALSE(record.dead);
  EXPECT_FALSE(record.IsPlayer());
}

TEST_F(CharacterActionsTest, ThePlayerIsTheOneWithAMovementModel) {
  Start();
  EXPECT_TRUE(player.record->IsPlayer());
  EXPECT_FALSE(opponents[0].record->IsPlayer());
}

TEST_F(CharacterActionsTest, BeforeTheFirstPressNothingIsWateredOrAnimated) {
  Start();
  StepFrames(20);
  EXPECT_EQ(Tile(kPlayerTile).currentState, GridElement::State::Empty);
  EXPECT_FALSE(player.record->currentGridElement);
  EXPECT_FALSE(player.animator->GetBool(CharacterActions::kJetParameter));
}

TEST_F(CharacterActionsTest, AFlyingCharacterWatersTheTileUnderItsNozzleFromThePressFrameOn) {
  StartPlaying();
  GridElement& tile = Tile(kPlayerTile);
  EXPECT_EQ(tile.currentState, GridElement::State::Simple);
  EXPECT_EQ(tile.currentCharacter.Get(), player.record);
  EXPECT_EQ(player.record->currentGridElement.Get(), &tile);
  EXPECT_EQ(player.record->conqueredLand, 1);
  EXPECT_EQ(Tile(kOpponentTile).currentCharacter.Get(), opponents[0].record);
  EXPECT_TRUE(player.animator->GetBool(CharacterActions::kJetParameter));
  EXPECT_FLOAT_EQ(player.animator->GetFloat(CharacterActions::kSpeedParameter),
                  player.movement->CurrentMovement());
}

TEST_F(CharacterActionsTest, MovingOnReleasesTheOldTile) {
  StartPlaying();
  Place(player, Vec3(3.0f, 2.0f, 2 * kRowPitch));  // tile (3, 2)
  StepFrames(1);
  EXPECT_FALSE(Tile(kPlayerTile).currentCharacter);
  EXPECT_EQ(Tile(kPlayerTile + 1).currentCharacter.Get(), player.record);
  // The count goes by tiles held, not by the tile being watered: the released tile still belongs
  // to the player, so the new one makes 2.
  EXPECT_EQ(player.record->conqueredLand, 2);
}

TEST_F(CharacterActionsTest, GoingBackAndForthStepsATileOnEveryArrival) {
  StartPlaying();
  for (int pass = 0; pass < 2; ++pass) {
    Place(player, Vec3(3.0f, 2.0f, 2 * kRowPitch));
    StepFrames(1);
    Place(player, Vec3(2.0f, 2.0f, 2 * kRowPitch));
    StepFrames(1);
  }
  // Tile 14 is reached three times, once at the start and once per pass, and climbs Simple,
  // Fortified, MegaFortified. Tile 15 is reached twice and stops at Fortified. Repeated arrivals
  // strengthen a tile but add no land, so the count stays 2.
  EXPECT_EQ(Tile(kPlayerTile).currentState, GridElement::State::MegaFortified);
  EXPECT_EQ(Tile(kPlayerTile + 1).currentState, GridElement::State::Fortified);
  EXPECT_EQ(player.record->conqueredLand, 2);
}

TEST_F(CharacterActionsTest, FlyingOverTheEdgeKeepsTheLastTilesWaterer) {
  StartPlaying();
  Place(player, Vec3(-5.0f, 2.0f, 2 * kRowPitch));
  StepFrames(1);
  EXPECT_FALSE(player.record->currentGridElement);
  // Leaving the board clears the character's side of the link but not the tile's, unlike moving to
  // another tile or landing, which both release it.
  EXPECT_EQ(Tile(kPlayerTile).currentCharacter.Get(), player.record);
}

TEST_F(CharacterActionsTest, ALandingReleasesTheTileAndThenItsOutline) {
  StartPlaying();
  StepFrames(1);
  GridElement& tile = Tile(kPlayerTile);
  ASSERT_TRUE(tile.highlightEffect->Enabled());
  RunDry(player);
  StepFrames(1);
  EXPECT_FALSE(tile.currentCharacter);
  EXPECT_FALSE(player.record->currentGridElement);
  EXPECT_FALSE(player.animator->GetBool(CharacterActions::kJetParameter));
  // The outline trails the release by a step, so the tile is already free while its highlight
  // needs this further frame to go off.
  StepFrames(1);
  EXPECT_FALSE(tile.highlightEffect->Enabled()) << "off at the next physics step";
}

TEST_F(CharacterActionsTest, AGroundedOpponentUnderTheNozzleIsGoneAtTheFramesEnd) {
  options.opponents.push_back({"B", {0.0f, 2.0f, 4 * kRowPitch}});  // keeps the match going
  StartPlaying();
  test_kit::Character& a = opponents[0];
  GroundUnderPlayer(a);
  // The Ref turns false once the object is destroyed, yet Get() still reaches the record, which is
  // how the checks below can read it after the death.
  const platform::Ref<CharacterActions> record(a.record);
  a.record->conqueredLand = 3;
  StepFrames(1);
  EXPECT_FALSE(record) << "destroyed with its root";
  EXPECT_TRUE(record.Get()->dead);
  EXPECT_EQ(record.Get()->drownedBy.Get(), player.record) << "it keeps who drowned it";
  EXPECT_EQ(record.Get()->conqueredLand, 3) << "the record stays readable";
  EXPECT_EQ(a.animator->TriggerCount(CharacterActions::kFallParameter), 1);
  EXPECT_EQ(CountRoots("Death"), 1);

  // Its leaderboard row: grey background, dead mark, black swatch, share unchanged.
  StepFrames(1);
  const LeaderboardItem* row = nullptr;
  for (size_t i = 0; i < level->charactersInOrder.size(); ++i) {
    // Row i shows the character at index i of charactersInOrder, so the row is found through the
    // record's place in that list, where a drowned character still appears.
    if (level->charactersInOrder[i].Get() == a.record) row = ui->Rows()[i].Get();
  }
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->isDead->ActiveSelf());
  EXPECT_EQ(row->LeaderboardImage()->color, (platform::Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(row->color->color, platform::Color::Black());
  EXPECT_NE(row->text->text.find("8.33% "), std::string::npos) << row->text->text;  // 3 of 36

  // One frame has already passed since the death, so another 2 s takes the effect beyond its
  // lifetime.
  StepSeconds(2.0f);
  EXPECT_EQ(CountRoots("Death"), 0) << "the effect lasts 2 s";
}

TEST_F(CharacterActionsTest, AFlyingCharacterBelowCannotBeKilled) {
  StartPlaying();
  const Vec3 at = player.root->Position();
  Place(opponents[0], Vec3(at.x, 0.5f, at.z));  // low, but its jet is on
  StepFrames(2);
  EXPECT_FALSE(opponents[0].record->dead);
  EXPECT_TRUE(platform::Ref<CharacterActions>(opponents[0].record));
}

TEST_F(CharacterActionsTest, ThePlayersDeathLosesTheMatchButLeavesItsRecordAlive) {
  options.withPlayerMovement = true;
  StartPlaying();
  // Die() is ignored while the jet is on, so the tank has to be empty before the direct call
  // below.
  RunDry(player);
  player.record->Die();
  EXPECT_FALSE(player.record->drownedBy) << "a death by no rival names none";
  EXPECT_EQ(player.animator->TriggerCount(CharacterActions::kFallParameter), 1);
  EXPECT_FALSE(player.movement->Enabled());
  EXPECT_EQ(level->gameState, LevelManager::GameState::Lose);
  EXPECT_TRUE(losePanel->GetSceneObject().ActiveSelf());
  EXPECT_EQ(CountRoots("Death"), 1) << "the player's death splashes too";
  StepFrames(1);
  // The player's death ends the match instead of marking and destroying the record, so both checks
  // are the reverse of those for a drowned opponent.
  EXPECT_FALSE(player.record->dead);
  EXPECT_TRUE(platform::Ref<CharacterActions>(player.record));
  EXPECT_EQ(player.mesh->Layer(), platform::Layers::NameToLayer("DeadPlayer"));
}

TEST_F(CharacterActionsTest, DieDoesNothingWhileFlying) {
  StartPlaying();
  player.record->Die();
  opponents[0].record->Die();
  StepFrames(1);
  EXPECT_EQ(level->gameState, LevelManager::GameState::Play);
  EXPECT_FALSE(opponents[0].record->dead);
  EXPECT_EQ(player.animator->TriggerCount(CharacterActions::kFallParameter), 0);
}

TEST_F(CharacterActionsTest, SeveralKillersInOneFrameEachSpawnTheEffect) {
  StartPlaying();
  RunDry(opponents[0]);
  opponents[0].record->Die();
  // Destruction waits for the end of the frame, so the second call still finds a live character
  // and spawns its own effect. The frame after it must then remove the character without logging
  // an error.
  opponents[0].record->Die();
  EXPECT_EQ(CountRoots("Death"), 2);
  StepFrames(1);
  EXPECT_FALSE(platform::Ref<CharacterActions>(opponents[0].record));
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(CharacterActionsTest, ClearsItsGallonsHalfASecondLaterSkippingPickedUpOnes) {
  Start();
  StepSeconds(0.6f);  // the clearing started by the first take-off is over
  CharacterActions& record = *player.record;
  std::vector<platform::Ref<platform::SceneObject>> gallons;
  for (int i = 0; i < 3; ++i) {
    platform::SceneObject& gallon = ActiveScene().Spawn(*player.jet->gallonTemplate);
    gallon.GetTransform().SetPosition(Vec3(10.0f * (i + 1), 0.25f, 0.0f));
    record.AddWaterGallon(gallon.GetTransform());
    gallons.emplace_back(&gallon);
  }
  // The destroyed gallon stays in the record's list as a dead entry, which is why the size is
  // still 3 below and why clearing has to skip it.
  ActiveScene().Destroy(*gallons[1]);  // picked up meanwhile
  StepFrames(1);
  record.ClearGallons();
  // 0.4 s falls short of the half-second delay and the further 0.2 s passes it, so the two groups
  // of checks bracket the moment of clearing.
  StepSeconds(0.4f);
  EXPECT_TRUE(gallons[0] && gallons[2]) << "not at once";
  EXPECT_EQ(record.waterGallons.size(), 3u);
  StepSeconds(0.2f);
  EXPECT_FALSE(gallons[0] || gallons[2]);
  EXPECT_TRUE(record.waterGallons.empty());
  EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace game
