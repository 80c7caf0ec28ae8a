/*
 * Drives the match HUD through a small staged match and checks what a player would read from it:
 * clock, ranking rows, panels and gallon hint. Two plain tests check the text formatters with
 * tables of values; the rest run on a fixture with a player and two opponents. Those tests put
 * their settings in `options` before Start, use Press to begin play, write land, death or colour
 * straight into the character records, and then step time, because the HUD picks such changes up
 * only on a step.
 */
#include "game/presentation/ui_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/match/land_share.h"
#include "tests/game/game_test_scene.h"

namespace game {
namespace {

// Seconds are cut, not rounded: 59.99 must read 0:59, and rounding to the nearest second would
// give 60 and spill into the next minute. Seconds are padded to two digits, minutes are not, so
// 65.5 gives 1:05 and 600 gives 10:00.
TEST(MatchTimeText, ShowsWholeMinutesAndTwoDigitSecondsRoundedDown) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{120.0f, "2:00"}, {119.99f, "1:59"}, {65.5f, "1:05"}, {59.99f, "0:59"},
                        {0.5f, "0:00"},   {0.0f, "0:00"},    {600.0f, "10:00"}};
  for (const Case& c : cases) EXPECT_EQ(UIManager::SecondsToMinutes(c.seconds), c.text) << c.seconds;
}

TEST(LeaderboardRowText, GivesRankShareRoundedHalfToEvenAndName) {
  struct Case {
    int rank, land, tiles;
    const char* name;
    const char* text;
  };
  // Shares with a denominator of 32 are exact in binary, so 3.125, 9.375 and 15.625 are true ties
  // at two decimals and show the rounding rule: 3.12, 9.38, 15.62. Trailing zeros are dropped
  // (12.5, 100), and a board of zero tiles gives 0% instead of a division by zero.
  const Case cases[] = {
      {3, 1, 8, "Mia", "3 - 12.5% Mia"},  {2, 1, 16, "Leo", "2 - 6.25% Leo"},
      {1, 1, 32, "Ava", "1 - 3.12% Ava"},  // 3.125 to even
      {1, 3, 32, "Ava", "1 - 9.38% Ava"},  // 9.375 to even
      {1, 5, 32, "Ava", "1 - 15.62% Ava"},
      {1, 1, 3, "Zoe", "1 - 33.33% Zoe"},  {4, 0, 16, "Max", "4 - 0% Max"},
      {1, 16, 16, "Max", "1 - 100% Max"},  {2, 1, 0, "Nobody", "2 - 0% Nobody"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UIManager::LeaderboardText(c.rank, LandShare::Percent(c.land, c.tiles), c.name),
              c.text);
  }
}

// With the player this makes a cast of three, which the row counts, ranks and index lookups in the
// tests below rely on.
class UIManagerTest : public test_kit::MatchScene {
 protected:
  void SetUp() override {
    MatchScene::SetUp();
    options.opponents = {{"A", {1, 2, 0}}, {"B", {2, 2, 0}}};
  }
};

TEST_F(UIManagerTest, ShowsTheStartPanelFullTimeAndOneRowPerCharacterAtStart) {
  Start();
  EXPECT_TRUE(startPanel->GetSceneObject().ActiveSelf());
  EXPECT_FLOAT_EQ(startPanel->alpha, 1.0f);
  EXPECT_EQ(timer->text, "2:00");
  ASSERT_EQ(ui->Rows().size(), 3u);
  // Made from the leader's index down, so the parent's first child is the leader's row.
  const auto& children = ui->leaderboardParent->GetTransform().Children();
  ASSERT_EQ(children.size(), 3u);
  // Rows()[i] belongs to charactersInOrder[i], which runs from last place to first, so the rank
  // shown is the row count minus i: index 2 of 3 is rank 1. The children of the parent run the
  // other way.
  EXPECT_EQ(&children[0]->GetSceneObject(), &ui->Rows()[2]->GetSceneObject());
  EXPECT_EQ(&children[2]->GetSceneObject(), &ui->Rows()[0]->GetSceneObject());
  EXPECT_EQ(RowText(2), "1 - 0% " + level->charactersInOrder[2]->name);
  EXPECT_EQ(RowText(0), "3 - 0% " + level->charactersInOrder[0]->name);
  EXPECT_EQ(ui->Rows()[0]->color->color, level->charactersInOrder[0]->characterSettings->color);
}

