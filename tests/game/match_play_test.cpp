// Whole matches played headless through the real frame loop: one press, then a few hundred
// frames of flying, watering, landing and refilling, checked frame by frame against the rules of
// land counting and the leaderboard, until the match ends in one panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "game/presentation/ui_manager.h"
#include "tests/game/game_test_scene.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;
using Phase = LevelManager::GameState;

// How the player plays its match.
enum class Plan {
  Hover,  // stays over its start tile
  Tour,   // flies a serpentine over the whole board
  Hunt,   // flies over the nearest grounded opponent
};

enum class Verdict { Win, TryAgain };

struct MatchCase {
  const char* label;
  Plan plan;
  float matchTime;      // seconds
  float opponentDrain;  // tank fraction per second
  Verdict verdict;
  bool timesOut;  // the verdict comes from the timer (else from the last opponent's death)
};

// A 6 x 6 board, the player in one corner and three opponents with running brains that fortify
// half of the tiles they reach and never attack.
class MatchPlayTest : public test_kit::MatchScene {
 protected:
  static constexpr int kBoardSize = 6;
  static constexpr int kSafetyFrames = 800;
  // The serpentine of the Tour plan: row after row, inside the walls.
  static constexpr float kTourLeft = 0.35f;
  static constexpr float kTourRight = 4.8f;
  static constexpr float kTourRows[] = {0.35f, 1.2f, 2.05f, 2.9f, 3.75f, 4.3f};

  struct Snapshot {
    std::vector<const CharacterActions*> ranking;  // ascending by land, stable over the cast
    std::vector<int32_t> land;                      // by ranking position
    std::vector<bool> dead;                         // by ranking position
  };

  void SetUp() override {
    MatchScene::SetUp();
    options.boardSize = kBoardSize;
    options.opponentBrains = true;
    options.withPlayerMovement = true;
    options.timeToChangeState = 0.25f;
    options.player.position = Vec3(0.5f, 2.0f, kRowPitch);
    options.opponents = {{"A", {3.5f, 2.0f, kRowPitch}, {0.9f, 0.1f, 0.1f, 1.0f}},
                         {"B", {1.0f, 2.0f, 4 * kRowPitch}, {0.1f, 0.8f, 0.1f, 1.0f}},
                         {"C", {4.0f, 2.0f, 4 * kRowPitch}, {0.8f, 0.8f, 0.1f, 1.0f}}};
    options.names = {"Mia", "Leo", "Ava"};
  }

  void StartMatch(const MatchCase& c) {
    options.matchTime = c.matchTime;
    Build();
    // A grounded player has to stay below a hovering rival's nozzle for the rival's ray to find it,
    // and a flying one should keep its height: a short capsule and no downward push.
    auto* capsule = player.root->GetSceneObject().GetComponent<platform::CharacterCapsule>();
    capsule->height = 1.0f;
    capsule->radius = 0.3f;
    capsule->RefreshShape();
    player.movement->m_AntiBumpFactor = 0.0f;
    for (test_kit::Character& opponent : opponents) {
      opponent.brain->fortifyPercentage = 0.5f;
      opponent.jet->rateOfDescent = c.opponentDrain;
    }
    StepFrames(1);
    StepSeconds(0.6f);  // the take-off lifts are over
    Press();
  }

  // Plays frame by frame until the match leaves Play, checking the bookkeeping after every frame.
  void PlayOut(Plan plan) {
    std::vector<const CharacterActions*> simpleOwners(static_cast<size_t>(TileCount()), nullptr);
    Snapshot before = Take();
    for (int frame = 0; frame < kSafetyFrames && level->gameState == Phase::Play; ++frame) {
      Steer(plan);
      StepFrames(1);
      ASSERT_EQ(Loop().PhysicsStepsLastFrame(), 1);
      ExpectLandAddsUp();
      // The ranking and the rows are rebuilt in the physics step, before this frame's watering.
      ExpectRowsShow(before);
      CountRetakes(simpleOwners);
      before = Take();
      framesPlayed_ = frame + 1;
    }
  }

  int TileCount() const { return board->NumberOfHexagons(); }

  int TilesNaming(const CharacterActions* record) {
    int count = 0;
    for (int id = 0; id < TileCount(); ++id) {
      count += Tile(id).layers.Owner(static_cast<size_t>(GridElement::State::Simple)).Get() == record;
    }
    return count;
  }

