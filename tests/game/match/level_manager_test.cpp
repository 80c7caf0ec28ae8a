/*
 * Drives a match through its states and checks what LevelManager does in each: ranking characters
 * by land, declaring a win, naming opponents from a pool and setting up frame rate and camera.
 * Tests fill in the options, then call Build or Start to make the scene from them, and Play to
 * leave the Start state. Land and deaths are written directly into the character records, and the
 * manager picks them up in the next play step. Record pointers belong to the current scene, so
 * they are fetched again after every rebuild.
 */
#include "game/match/level_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "tests/game/game_test_scene.h"

namespace game {
namespace {

using test_kit::CastMember;

class LevelManagerTest : public test_kit::MatchScene {
 protected:
  // Only changes the options, so it takes effect at the next Start or Build.
  void CastOfFour() {
    options.opponents = {{"A", {1, 2, 0}}, {"B", {2, 2, 0}}, {"C", {3, 2, 0}}};
  }
  // The cast in list order: player, then the opponents.
  std::vector<CharacterActions*> Cast() {
    std::vector<CharacterActions*> cast{player.record};
    for (const auto& opponent : opponents) cast.push_back(opponent.record);
    return cast;
  }
  // The manager's own order, least land first, so the leader is at the back.
  std::vector<CharacterActions*> Ranking() {
    std::vector<CharacterActions*> order;
    for (const auto& entry : level->charactersInOrder) order.push_back(entry.Get());
    return order;
  }
  // Values follow the order of Cast(), player first. A list longer than the cast would index past
  // its end.
  void SetLands(const std::vector<int>& lands) {
    const auto cast = Cast();
    for (size_t i = 0; i < lands.size(); ++i) cast[i]->conqueredLand = lands[i];
  }
};

TEST_F(LevelManagerTest, RanksAscendingByLandKeepingCastOrderForTies) {
  struct Case {
    const char* label;
    std::vector<int> lands;       // player, A, B, C
    std::vector<size_t> ranking;  // indices into the cast, least land first
  };
  // In the first case A has 3, the player 5, and B and C share 7, so the cast indices come out as
  // 1, 0, 2, 3. In the last one the player and B tie at 4 and keep cast order, which puts B in the
  // leading place.
  const Case cases[] = {
      {"player 5, A 3, B 7, C 7", {5, 3, 7, 7}, {1, 0, 2, 3}},
      {"all tied", {0, 0, 0, 0}, {0, 1, 2, 3}},
      {"reversed", {9, 7, 5, 3}, {3, 2, 1, 0}},
      {"player tied with the leader", {4, 1, 4, 2}, {1, 3, 0, 2}},
  };
  CastOfFour();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets a new scene, so the lands must be set after this and the cast read anew.
    Start();
    SetLands(c.lands);
    Play();
    StepFrames(1);
    const auto cast = Cast();
    std::vector<CharacterActions*> expected;
    for (size_t index : c.ranking) expected.push_back(cast[index]);
    EXPECT_EQ(Ranking(), expected);
  }
}

TEST_F(LevelManagerTest, RanksOnlyDuringPlay) {
  CastOfFour();
  Start();
  const auto castOrder = Cast();
  SetLands({5, 3, 7, 7});
  // The lands already differ from cast order, so a sort running too early would show up here.
  StepFrames(5);
  EXPECT_EQ(Ranking(), castOrder) << "no re-sort before the first press";

  Play();
  StepFrames(1);
  const auto ranked = Ranking();
  ui->TryAgain();
  // A sort with these lands would move A from first to last, making any ranking after the end
  // visible.
  SetLands({0, 9, 0, 0});
  StepFrames(5);
  EXPECT_EQ(level->gameState, LevelManager::GameState::Lose);
  EXPECT_EQ(Ranking(), ranked) << "no re-sort after the match ended";
}

TEST_F(LevelManagerTest, WinsAtTheNextPlayStepOnceEveryOpponentIsDead) {
  CastOfFour();
  Start();
  Play();
  StepFrames(1);
  // Setting the flag does not end the match by itself; the state changes only when the next play
  // step looks at the opponents.
  for (const auto& opponent : opponents) opponent.record->dead = true;
  EXPECT_EQ(level->gameState, LevelManager::GameState::Play);
  StepFrames(1);
  EXPECT_EQ(level->gameState, LevelManager::GameState::Win);
  EXPECT_TRUE(winPanel->GetSceneObject().ActiveSelf());
}

// Two of the three are dead, so one survivor is enough to keep the match going over several steps.
TEST_F(LevelManagerTest, SomeOpponentsDeadIsNoWin) {
  CastOfFour();
  Start();
  Play();
  opponents[0].record->dead = true;
  opponents[1].record->dead = true;
  StepFrames(3);
  EXPECT_EQ(level->gameState, LevelManager::GameState::Play);
}

// With no opponents, "all dead" holds from the outset. The win still has to wait for Play, because
// nothing is decided in the Start state.
TEST_F(LevelManagerTest, APlayerAloneWinsAtTheFirstPlayStep) {
  options.opponents.clear();
  Start();
  StepFrames(3);
  EXPECT_EQ(level->gameState, LevelManager::GameState::Start);
  Play();
  StepFrames(1);
  EXPECT_EQ(level->gameState, LevelManager::GameState::Win);
}

// Three opponents draw their names from the pool: no name twice while the pool holds enough
// distinct names, and a smaller pool repeats as little as it can and says so once.
TEST_F(LevelManagerTest, NamesTheOpponentsWithoutRepeatsWhileThePoolHasEnoughNames) {
  struct Case {
    const char* label;
    std::vector<std::string> pool;
    size_t distinctNames;  // among the three opponents, in every match
    bool saysSo;           // the log tells that some opponents share a name
  };
  const Case cases[] = {
      {"exactly enough", {"Mia", "Leo", "Ava"}, 3, false},
      {"more than enough", {"Mia", "Leo", "Ava", "Ida", "Bo"}, 3, false},
      {"a name listed twice counts once", {"Mia", "Mia", "Leo", "Ava"}, 3, false},
      {"one short", {"Mia", "Leo"}, 2, true},
      {"a single name", {"Solo"}, 1, true},
  };
  CastOfFour();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    options.names = c.pool;
    std::set<std::string> seen;
    // The seed is set before Start because the names are drawn while the match is set up. Thirty
    // fixed seeds cover many draws and keep a failure repeatable.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      platform::Random::Shared().Seed(seed);
      // Cleared for each match, so the notice is counted per match and not over the whole loop.
      log_.Clear();
      Start();
      EXPECT_EQ(player.record->name, "Player") << "the player keeps its own name";
      std::set<std::string> names;
      for (const auto& opponent : opponents) {
        EXPECT_NE(std::find(c.pool.begin(), c.pool.end(), opponent.record->name), c.pool.end());
        names.insert(opponent.record->name);
        seen.insert(opponent.record->name);
      }
      // For a pool of two, three opponents must use both names, so one name appears twice; drawing
      // the same name three times would fail.
      EXPECT_EQ(names.size(), c.distinctNames) << "seed " << seed;
      const auto told = std::count_if(log_.Infos().begin(), log_.Infos().end(), [](const std::string& line) {
        return line.find("some share a name") != std::string::npos;
      });
      EXPECT_EQ(told, c.saysSo ? 1 : 0) << "seed " << seed;
      EXPECT_TRUE(log_.Errors().empty());
    }
    // Catches a draw that avoids repeats but favours the front of the pool, such as one that never
    // reaches the last of five names. The set removes the name listed twice.
    EXPECT_EQ(seen.size(), std::set<std::string>(c.pool.begin(), c.pool.end()).size())
        << "every name of the pool comes up in some match";
  }
}