TEST_F(UIManagerTest, TheFirstPressStartsPlayFadesTheStartPanelAndShowsTheMap) {
  Start();
  StepSeconds(0.5f);
  EXPECT_EQ(level->gameState, LevelManager::GameState::Start);
  EXPECT_EQ(timer->text, "2:00") << "no countdown before the press";
  Press();
  EXPECT_EQ(level->gameState, LevelManager::GameState::Play);
  EXPECT_TRUE(map->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(mapImage->ActiveSelf());
  Press();  // a second press while the panel fades starts nothing again
  // A quarter of a second has to be enough for the whole fade, since the panel must be switched
  // off by then and not just transparent.
  StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(startPanel->alpha, 0.0f);
  EXPECT_FALSE(startPanel->GetSceneObject().ActiveSelf());
  EXPECT_EQ(level->gameState, LevelManager::GameState::Play);
}

TEST_F(UIManagerTest, CountsDownEveryPhysicsStepOfPlayAndFreezesAtTheEnd) {
  Start();
  Press();
  EXPECT_EQ(timer->text, "2:00");
  // A single step already takes the time just below 120 seconds, and cutting the fraction turns
  // that into 1:59. One more second leaves slightly under 119, hence 1:58 below.
  StepFrames(1);
  EXPECT_EQ(timer->text, "1:59");
  EXPECT_FLOAT_EQ(ui->RemainingTime(), 120.0f - kStep);
  StepSeconds(1.0f);
  EXPECT_EQ(timer->text, "1:58");
  ui->WinGame();
  // Taken after the match has ended, so two more seconds of stepping must leave exactly this
  // value.
  const float left = ui->RemainingTime();
  StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(ui->RemainingTime(), left);
  EXPECT_EQ(timer->text, "1:58");
}

TEST_F(UIManagerTest, AtTimeOutTheLeaderOfTheRankingDecides) {
  struct Case {
    const char* label;
    bool playerLast;  // in the cast
    int playerLand, aLand, bLand;
    LevelManager::GameState verdict;
  };
  // On equal land the character later in the cast ranks higher. With player 5, A 5, B 0 and the
  // player first, the order from last to first is B, player, A, so A leads and the player loses;
  // with the player last it is B, A, player, and the same tie is won.
  const Case cases[] = {
      {"player leads", false, 5, 3, 4, LevelManager::GameState::Win},
      {"an opponent leads", false, 3, 5, 4, LevelManager::GameState::Lose},
      {"tie, player listed first", false, 5, 5, 0, LevelManager::GameState::Lose},
      {"tie, player listed last", true, 5, 5, 0, LevelManager::GameState::Win},
      {"nobody owns anything, player listed last", true, 0, 0, 0, LevelManager::GameState::Win},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    options.playerLast = c.playerLast;
    options.matchTime = 0.1f;
    Start();
    Press();
    player.record->conqueredLand = c.playerLand;
    opponents[0].record->conqueredLand = c.aLand;
    opponents[1].record->conqueredLand = c.bLand;
    // Twice the match time, so the clock runs out within these steps and must stop at 0:00 instead
    // of going negative.
    StepSeconds(0.2f);
    EXPECT_EQ(level->gameState, c.verdict);
    const bool won = c.verdict == LevelManager::GameState::Win;
    EXPECT_EQ(winPanel->GetSceneObject().ActiveSelf(), won);
    EXPECT_EQ(tryAgainPanel->GetSceneObject().ActiveSelf(), !won);
    // Running out of time without leading brings up the try-again panel; the lose panel belongs to
    // LoseGame.
    EXPECT_FALSE(losePanel->GetSceneObject().ActiveSelf());
    EXPECT_EQ(timer->text, "0:00");
  }
}

// A row holds the whole name, however long, and never splits a UTF-8 character: the row is not
// written into a buffer of fixed size.
TEST_F(UIManagerTest, ARowShowsTheWholeNameHoweverLong) {
  // A size of 4 gives 16 tiles, so owning 16 is 100% below.
  options.boardSize = 4;
  Start();
  Press();
  std::string name;
  for (int i = 0; i < 60; ++i) name += "Zo\xC3\xAB";  // 240 bytes of "Zoë"
  player.record->name = name;
  player.record->conqueredLand = 16;
  StepFrames(1);
  EXPECT_EQ(RowText(2), "1 - 100% " + name);
  EXPECT_EQ(UIManager::LeaderboardText(1, 100.0, name), "1 - 100% " + name);
}

TEST_F(UIManagerTest, RowsFollowTheRankingEveryStepOfPlay) {
  options.boardSize = 4;
  Start();
  Press();
  // Out of 16 tiles, 2, 1 and 4 are 12.5%, 6.25% and 25%, which puts the player in the middle row.
  player.record->conqueredLand = 2;
  opponents[0].record->conqueredLand = 1;
  opponents[1].record->conqueredLand = 4;
  StepFrames(1);
  EXPECT_EQ(RowText(2), "1 - 25% " + opponents[1].record->name);
  EXPECT_EQ(RowText(1), "2 - 12.5% Player");
  EXPECT_EQ(RowText(0), "3 - 6.25% " + opponents[0].record->name);
  for (const auto& row : ui->Rows()) {
    EXPECT_FALSE(row->isDead->ActiveSelf());
    EXPECT_EQ(row->LeaderboardImage()->color, platform::Color::White());
  }
}

// Rows rewrite their colours only when what they show changes, so a death or a new suit must
// still reach the row on the next step.
TEST_F(UIManagerTest, ARowFollowsItsCharactersDeathAndSuit) {
  options.boardSize = 4;
  Start();
  Press();
  player.record->conqueredLand = 2;
  opponents[0].record->conqueredLand = 1;
  opponents[1].record->conqueredLand = 4;
  StepFrames(1);
  // These references stay tied to the same characters only because the land counts, and with them
  // the ranking, do not change for the rest of the test.
  LeaderboardItem& last = *ui->Rows()[0];  // opponents[0], the fewest tiles
  LeaderboardItem& middle = *ui->Rows()[1];  // the player
  ASSERT_EQ(RowText(1), "2 - 12.5% Player");
  opponents[0].record->dead = true;
  StepFrames(1);
  EXPECT_TRUE(last.isDead->ActiveSelf());
  EXPECT_NE(last.LeaderboardImage()->color, platform::Color::White());
  EXPECT_EQ(last.color->color, platform::Color::Black());
  EXPECT_FALSE(middle.isDead->ActiveSelf());

  const platform::Color suit{0.1f, 0.2f, 0.3f, 1.0f};
  // Only the colour inside the existing settings object changes, so a row that merely checked
  // whether its character or settings object had been swapped would miss it.
  player.record->characterSettings->color = suit;
  StepFrames(1);
  EXPECT_EQ(middle.color->color, suit);
  EXPECT_EQ(middle.LeaderboardImage()->color, platform::Color::White());
}

TEST_F(UIManagerTest, EndPanelsFadeInOverOneSecond) {
  Start();
  Press();
  ui->WinGame();
  EXPECT_EQ(level->gameState, LevelManager::GameState::Win);
  EXPECT_TRUE(winPanel->GetSceneObject().ActiveSelf());
  EXPECT_FLOAT_EQ(winPanel->alpha, 0.0f);
  StepSeconds(0.5f);
  // The wide band around one half checks that the panel is partway through its fade without fixing
  // the exact curve or step count. The next 0.6 seconds bring the total to 1.1, past the end.
  EXPECT_GT(winPanel->alpha, 0.3f);
  EXPECT_LT(winPanel->alpha, 0.7f);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(winPanel->alpha, 1.0f);
}

TEST_F(UIManagerTest, LosingGreysTheScreenAndMovesThePlayersModelToTheDeadLayer) {
  Start();
  Press();
  ui->LoseGame();
  EXPECT_EQ(level->gameState, LevelManager::GameState::Lose);
  EXPECT_TRUE(losePanel->GetSceneObject().ActiveSelf());
  EXPECT_EQ(player.mesh->Layer(), platform::Layers::NameToLayer(UIManager::kDeadPlayerLayer));
  // The parent of the mesh must keep its own layer: the change applies to the model object and
  // does not spread upwards.
  EXPECT_NE(player.mesh->GetTransform().Parent()->GetSceneObject().Layer(),
            platform::Layers::NameToLayer(UIManager::kDeadPlayerLayer))
      << "that object only";
  StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(volume->saturation, UIManager::kDeadSaturation);
  EXPECT_FLOAT_EQ(losePanel->alpha, 1.0f);
  EXPECT_FALSE(tryAgainPanel->GetSceneObject().ActiveSelf());
}

TEST_F(UIManagerTest, LosingStillEndsTheMatchWhenTheScreenCannotBeGreyed) {
  Start();
  Press();
  // Without this setting the greying step cannot work. It must log exactly one error naming the
  // saturation, and the verdict and the lose panel must come regardless.
  volume->hasColorSaturation = false;
  ui->LoseGame();
  EXPECT_EQ(level->gameState, LevelManager::GameState::Lose);
  EXPECT_TRUE(losePanel->GetSceneObject().ActiveSelf());
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("saturation"), std::string::npos);
}

