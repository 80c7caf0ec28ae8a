/*
 * Plays headless matches with the game's audio on a recording back end, and checks which sounds
 * are asked for, in what order and at what game time. The fixture picks a seed that gives a timed
 * win, then steps the game and the audio together, one update per frame. The tests read the
 * recorded calls, as clip names where one-shots matter, and work the pause menu to see that pause,
 * switches and restart reach the audio, the stored settings and the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/game_audio.h"
#include "app/audio/sound_bank.h"
#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "framework/levels/player_settings.h"
#include "framework/tween/animate.h"
#include "game/characters/character_actions.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/presentation/pause_menu.h"
#include "game/presentation/sound_events.h"
#include "game/presentation/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/scoped_engine_context.h"
#include "platform/core/time.h"
#include "platform/services/null_audio_backend.h"
#include "platform/services/preferences_store.h"
#include "platform/ui/components/label.h"

namespace app {
namespace {

using Call = platform::NullAudioBackend::Call;
using Clip = SoundBank::Clip;

// The null back end, with the game time of every call.
class TimedBackend : public platform::NullAudioBackend {
 public:
  // The base class logs the call and this adds its time, one entry per PlayOnce, so OneShots can
  // pair the two lists by position.
  void PlayOnce(int buffer, float gain) override {
    NullAudioBackend::PlayOnce(buffer, gain);
    times.push_back(platform::Time::SceneTime());
  }
  std::vector<double> times;  // of the PlayOnce calls, in order
};

struct Played {
  std::string name;
  double time;
};

// The first seed whose first match the player wins on time, with opponents drowned along the way
// and a refill of its own: found by playing, so that tuning the game does not break the tests.
uint64_t SeedOfATimedWin() {
  // A static local, so the search runs once per process and later tests reuse the seed. If it
  // throws, the static stays unset and the next call searches again.
  static const uint64_t seed = [] {
    for (uint64_t candidate = 1; candidate <= 40; ++candidate) {
      HeadlessGame::Setup setup;
      setup.assetFolder = GameSetup::DefaultAssetFolder();
      setup.seed = candidate;
      HeadlessGame game(setup);
      // Read before play starts, to tell a win by the clock from one that came earlier.
      const float matchTime = game::LevelManager::Live()->time;
      const MatchResult result = game.PlayMatch(1);
      const bool drowned = std::any_of(result.standings.begin(), result.standings.end(),
                                        [](const CharacterStanding& s) { return s.dead; });
      // All three must hold: the player won, the match lasted its full time, and at least one
      // character in the standings is dead. The order test counts splashes and ticks, so it needs
      // such a match.
      if (result.verdict == MatchResult::Verdict::Win && result.gameTime >= matchTime && drowned) {
        return candidate;
      }
    }
    throw std::runtime_error("no seed in 1..40 gives a timed win");
  }();
  return seed;
}

// A headless match that the player wins on time, with the game's audio on the null back end.
class GameAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetQuiet(true);
    HeadlessGame::Setup setup;
    setup.assetFolder = GameSetup::DefaultAssetFolder();
    // The search plays and destroys its own games here, before the fixture's game is made, so the
    // two do not overlap.
    setup.seed = SeedOfATimedWin();
    game_ = std::make_unique<HeadlessGame>(setup);
    auto backend = std::make_unique<TimedBackend>();
    // GameAudio takes ownership on the next line; this plain pointer lets the tests read the log
    // and is good only while audio_ lives.
    backend_ = backend.get();
    audio_ = std::make_unique<GameAudio>(std::move(backend));
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the audio, and the back end with it, goes before
    // the game it was following.
    audio_.reset();
    game_.reset();
    platform::Log::SetQuiet(false);
  }

  // Tests advance through this rather than through the game's own RunFrames, because the audio has
  // to be updated after every frame to follow the match.
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      game_->RunFrame();
      audio_->Update();
    }
  }

  std::string NameOf(int buffer) const {
    for (size_t i = 0; i < SoundBank::kClipCount; ++i) {
      if (audio_->BufferOf(static_cast<Clip>(i)) == buffer) return SoundBank::Name(static_cast<Clip>(i));
    }
    // An unknown buffer gets a name no clip is compared with, so it shows up as a failed
    // expectation.
    return "?";
  }

  std::vector<Played> OneShots() const {
    std::vector<Played> played;
    // Moves on only for PlayOnce calls. For a log of StartLoop, PlayOnce, Pause, PlayOnce, the two
    // one-shots take times[0] and times[1].
    size_t next = 0;
    for (const Call& call : backend_->Calls()) {
      if (call.kind == Call::Kind::PlayOnce) played.push_back({NameOf(call.buffer), backend_->times[next++]});
    }
    return played;
  }

  static size_t Count(const std::vector<Played>& played, const std::string& name) {
    return static_cast<size_t>(std::count_if(played.begin(), played.end(), [&](const Played& p) { return p.name == name; }));
  }
  // Gives the list's size when the name is absent, which compares as later than every sound that
  // did play.
  static size_t First(const std::vector<Played>& played, const std::string& name) {
    return static_cast<size_t>(
        std::find_if(played.begin(), played.end(), [&](const Played& p) { return p.name == name; }) - played.begin());
  }

  // Looks the menu up on every call, so it also finds the new one after a level reload. It throws
  // because gtest's ASSERT macros cannot be used in a function that returns a value.
  game::PauseMenu& Menu() {
    game::PauseMenu* menu = game::PauseMenu::InstanceRef().Live();
    if (!menu) throw std::runtime_error("the match scene has no PauseMenu");
    return *menu;
  }

  platform::ScopedEngineContext context_;  // first: the game and its audio belong to it
  std::unique_ptr<HeadlessGame> game_;
  TimedBackend* backend_ = nullptr;
  std::unique_ptr<GameAudio> audio_;
};

TEST_F(GameAudioTest, AMatchSoundsItsMomentsInOrder) {
  // A bound in frames, so a match that does not end fails the assertion below instead of looping
  // forever. Frames run one at a time to stop as soon as the match is over.
  const int limit = static_cast<int>((Autopilot::kStartDelay + 125.0f) / HeadlessGame::kFrameStep);
  for (int frame = 0; frame < limit && !HeadlessGame::MatchOver(); ++frame) RunFrames(1);
  ASSERT_TRUE(HeadlessGame::MatchOver());
  RunFrames(30);  // the end panel shows; its button is not pressed yet
  ASSERT_EQ(game::LevelManager::Live()->gameState, game::LevelManager::GameState::Win);

  const std::vector<Call>& calls = backend_->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].kind, Call::Kind::StartLoop) << "the tune starts with the game";
  EXPECT_EQ(calls[0].buffer, audio_->BufferOf(Clip::Tune));

  const std::vector<Played> played = OneShots();
  ASSERT_GT(Count(played, "claim"), 0u);
  ASSERT_GT(Count(played, "grow"), 0u);
  EXPECT_GT(Count(played, "gulp"), 0u) << "the player refills at least once in two minutes";
  size_t drowned = 0;
  for (const auto& character : game::LevelManager::Live()->characters) drowned += character->dead ? 1u : 0u;
  ASSERT_GT(drowned, 0u) << "opponents drown in this match";
  EXPECT_EQ(Count(played, "splash"), drowned) << "one splash per drowned opponent";
  EXPECT_LT(First(played, "claim"), First(played, "grow")) << "land is taken before it grows";
  EXPECT_EQ(Count(played, "lose"), 0u);
  // Fatal, because the checks on played.back() below take it to be this one stinger.
  ASSERT_EQ(Count(played, "win"), 1u);
  EXPECT_EQ(played.back().name, "win") << "the stinger closes the match";

  // Five ticks, one per second as the countdown passes 5 .. 1, then the stinger as it runs out.
  std::vector<double> ticks;
  for (const Played& p : played) {
    if (p.name == "tick") ticks.push_back(p.time);
  }
  ASSERT_EQ(ticks.size(), 5u);
  // Sounds can start only on a frame, so the gaps are compared with a small tolerance. Four gaps
  // of one second, and one more to the stinger, cover the last five seconds.
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 1.0, 0.03) << i;
  EXPECT_NEAR(played.back().time - ticks.back(), 1.0, 0.05);

  // The jet's hiss came on in play and went off when the match ended.
  const auto hissStart = std::find_if(calls.begin(), calls.end(), [&](const Call& c) {
    return c.kind == Call::Kind::StartLoop && c.channel == GameAudio::kHissSlot;
  });
  ASSERT_NE(hissStart, calls.end());
  EXPECT_EQ(hissStart->buffer, audio_->BufferOf(Clip::Hiss));
  // Searching from the back finds the last call on the hiss channel, whatever its kind. There is
  // at least one, since the start was found above.
  const auto lastHiss = std::find_if(calls.rbegin(), calls.rend(), [](const Call& c) {
    return c.channel == GameAudio::kHissSlot;
  });
  EXPECT_EQ(lastHiss->kind, Call::Kind::StopLoop);
}

TEST_F(GameAudioTest, PausingStopsGameTimeAndSound) {
  RunFrames(static_cast<int>((Autopilot::kStartDelay + 30.0f) / HeadlessGame::kFrameStep));
  ASSERT_TRUE(game::LevelManager::IsPlaying());
  const game::UIManager& hud = *game::UIManager::InstanceRef().Live();
  const game::LevelManager& level = *game::LevelManager::Live();

  // A tween started just before the pause must not move while paused.
  platform::Transform& probe = game_->Scenes().ActiveScene()->CreateObject("probe").GetTransform();
  framework::Tween::Animate::MoveY(probe, 10.0f, 1.0f, framework::Tween::Easing::Type::Linear);

  // What game time drives, gathered so that two moments can be compared. The comparisons during
  // the pause are exact, floats included, because nothing may advance even by a rounding step.
  struct Snapshot {
    float timer;
    double sceneTime;
    float probeY;
    std::vector<int32_t> land;
    std::vector<platform::Vec3> positions;
  };
  const auto snapshot = [&] {
    Snapshot s{hud.RemainingTime(), platform::Time::SceneTime(), probe.Position().y, {}, {}};
    for (const auto& character : level.characters) {
      s.land.push_back(character.Get()->conqueredLand);
      // Land is read for every record, but a position only for a live character. One lost during
      // the pause would shorten the list and fail the comparison too.
      if (const game::CharacterActions* live = character.Live()) s.positions.push_back(live->GetTransform().Position());
    }
    return s;
  };

  ASSERT_TRUE(Menu().pauseButton->interactable) << "the pause button answers in play";
  Menu().pauseButton->Click();
  EXPECT_TRUE(platform::Time::Paused());
  EXPECT_TRUE(Menu().PanelShown());
  const Snapshot before = snapshot();
  // Taken before the next audio update, so the Pause call is not yet in the log and will land at
  // this index.
  const size_t callsBefore = backend_->Calls().size();
  // Game moments raised while paused are not heard either.
  game::SoundEvents::Raise(game::GameSound::Claim);
  RunFrames(3 * 60);
  const Snapshot during = snapshot();
  EXPECT_EQ(during.timer, before.timer);
  EXPECT_EQ(during.sceneTime, before.sceneTime);
  EXPECT_EQ(during.probeY, before.probeY);
  EXPECT_EQ(during.land, before.land);
  EXPECT_EQ(during.positions, before.positions);
  ASSERT_EQ(backend_->Calls().size(), callsBefore + 1) << "only the pause itself reaches the back end";
  EXPECT_EQ(backend_->Calls().back().kind, Call::Kind::Pause);
  EXPECT_TRUE(Menu().PanelShown());

  ASSERT_NE(Menu().PanelButton("Resume"), nullptr);
  Menu().PanelButton("Resume")->Click();
  EXPECT_FALSE(platform::Time::Paused());
  RunFrames(60);
  EXPECT_FALSE(Menu().PanelShown());
  // Pause sits at index callsBefore, so the entry right after it must be Resume: with 12 calls
  // before, Pause is at 12 and Resume at 13.
  EXPECT_EQ(backend_->Calls()[callsBefore + 1].kind, Call::Kind::Resume);
  const Snapshot after = snapshot();
  // About a second of play has passed; 0.9 leaves room for the frame on which the countdown starts
  // again.
  EXPECT_LT(after.timer, before.timer - 0.9f);
  EXPECT_GT(after.probeY, before.probeY);
}

TEST_F(GameAudioTest, ThePanelsSwitchesChangeWhatPlaysAndAreSaved) {
  RunFrames(static_cast<int>((Autopilot::kStartDelay + 2.0f) / HeadlessGame::kFrameStep));
  Menu().Pause();
  // Lets the audio take in the pause first, so that its call is gone with ClearCalls and the log
  // below holds only what the switches cause.
  RunFrames(1);
  platform::Button* sound = Menu().PanelButton("Sound");
  platform::Button* music = Menu().PanelButton("Music");
  platform::Button* vibration = Menu().PanelButton("Vibration");
  ASSERT_TRUE(sound && music && vibration);
  EXPECT_EQ(sound->GetSceneObject().GetComponentInChildren<platform::Label>()->text, "Sound: on");

  backend_->ClearCalls();
  music->Click();
  sound->Click();
  vibration->Click();
  RunFrames(1);
  EXPECT_EQ(sound->GetSceneObject().GetComponentInChildren<platform::Label>()->text, "Sound: off");
  EXPECT_EQ(music->GetSceneObject().GetComponentInChildren<platform::Label>()->text, "Music: off");
  const std::vector<Call>& calls = backend_->Calls();
  const auto stopped = [&](int slot) {
    return std::any_of(calls.begin(), calls.end(), [slot](const Call& c) {
      return c.kind == Call::Kind::StopLoop && c.channel == slot;
    });
  };
  // Music is switched off while the game is paused, and the tune's loop must be stopped there and
  // then, without waiting for the resume.
  EXPECT_TRUE(stopped(GameAudio::kTuneSlot));

  // Written through to the store: a fresh store on the same folder reads them back.
  const platform::PreferencesStore reopened(game_->DataFolder());
  const framework::PlayerSettings stored = framework::PlayerSettings::Load(reopened);
  EXPECT_FALSE(stored.sound);
  EXPECT_FALSE(stored.music);
  EXPECT_FALSE(stored.vibration);

  // With sound off nothing plays after the resume, though the match goes on.
  Menu().PanelButton("Resume")->Click();
  backend_->ClearCalls();
  // OneShots leaves out loop and pause calls, so the resume reaching the back end does not disturb
  // the check that ten seconds of play stay silent.
  RunFrames(10 * 60);
  EXPECT_TRUE(OneShots().empty());
}

TEST_F(GameAudioTest, RestartFromThePanelReloadsTheLevelUnpaused) {
  RunFrames(static_cast<int>((Autopilot::kStartDelay + 5.0f) / HeadlessGame::kFrameStep));
  // Earlier loads are already in the count, so the test compares against this value rather than a
  // fixed number.
  const int loads = game_->Scenes().LoadCount();
  Menu().Pause();
  RunFrames(1);
  ASSERT_NE(Menu().PanelButton("Restart"), nullptr);
  Menu().PanelButton("Restart")->Click();
  RunFrames(2);  // the reload at the end of the first, the new scene's first activations next
  EXPECT_EQ(game_->Scenes().LoadCount(), loads + 1);
  EXPECT_FALSE(platform::Time::Paused());
  EXPECT_EQ(game::LevelManager::Live()->gameState, game::LevelManager::GameState::Start);
  EXPECT_FALSE(Menu().PanelShown());
  // The button must exist before its object can be asked whether it is active: it is part of the
  // panel, but hidden.
  ASSERT_NE(Menu().PanelButton("Quit"), nullptr);
  EXPECT_EQ(Menu().PanelButton("Quit")->GetSceneObject().ActiveSelf(), false)
      << "no Quit where the front end cannot quit";
}

}  // namespace
}  // namespace app