// Names have to fit a leaderboard row: a scene's or a pool's name past 40 bytes is a load error
// that names the offender; 40 bytes (multi-byte characters counted in bytes) are fine.
TEST_F(LevelManagerTest, NamesPastFortyBytesAreALoadError) {
  const std::string forty(40, 'n');
  std::string tooLong;
  // Each of these characters takes two bytes. The finished name has 10 + 28 + 2 + 1 = 41 bytes but
  // only 27 characters, so a limit counted in characters would let it through.
  for (int i = 0; i < 14; ++i) tooLong += "\xC3\xAB";  // 28 bytes
  tooLong = "Bartholome" + tooLong + "us";                    // 40 bytes ...
  tooLong += "x";                                              // ... and one more
  struct Case {
    const char* label;
    std::string playerName;
    std::vector<std::string> pool;
    const char* error;  // empty: loads cleanly
  };
  const Case cases[] = {
      {"forty bytes each", forty, {forty, "Leo"}, ""},
      {"a pool name one byte too long", "Player", {"Mia", tooLong}, "LevelManager: 'characterNames'"},
      {"the player's name one byte too long", tooLong, {"Mia"}, "CharacterActions: the name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log_.Clear();
    options.player.name = c.playerName;
    options.names = c.pool;
    Build();
    if (std::string(c.error).empty()) {
      // The streamed message is evaluated only when the check fails, so indexing the list is no
      // problem when it is empty.
      EXPECT_TRUE(log_.Errors().empty()) << log_.Errors()[0];
      continue;
    }
    ASSERT_EQ(log_.Errors().size(), 1u);
    const std::string& error = log_.Errors()[0];
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("is 41 bytes long; names may have at most 40"), std::string::npos) << error;
    // The quoted start is 10 + 5 * 2 = 20 bytes long and ends on a whole character, so the log
    // text stays valid UTF-8.
    EXPECT_NE(error.find("'Bartholome\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB...'"), std::string::npos)
        << "the start of the name, cut between characters: " << error;
  }
}

// The error does not stop the scene from being built: opponents keep their names and the ranking
// still holds all four characters.
TEST_F(LevelManagerTest, AnEmptyNamePoolWithOpponentsIsALoadError) {
  CastOfFour();
  options.names.clear();
  Build();
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("'characterNames' pool is empty"), std::string::npos)
      << log_.Errors()[0];
  EXPECT_EQ(opponents[0].record->name, "A");  // left as the scene named them
  EXPECT_EQ(level->charactersInOrder.size(), 4u);  // the match can still be shown

  log_.Clear();
  // The pool is still empty here; only the opponents are removed, which shows that the pool
  // matters only when someone draws from it.
  options.opponents.clear();
  Build();
  EXPECT_TRUE(log_.Errors().empty()) << "no opponent needs a name";
}

TEST_F(LevelManagerTest, FirstActivationSetsTheFrameRateAndPointsTheCameraAtThePlayersRoot) {
  Start();
  EXPECT_EQ(platform::Time::TargetFrameRate(), LevelManager::kTargetFrameRate);
  // The camera follows the player's root object, not the character record that the ranking uses.
  EXPECT_EQ(camera->target.Get(), player.root);
}

}  // namespace
}  // namespace game