// The gallon hint goes with the end of the match, whichever panel ends it, and a hint due just
// after the end (the player ran dry, then drowned) does not come back.
TEST_F(UIManagerTest, EveryEndPanelHidesTheGallonHint) {
  struct Case {
    const char* name;
    // A pointer to member lets one loop end the match in all three ways, each on a freshly started
    // scene.
    void (UIManager::*end)();
  };
  const Case cases[] = {{"win", &UIManager::WinGame},
                        {"lose", &UIManager::LoseGame},
                        {"try again", &UIManager::TryAgain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Press();
    ui->SetGallonFill(true);
    ASSERT_TRUE(hint->ActiveSelf());
    (ui->*c.end)();
    EXPECT_FALSE(hint->ActiveSelf());
    // This asks for the hint again after the end; the frames that follow would reveal one that
    // appears late.
    ui->SetGallonFill(true);
    StepFrames(5);
    EXPECT_FALSE(hint->ActiveSelf());
  }
}

TEST_F(UIManagerTest, TheGallonHintShowsOnTheFirstLevelAndAtMostTwice) {
  struct Case {
    int level;
    std::vector<bool> calls;
    std::vector<bool> shown;  // after each call
  };
  // The limit follows the calls with false, not the showings. In the first case two such calls
  // have been made before the third request, which is refused; in the second, repeated true counts
  // for nothing and one false still leaves a showing; in the third, two false calls use up the
  // limit although the hint was never visible. On level 3 it stays hidden from the start.
  const Case cases[] = {
      {1, {true, false, true, false, true, false}, {true, false, true, false, false, false}},
      {1, {true, true, false, true}, {true, true, false, true}},
      {1, {false, false, true}, {false, false, false}},
      {3, {true, false, true}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    options.shownLevel = c.level;
    Start();
    for (size_t i = 0; i < c.calls.size(); ++i) {
      ui->SetGallonFill(c.calls[i]);
      EXPECT_EQ(hint->ActiveSelf(), c.shown[i]) << "call " << i;
    }
  }
}

}  // namespace
}  // namespace game
