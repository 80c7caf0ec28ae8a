/*
 * Tests how a tile changes hands and grows while characters water it. Watering feeds a timer with
 * the frame's delta, and each time a step is due the tile moves one state up for its owner or one
 * down for a rival; ChangeState makes such a step directly, without the timer. Land counts, owner
 * slots, effects, materials and the outline are then read back from the tile and the character
 * records. Each test sets its options first and calls Start itself, and those that loop over cases
 * call it again for a fresh board.
 */
#include "game/match/grid_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/time.h"
#include "platform/render/components/particle_effect.h"
#include "tests/game/game_test_scene.h"

namespace game {
namespace {

using State = GridElement::State;

// A 4 x 4 board with the player and two opponents, A and B; the tests water tile 5 by hand.
class GridElementTest : public test_kit::MatchScene {
 protected:
  // DeadA gives the same record as A; the difference is that the test calls KillA before using it.
  enum class Who { None, Player, A, B, DeadA };

  // Only fills in the options. Start is left to the tests, so they can still change values such as
  // timeToChangeState before the board is built.
  void SetUp() override {
    MatchScene::SetUp();
    options.opponents = {{"A", {3, 2, 3}, {0.9f, 0.1f, 0.1f, 1.0f}},
                         {"B", {1, 2, 3}, {0.1f, 0.9f, 0.1f, 1.0f}}};
    options.withHud = false;
  }

  CharacterActions* Record(Who who) {
    switch (who) {
      case Who::Player: return player.record;
      case Who::A:
      case Who::DeadA: return opponents[0].record;
      case Who::B: return opponents[1].record;
      case Who::None: return nullptr;
    }
    return nullptr;
  }

  // Marks the record dead and destroys the whole character, then steps a frame so that the
  // destruction takes effect. The final check makes sure a Ref to the record now reads as empty,
  // which is how a tile can tell that its owner is gone.
  void KillA() {
    opponents[0].record->dead = true;
    ActiveScene().Destroy(opponents[0].root->GetSceneObject());
    StepFrames(1);
    ASSERT_FALSE(platform::Ref<CharacterActions>(opponents[0].record));
  }

  static const platform::DressingPiece& Grass(const GridElement& tile) {
    return *tile.dressing->Piece(GridElement::kGrassPiece);
  }
  static const platform::DressingPiece& Trees(const GridElement& tile) {
    return *tile.dressing->Piece(GridElement::kTreesPiece);
  }

  // Returns the first root with that name, or null when there is none. Looking at roots is enough
  // because the effects are spawned as roots and not as children of the tile.
  platform::SceneObject* FindRoot(const std::string& name) {
    for (platform::SceneObject* root : ActiveScene().Roots()) {
      if (root->Name() == name) return root;
    }
    return nullptr;
  }

  // Waters `tile` `frames` times with the physics step `step`.
  void Water(GridElement& tile, CharacterActions& character, int frames = 1) {
    // Calls the tile directly without stepping the scene, so each pass adds whatever Time's
    // deltaTime holds at that moment, and physics steps and effect lifetimes do not advance.
    for (int frame = 0; frame < frames; ++frame) tile.CharacterWatering(character);
  }