  // Every character's land is the tiles whose Simple layer names it, dead or alive, so the
  // shares never add up to more than the whole board.
  void ExpectLandAddsUp() {
    int total = 0;
    for (const auto& character : level->characters) {
      const CharacterActions* record = character.Get();
      ASSERT_EQ(record->conqueredLand, TilesNaming(record))
          << record->name << (record->dead ? " (dead)" : "") << " at " << Where();
      total += record->conqueredLand;
    }
    ASSERT_LE(total, TileCount()) << Where();
  }

  Snapshot Take() const {
    Snapshot snapshot;
    for (const auto& character : level->characters) snapshot.ranking.push_back(character.Get());
    std::stable_sort(snapshot.ranking.begin(), snapshot.ranking.end(),
                     [](const CharacterActions* a, const CharacterActions* b) {
                       return a->conqueredLand < b->conqueredLand;
                     });
    for (const CharacterActions* record : snapshot.ranking) {
      snapshot.land.push_back(record->conqueredLand);
      snapshot.dead.push_back(record->dead);
    }
    return snapshot;
  }

  // Each row reads "rank - share% name" for the character ranked there, share in percent of the
  // board to two decimals, and is greyed and marked while that character is dead.
  void ExpectRowsShow(const Snapshot& snapshot) {
    const size_t rows = snapshot.ranking.size();
    ASSERT_EQ(ui->Rows().size(), rows);
    for (size_t i = 0; i < rows; ++i) {
      const std::string text = RowText(i);
      int rank = 0;
      double share = -1.0;
      int nameAt = 0;
      ASSERT_EQ(std::sscanf(text.c_str(), "%d - %lf%% %n", &rank, &share, &nameAt), 2) << text;
      const CharacterActions& character = *snapshot.ranking[i];
      EXPECT_EQ(rank, static_cast<int>(rows - i)) << text;
      EXPECT_EQ(text.substr(static_cast<size_t>(nameAt)), character.name) << Where();
      EXPECT_NEAR(share, 100.0 * snapshot.land[i] / TileCount(), 0.0051) << text;
      const LeaderboardItem& row = *ui->Rows()[i];
      EXPECT_EQ(row.isDead->ActiveSelf(), snapshot.dead[i]) << text;
      EXPECT_EQ(row.color->color,
                snapshot.dead[i] ? platform::Color::Black() : character.characterSettings->color);
    }
  }

  // A retake: a tile's Simple layer passes from one character to another.
  void CountRetakes(std::vector<const CharacterActions*>& simpleOwners) {
    for (int id = 0; id < TileCount(); ++id) {
      const CharacterActions* owner =
          Tile(id).layers.Owner(static_cast<size_t>(GridElement::State::Simple)).Get();
      const CharacterActions*& known = simpleOwners[static_cast<size_t>(id)];
      if (known && owner != known) ++retakes_;
      known = owner;
    }
  }

  void Steer(Plan plan) {
    switch (plan) {
      case Plan::Hover:
        player.movement->SetInput(Vec2(0.0f));
        break;
      case Plan::Tour:
        SteerToward(TourPoint());
        break;
      case Plan::Hunt:
        SteerToward(PreyPosition());
        break;
    }
  }

  // The root is never turned, so the input's x and y are world x and z. Full stick farther than a
  // unit away, proportionally less closer in, so the player settles instead of overshooting.
  void SteerToward(const Vec3& point) {
    const Vec3 at = player.root->Position();
    const Vec2 offset(point.x - at.x, point.z - at.z);
    const float distance = glm::length(offset);
    player.movement->SetInput(distance < 0.05f ? Vec2(0.0f) : offset / std::max(distance, 1.0f));
  }

  // The serpentine: along a row, over to the next one, back along it.
  Vec3 TourPoint() {
    const size_t count = 2 * std::size(kTourRows);
    auto waypoint = [](size_t index) {
      const size_t row = index / 2;
      const bool leftToRight = row % 2 == 0;
      const bool rowStart = index % 2 == 0;
      return Vec3(leftToRight == rowStart ? kTourLeft : kTourRight, 2.0f, kTourRows[row]);
    };
    const Vec3 at = player.root->Position();
    Vec3 point = waypoint(tourStop_);
    if (tourStop_ + 1 < count && glm::distance(Vec2(at.x, at.z), Vec2(point.x, point.z)) < 0.2f) {
      point = waypoint(++tourStop_);
    }
    return point;
  }

  // The nearest live opponent on foot, or the board's middle while every opponent flies.
  Vec3 PreyPosition() {
    const Vec3 at = player.root->Position();
    Vec3 prey(2.5f, 2.0f, 2.2f);
    float nearest = 1e9f;
    for (test_kit::Character& opponent : opponents) {
      if (!platform::Ref<CharacterActions>(opponent.record) || opponent.jet->ActiveJet()) continue;
      const Vec3 position = opponent.root->Position();
      const float distance = glm::distance(Vec2(at.x, at.z), Vec2(position.x, position.z));
      if (distance < nearest) {
        nearest = distance;
        prey = position;
      }
    }
    return prey;
  }