  const platform::MaterialAsset* Base(const GridElement& tile) {
    return tile.meshRenderer->SharedMaterial(0);
  }
  static const platform::MaterialAsset* BaseOf(const CharacterActions& who) {
    return who.characterSettings->baseColor.Get();
  }
};

TEST_F(GridElementTest, ChangeStateFollowsTheTableForEveryStateAndOwner) {
  struct Row {
    const char* label;
    State from;
    // Owners sit in one slot per state, so land built up by one character carries that character
    // in every slot from Simple up to `from`.
    Who owner;     // owner of `from` (and of Simple below it)
    Who waterer;
    State to;
    int playerLand;  // after the step; the Simple owner starts with 1
    int aLand;
    bool levelUp;
    bool burst;
  };
  // Growing writes a new owner slot, while a knock-down lowers the state by one and leaves the
  // land count alone. Land changes hands on the step from Empty to Simple: with A as last holder,
  // A's count goes from 1 to 0 and the player's from 0 to 1. If the old holder retakes it, the
  // count stays at 1.
  const Row rows[] = {
      {"empty, never owned", State::Empty, Who::None, Who::Player, State::Simple, 1, 0, false, false},
      {"empty, last held by A", State::Empty, Who::A, Who::Player, State::Simple, 1, 0, false, false},
      {"empty, retaken by its old owner", State::Empty, Who::Player, Who::Player, State::Simple, 1, 0,
       false, false},
      {"empty, last held by dead A: A's count drops too", State::Empty, Who::DeadA, Who::Player,
       State::Simple, 1, 0, false, false},
      {"player raises own simple", State::Simple, Who::Player, Who::Player, State::Fortified, 1, 0,
       true, false},
      {"A raises own simple", State::Simple, Who::A, Who::A, State::Fortified, 0, 1, false, false},
      {"player raises own fortified", State::Fortified, Who::Player, Who::Player,
       State::MegaFortified, 1, 0, true, false},
      {"own mega stays", State::MegaFortified, Who::Player, Who::Player, State::MegaFortified, 1, 0,
       false, false},
      {"rival knocks simple to empty", State::Simple, Who::A, Who::Player, State::Empty, 0, 1, false,
       false},
      {"rival knocks fortified to simple", State::Fortified, Who::A, Who::Player, State::Simple, 0, 1,
       false, true},
      {"rival knocks mega to fortified", State::MegaFortified, Who::A, Who::Player, State::Fortified,
       0, 1, false, true},
      {"dead A owns nothing: even A's old land is knocked", State::Fortified, Who::DeadA, Who::Player,
       State::Simple, 0, 1, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // A new scene for each row, so effects and land counts from the previous row cannot leak into
    // this one.
    Start();
    // Has to follow Start, which creates the records, and come before the tile is prepared with A
    // as its owner.
    if (row.owner == Who::DeadA) KillA();
    GridElement& tile = Tile(5);
    CharacterActions* owner = Record(row.owner);
    CharacterActions* waterer = Record(row.waterer);
    // State values double as slot numbers: Simple is 1 and MegaFortified is 3. For Empty the loop
    // does not run at all.
    for (int state = 1; state <= static_cast<int>(row.from); ++state) tile.layers.Owner(state) = owner;
    // A bare tile remembers its last holder in the Simple slot, so that slot is filled by hand
    // here.
    if (row.from == State::Empty && owner) tile.layers.Owner(1) = owner;
    if (owner) owner->conqueredLand = 1;
    tile.currentState = row.from;
    // Watering normally sets this field. Setting it here lets ChangeState run for the chosen
    // character with no timer involved.
    tile.currentCharacter = waterer;

    tile.ChangeState();

    EXPECT_EQ(tile.currentState, row.to);
    EXPECT_EQ(player.record->conqueredLand, row.playerLand);
    EXPECT_EQ(opponents[0].record->conqueredLand, row.aLand);
    EXPECT_EQ(opponents[1].record->conqueredLand, 0);
    // States are ordered from Empty to MegaFortified, so a larger value means the tile grew. The
    // row where a full tile stays as it is takes the other branch and must keep its owner too.
    if (row.to > row.from) {
      EXPECT_EQ(tile.layers.Owner(static_cast<size_t>(row.to)).Get(), waterer) << "owners written going up";
    } else if (owner) {
      EXPECT_EQ(tile.layers.Owner(1).Get(), owner) << "knock-downs keep the owners below";
    }
    EXPECT_EQ(CountRoots("Level Up"), row.levelUp ? 1 : 0);
    EXPECT_EQ(CountRoots("Burst"), row.burst ? 1 : 0);
    if (row.burst) {
      platform::SceneObject* burst = FindRoot("Burst");
      EXPECT_EQ(burst->GetComponent<platform::ParticleEffect>()->startColor,
                BaseOf(*owner)->color) << "in the knocked-down owner's colour";
      EXPECT_NEAR(burst->GetTransform().Position().y, tile.GetTransform().Position().y + 0.5f, 1e-5f);
    }
  }
}

TEST_F(GridElementTest, EffectsAppearAboveTheTileAndExpire) {
  Start();
  GridElement& tile = Tile(5);
  // Taking a bare tile spawns no level-up effect, so the single one counted below comes from the
  // next step.
  Water(tile, *player.record);                         // Empty -> Simple
  tile.ChangeState();                                  // Simple -> Fortified, player's: level-up
  ASSERT_EQ(CountRoots("Level Up"), 1);
  EXPECT_NEAR(FindRoot("Level Up")->GetTransform().Position().y, 0.25f, 1e-5f);
  tile.currentCharacter = opponents[0].record;
  tile.ChangeState();                                  // knocked down by A: burst
  ASSERT_EQ(CountRoots("Burst"), 1);
  // At 1.3 s the burst is past its 1.2 s but the level-up still has 0.7 s left; the 0.8 s added
  // later brings it to 2.1 s, just past its end.
  StepSeconds(1.3f);
  EXPECT_EQ(CountRoots("Burst"), 0) << "bursts last 1.2 s";
  EXPECT_EQ(CountRoots("Level Up"), 1);
  StepSeconds(0.8f);
  EXPECT_EQ(CountRoots("Level Up"), 0) << "level-up effects last 2 s";
}

// The watering timer counts the game time of each frame, so land grows in the same seconds on a
// 30, 60 or 144 Hz screen: one period, give or take the frame that crosses it.
TEST_F(GridElementTest, GrowthTakesTheSameGameTimeAtAnyFrameRate) {
  // Not a multiple of any of the three frame lengths. At 30 frames per second 12 frames give 0.4
  // s, too little, so a step takes 13 frames or about 0.433 s.
  constexpr float kPeriod = 0.4166f;
  for (const float fps : {30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(std::to_string(fps) + " frames per second");
    options.timeToChangeState = kPeriod;
    Start();
    Play();
    SetSteps(1.0f / fps, kStep);
    GridElement& tile = Tile(0);  // under the hovering player
    StepFrames(1);
    ASSERT_EQ(tile.currentState, State::Simple) << "an Empty tile is taken on the first frame";
    for (const State next : {State::Fortified, State::MegaFortified}) {
      int frames = 0;
      // The cap turns a tile that stops growing into a failed assertion instead of an endless
      // loop.
      while (tile.currentState != next && frames < 1000) {
        StepFrames(1);
        ++frames;
      }
      ASSERT_EQ(tile.currentState, next);
      const float seconds = static_cast<float>(frames) / fps;
      // The lower bound also rules out carrying the surplus into the next period: at 30 frames per
      // second the second step would then come after 12 frames, or 0.4 s. The small margin absorbs
      // float rounding.
      EXPECT_GE(seconds, kPeriod - 1e-4f);
      EXPECT_LT(seconds, kPeriod + 1.0f / fps + 1e-4f);
    }
  }
}

// The timer takes whatever delta the frame had: four frames of 0.25 s make one period of 1 s,
// and 50 frames of 0.02 s fall just short of it in floats.
TEST_F(GridElementTest, TheWateringTimerAddsTheFramesDelta) {
  struct Case {
    float delta;
    int frames;  // frames of watering an own Simple tile until it steps
  };
  const Case cases[] = {{0.25f, 4}, {0.02f, 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    Start();
    // No frame is stepped after this, so the chosen delta stays in force for every watering call
    // below.
    platform::Time::Mutable().deltaTime = c.delta;
    GridElement& tile = Tile(5);
    // The frame that takes the tile adds nothing to the timer, which is why the count below starts
    // after it and 0.25 s still needs four full frames.
    Water(tile, *player.record);
    ASSERT_EQ(tile.currentState, State::Simple) << "an Empty tile is taken on the first frame";
    int frames = 0;
    while (tile.currentState == State::Simple && frames < 100) {
      Water(tile, *player.record);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(tile.currentState, State::Fortified);
  }
}

TEST_F(GridElementTest, ARivalTakesAMegaFortifiedTileOneStepPerPeriod) {
  Start();
  platform::Time::Mutable().deltaTime = 0.25f;  // one period = 4 frames
  GridElement& tile = Tile(5);
  CharacterActions& a = *opponents[0].record;
  CharacterActions& b = *opponents[1].record;
  Water(tile, a);     // Simple
  Water(tile, a, 4);  // Fortified
  Water(tile, a, 4);  // MegaFortified
  ASSERT_EQ(tile.currentState, State::MegaFortified);
  // Eight frames are two whole periods, enough for a wrong step to show.
  Water(tile, a, 8);
  EXPECT_EQ(tile.currentState, State::MegaFortified) << "the owner never changes its full tile";

  // A change of waterer makes the first knock immediate; the next two each wait a full period of
  // four frames.
  Water(tile, b);
  EXPECT_EQ(tile.currentState, State::Fortified) << "first frame of the rival";
  EXPECT_EQ(CountRoots("Burst"), 1);
  Water(tile, b, 4);
  EXPECT_EQ(tile.currentState, State::Simple);
  // Both bursts are still there because Water lets no scene time pass, so the count adds up the
  // knocks that caused one.
  EXPECT_EQ(CountRoots("Burst"), 2);
  Water(tile, b, 4);
  EXPECT_EQ(tile.currentState, State::Empty);
  EXPECT_EQ(CountRoots("Burst"), 2) << "no burst from Simple";
  EXPECT_EQ(a.conqueredLand, 1) << "A keeps counting its bare tile";
  // Bare land is taken on the next frame without waiting, and only now does the count move from A
  // to B.
  Water(tile, b);
  EXPECT_EQ(tile.currentState, State::Simple);
  EXPECT_EQ(a.conqueredLand, 0);
  EXPECT_EQ(b.conqueredLand, 1);
}

// The cost the tile quotes a character (used by the autopilot to pick land) matches what
// watering it really takes: the quoted seconds of timed steps plus the steps that come at once.
TEST_F(GridElementTest, QuotesTheWateringSecondsACharacterNeedsToOwnIt) {
  struct Row {
    const char* label;
    State from;
    Who owner;  // owner of `from` and of every state below it
    Who asker;
    float periods;  // quoted seconds, in periods of timeToChangeState
  };
  // Only the waits count. A's trees fall to grass at once, then need one period to reach Simple
  // and another to reach Empty, and the retake is immediate: 2 periods in all. A's simple tile
  // needs a knock and a retake, both immediate, so its quote is 0.
  const Row rows[] = {
      {"bare, never owned", State::Empty, Who::None, Who::Player, 0.0f},
      {"bare, last held by A", State::Empty, Who::A, Who::Player, 0.0f},
      {"A's simple", State::Simple, Who::A, Who::Player, 0.0f},
      {"A's grass", State::Fortified, Who::A, Who::Player, 1.0f},
      {"A's trees", State::MegaFortified, Who::A, Who::Player, 2.0f},
      {"A's trees, asked by A", State::MegaFortified, Who::A, Who::A, 0.0f},
      {"dead A's trees: the dead own nothing", State::MegaFortified, Who::DeadA, Who::Player, 2.0f},
  };
  constexpr float kFrame = 0.25f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Start();
    if (row.owner == Who::DeadA) KillA();
    platform::Time::Mutable().deltaTime = kFrame;
    GridElement& tile = Tile(5);
    tile.timeToChangeState = 1.0f;
    CharacterActions* owner = Record(row.owner);
    CharacterActions& asker = *Record(row.asker);
    // Runs at least once, so that a bare tile gets its last holder in slot 1. With no owner it
    // writes null there.
    for (int state = 1; state <= std::max(1, static_cast<int>(row.from)); ++state) {
      tile.layers.Owner(state) = owner;
    }
    if (owner) owner->conqueredLand = 1;
    tile.currentState = row.from;

    EXPECT_FLOAT_EQ(tile.WateringSecondsToOwn(asker), row.periods * tile.timeToChangeState);
    // An asker who already holds the land has nothing to win, so there is no watering to compare
    // with the quote.
    if (owner == &asker) continue;
    int frames = 0;
    while (tile.LandOwner().Get() != &asker && frames < 100) {
      Water(tile, asker);
      ++frames;
    }
    const int atOnce = row.from == State::Empty ? 1 : 2;  // the first knock and the retake
    // For A's trees this is 2 + 2 * 1 / 0.25 = 10 frames, and for bare land 1 + 0 = 1.
    EXPECT_EQ(frames, atOnce + static_cast<int>(row.periods * tile.timeToChangeState / kFrame));
    EXPECT_FLOAT_EQ(tile.WateringSecondsToOwn(asker), 0.0f) << "nothing left once it is taken";
  }
}

TEST_F(GridElementTest, DressesItselfInTheCurrentLayerOwnersLooks) {
  Start();
  GridElement& tile = Tile(5);
  CharacterActions& me = *player.record;
  const CharacterSettings& mine = *me.characterSettings;
  Water(tile, me);
  EXPECT_EQ(Base(tile), BaseOf(me));
  EXPECT_FALSE(Grass(tile).visible);
  EXPECT_FALSE(Trees(tile).visible);

  tile.ChangeState();  // Fortified
  ASSERT_TRUE(Grass(tile).visible);
  EXPECT_FALSE(Trees(tile).visible);
  const auto& grass = Grass(tile).materials;
  // The grass piece has three material slots, and the first and last share the owner's first grass
  // material.
  EXPECT_EQ(grass[0], mine.grassOneMaterial);
  EXPECT_EQ(grass[1], mine.grassTwoMaterial);
  EXPECT_EQ(grass[2], mine.grassOneMaterial);

  tile.ChangeState();  // MegaFortified
  ASSERT_TRUE(Trees(tile).visible);
  const auto& trees = Trees(tile).materials;
  EXPECT_EQ(trees[0], mine.treeMaterial);

  // Knocked down by A, the tile still wears the player's looks until A retakes it.
  tile.currentCharacter = opponents[0].record;
  // Three direct steps take the tile from MegaFortified through Fortified and Simple to Empty,
  // without a timer.
  tile.ChangeState();
  tile.ChangeState();
  tile.ChangeState();
  EXPECT_EQ(tile.currentState, State::Empty);
  EXPECT_EQ(Base(tile), BaseOf(me)) << "Empty shows the last owner's base";
  EXPECT_FALSE(Grass(tile).visible);
  EXPECT_FALSE(Trees(tile).visible);
  // The fourth step is the retake. It writes A into the Simple slot, and the base material follows
  // that slot.
  tile.ChangeState();
  EXPECT_EQ(Base(tile), BaseOf(*opponents[0].record));
}

// The outline follows the waterer at the next physics step; a step of the tile under the
// player restarts it at once.
TEST_F(GridElementTest, OutlinesTheTileThePlayerIsWatering) {
  Start();
  GridElement& tile = Tile(5);
  ASSERT_TRUE(tile.highlightEffect);
  const platform::HighlightEffect& outline = *tile.highlightEffect;
  EXPECT_FALSE(outline.Enabled()) << "off from the first activation";
  Water(tile, *opponents[0].record);
  StepFrames(1);
  EXPECT_FALSE(outline.Enabled()) << "a rival's watering shows nothing";
  // A holds the tile as Simple, so the player's first frame knocks it to Empty. That step is what
  // switches the outline on without waiting for physics.
  Water(tile, *player.record);
  EXPECT_TRUE(outline.Enabled()) << "the player's step restarts it at once";
  tile.ReleaseWaterer();
  EXPECT_TRUE(outline.Enabled()) << "on until the next physics step";
  StepFrames(1);
  EXPECT_FALSE(outline.Enabled());

  // The tile was left Empty, so the player takes it here and A then knocks it down again. A's step
  // leaves the outline as it was; the physics step is what turns it off.
  Water(tile, *player.record);
  Water(tile, *opponents[0].record);
  EXPECT_TRUE(outline.Enabled()) << "a rival taking over hides it at the next physics step";
  StepFrames(1);
  EXPECT_FALSE(outline.Enabled());
}

TEST_F(GridElementTest, AnInactiveTileRefreshesItsOutlineOnceActiveAgain) {
  Start();
  GridElement& tile = Tile(5);
  Water(tile, *player.record);
  ASSERT_TRUE(tile.highlightEffect->Enabled());
  tile.GetSceneObject().SetActive(false);
  // Releasing asks for an outline refresh, which has to wait while the tile is inactive and must
  // not be lost.
  tile.ReleaseWaterer();
  StepFrames(2);
  EXPECT_TRUE(tile.highlightEffect->Enabled()) << "nothing runs on an inactive tile";
  tile.GetSceneObject().SetActive(true);
  StepFrames(1);
  EXPECT_FALSE(tile.highlightEffect->Enabled()) << "the waiting refresh ran";
}

TEST_F(GridElementTest, WateringWithoutAWatererOrWithMissingLayersFailsSafely) {
  Start();
  GridElement& tile = Tile(5);
  // No character has watered yet, so currentCharacter is empty and the call must leave the tile
  // unchanged without throwing.
  tile.ChangeState();
  EXPECT_EQ(tile.currentState, State::Empty) << "nobody to step it for";
  // Two layers still cover Empty and Simple, the only states this step would touch, yet watering
  // must refuse the tile. The count check after it shows that the exception comes before any land
  // is credited.
  tile.layers.resize(2);
  EXPECT_THROW(Water(tile, *player.record), std::invalid_argument);
  EXPECT_EQ(player.record->conqueredLand, 0);
}

}  // namespace
}  // namespace game