  int ActivePanels() const {
    return winPanel->GetSceneObject().ActiveSelf() + losePanel->GetSceneObject().ActiveSelf() +
           tryAgainPanel->GetSceneObject().ActiveSelf();
  }

  std::string Where() const { return "frame " + std::to_string(framesPlayed_) + " of play"; }

  int framesPlayed_ = 0;
  int retakes_ = 0;
  size_t tourStop_ = 0;  // the Tour plan's next waypoint
};

TEST_F(MatchPlayTest, OnePressPlaysAMatchThatEndsInExactlyOnePanel) {
  const MatchCase cases[] = {
      {"a player that hovers is outgrown and invited to try again", Plan::Hover, 4.0f, 0.5f,
       Verdict::TryAgain, true},
      {"a player that tours the board leads when time runs out", Plan::Tour, 4.0f, 0.5f,
       Verdict::Win, true},
      {"a player that hunts grounded opponents wins when the last one dies", Plan::Hunt, 12.0f,
       0.5f, Verdict::Win, false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.label);
    framesPlayed_ = retakes_ = 0;
    tourStop_ = 0;
    platform::Random::Shared().Seed(12345);
    StartMatch(c);
    ASSERT_EQ(level->gameState, Phase::Play);
    PlayOut(c.plan);
    if (HasFatalFailure()) return;

    ASSERT_NE(level->gameState, Phase::Play) << "the match never ended";
    EXPECT_GT(framesPlayed_, 100) << "a few hundred frames of play";
    EXPECT_GT(retakes_, 0) << "tiles changed hands";
    int owners = 0;
    for (const auto& character : level->characters) owners += TilesNaming(character.Get()) > 0;
    EXPECT_GE(owners, 2) << "land is spread over several characters";

    const int stepsOfTime = static_cast<int>(std::ceil(c.matchTime / kStep));
    const bool allOpponentsDead = std::all_of(opponents.begin(), opponents.end(),
                                              [](const auto& o) { return o.record->dead; });
    if (c.timesOut) {
      EXPECT_NEAR(framesPlayed_, stepsOfTime, 1);
      EXPECT_EQ(timer->text, "0:00");
      EXPECT_FALSE(allOpponentsDead);
    } else {
      EXPECT_LT(framesPlayed_, stepsOfTime) << "the verdict came before the timer";
      EXPECT_TRUE(allOpponentsDead);
      EXPECT_NE(timer->text, "0:00");
      // The final board marks the last one too, although the match ended in the step that saw it.
      int marked = 0;
      for (const auto& row : ui->Rows()) marked += row->isDead->ActiveSelf();
      EXPECT_EQ(marked, static_cast<int>(opponents.size()));
    }
    // The verdict follows the final ranking: the player wins exactly when it leads it (or is the
    // last one alive).
    const bool playerLeads = level->charactersInOrder.back() == level->mainCharacter;
    EXPECT_EQ(playerLeads || allOpponentsDead, c.verdict == Verdict::Win);
    EXPECT_EQ(level->gameState, c.verdict == Verdict::Win ? Phase::Win : Phase::Lose);
    EXPECT_EQ(winPanel->GetSceneObject().ActiveSelf(), c.verdict == Verdict::Win);
    EXPECT_EQ(tryAgainPanel->GetSceneObject().ActiveSelf(), c.verdict == Verdict::TryAgain);
    EXPECT_EQ(ActivePanels(), 1);

    // After the end nothing counts any more: rows, timer and land stay as they were.
    std::vector<std::string> rows;
    for (size_t i = 0; i < ui->Rows().size(); ++i) rows.push_back(RowText(i));
    const std::string timerText = timer->text;
    const int32_t playerLand = player.record->conqueredLand;
    Steer(c.plan);
    StepSeconds(1.2f);
    EXPECT_EQ(ActivePanels(), 1);
    EXPECT_FLOAT_EQ((c.verdict == Verdict::Win ? winPanel : tryAgainPanel)->alpha, 1.0f);
    EXPECT_EQ(level->gameState, c.verdict == Verdict::Win ? Phase::Win : Phase::Lose);
    EXPECT_EQ(timer->text, timerText);
    EXPECT_EQ(player.record->conqueredLand, playerLand);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(RowText(i), rows[i]);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
  }
}

}  // namespace
}  // namespace game
