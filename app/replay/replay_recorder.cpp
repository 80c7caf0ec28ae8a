/*
 * Turns the scene-load and frame callbacks of a running game into one replay file per match.
 * BeforeLoad ends the previous recording and captures the starting state, AfterLoad arms the
 * recorder for the match scene, and the first AfterLatch opens the file and writes the header.
 * From then on AfterLatch stores each frame, while AfterFrame adds up physics steps, writes the
 * checks that are due and calls End once the match is over. The flags pending_, decided_ and
 * finished_, together with file_, say which of these stages applies.
 */
#include "app/replay/replay_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "app/replay/replay_folder.h"
#include "app/sim/headless_game.h"
#include "framework/levels/game_levels_controller.h"
#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"
#include "game/presentation/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"

#ifndef HEXGROVE_VERSION
#define HEXGROVE_VERSION "unknown"
#endif

namespace app {
namespace {

constexpr int kMatchScene = 0;
// Zero is left for a character not sampled yet, so someone first seen in the air is not counted as
// having refilled.
constexpr uint8_t kGrounded = 1;
constexpr uint8_t kFlying = 2;

}  // namespace

ReplayRecorder::ReplayRecorder(Options options) : options_(std::move(options)) {
  header_.header.game = HEXGROVE_VERSION;
  header_.header.source = options_.source;
  header_.header.seed = options_.seed;
  header_.header.overrides = options_.overrides;
  // A count of zero or less falls back to the default, since AfterFrame divides by hashEvery.
  header_.header.hashEvery = options_.hashEvery > 0 ? options_.hashEvery : Replay::kDefaultHashEvery;
}

ReplayRecorder::~ReplayRecorder() {
  // Without Finish the scene may be gone: the file is closed as it stands (truncated).
  Close();
}

void ReplayRecorder::Listen(platform::SceneManager& scenes) {
  scenes_ = &scenes;
  scenes.SetLoadListener(this);
}

void ReplayRecorder::Watch(platform::FrameLoop& loop) {
  loop_ = &loop;
  loop.SetObserver(this);
}

void ReplayRecorder::Finish() {
  // End reads the result and the state hash from the live match, so it must run before the scene
  // goes. The loop keeps its observer; finished_ is what stops later callbacks from recording.
  End();
  pending_ = false;
  finished_ = true;
  if (scenes_) scenes_->SetLoadListener(nullptr);
  scenes_ = nullptr;
}

void ReplayRecorder::BeforeLoad(int) {
  if (finished_) return;
  End();
  pending_ = false;
  // How the world stands just before the match is built is all a replay needs to start alike.
  Replay::Header& h = header_.header;
  h.random = platform::Random::Shared().GetState();
  h.frameCount = platform::Time::FrameCount();
  h.timeScale = platform::Time::TimeScale();
  h.screenWidth = platform::Screen::Width();
  h.screenHeight = platform::Screen::Height();
  h.input = platform::Input::LastRaw();
}

void ReplayRecorder::AfterLoad(int index) {
  // Other scenes are not recorded, though BeforeLoad has already ended the recording that was
  // open.
  if (finished_ || index != kMatchScene) return;
  if (const auto* levels = framework::GameLevelsController::InstanceRef().Live()) {
    header_.header.levelIndex = levels->CurrentGameLevelIndex();
    header_.header.shownLevel = levels->shownLevel;
  }
  Start();
}

void ReplayRecorder::Start() {
  pending_ = true;
  decided_ = false;
  frames_ = 0;
  steps_ = 0;
  nextCheck_ = header_.header.hashEvery;
  refills_ = 0;
  playerRefills_ = 0;
  const game::LevelManager* level = game::LevelManager::Live();
  // Sized once, for the cast at load; with no live level it stays empty and CountRefills counts
  // nobody.
  flying_.assign(level ? level->characters.size() : 0, 0);
}

void ReplayRecorder::Open() {
  // Cleared before anything can fail, so a failed open is not tried again on the next frame; the
  // match then goes unrecorded.
  pending_ = false;
  ++matches_;
  try {
    ReplayFolder::Create(options_.folder);
    // One fewer than keep, to leave room for the file about to be made: a keep of 5 prunes with 4.
    if (options_.keep > 0) ReplayFolder::Prune(options_.folder, options_.keep - 1);
  } catch (const std::exception& error) {
    openError_ = std::string("replay not recorded: ") + error.what();
    return;
  }
  const std::string name =
      options_.fileName ? options_.fileName(matches_) : ReplayFolder::TimestampedName(options_.folder);
  path_ = options_.folder + "/" + name;
  file_ = std::fopen(path_.c_str(), "wb");
  if (!file_) {
    openError_ = "replay not recorded: cannot write " + path_ + ": " + std::strerror(errno);
    return;
  }
  header_.header.loop = loop_->Settings();
  writer_ = std::make_unique<ReplayWriter>(file_);
  writer_->WriteHeader(header_);
}

void ReplayRecorder::AfterLatch() {
  if (finished_) return;
  if (pending_ && loop_) Open();
  if (!file_ || decided_) return;
  Replay::Frame frame;
  frame.input = platform::Input::LastRaw();
  frame.delta = platform::Time::UnscaledDeltaTime();
  frame.paused = platform::Time::Paused();
  frame.screenWidth = platform::Screen::Width();
  frame.screenHeight = platform::Screen::Height();
  writer_->AddFrame(frame);
  ++frames_;
}

void ReplayRecorder::AfterFrame() {
  if (!openError_.empty()) {
    // Logged once the match's first activations are over: it is no fault of the match's data.
    platform::Log::Error(openError_);
    openError_.clear();
  }
  if (finished_ || !file_ || decided_) return;
  steps_ += loop_ ? loop_->PhysicsStepsLastFrame() : 0;
  CountRefills();
  if (steps_ >= nextCheck_) {
    writer_->WriteCheck({frames_, steps_, StateHash::Compute()});
    // Moves to the first multiple above steps_, so a frame that crosses several multiples writes
    // one check. With hashEvery 50, going from 48 to 103 steps writes a check at 103 and sets the
    // next to (103 / 50 + 1) * 50 = 150.
    nextCheck_ = (steps_ / header_.header.hashEvery + 1) * header_.header.hashEvery;
  }
  // Comes after the check, because End closes the file and resets writer_.
  if (HeadlessGame::MatchOver()) End();
}

void ReplayRecorder::CountRefills() {
  const game::LevelManager* level = game::LevelManager::Live();
  if (!level) return;
  const size_t count = std::min(flying_.size(), level->characters.size());
  for (size_t i = 0; i < count; ++i) {
    const game::CharacterActions* record = level->characters[i].Get();
    const game::WaterJet* jet = record ? record->jet.Live() : nullptr;
    // A missing record or jet counts as grounded. Samples of 2, 1, 2 over three frames give one
    // refill.
    const uint8_t now = jet && jet->ActiveJet() ? kFlying : kGrounded;
    // Taking off again after coming down means a gallon was picked up.
    if (flying_[i] == kGrounded && now == kFlying) {
      ++refills_;
      if (record == level->mainCharacter.Get()) ++playerRefills_;
    }
    flying_[i] = now;
  }
}

void ReplayRecorder::End() {
  if (!file_ || decided_) return;
  const MatchResult result = HeadlessGame::ReadResult(0);
  Replay::End end;
  end.verdict = result.verdict;
  end.frames = frames_;
  end.steps = steps_;
  end.gameTime = result.gameTime;
  if (const game::UIManager* ui = game::UIManager::InstanceRef().Live()) {
    end.timeLeft = std::max(0.0f, ui->RemainingTime());
  }
  end.winner = result.winner;
  end.refills = refills_;
  end.playerRefills = playerRefills_;
  end.parts = StateHash::Compute();
  writer_->WriteEnd(end);
  decided_ = true;
  // Read before Close, which destroys the writer. WriteEnd has flushed by now, so errors of
  // buffered writes are included.
  const bool failed = writer_->Failed();
  Close();
  if (failed) {
    platform::Log::Error("replay incomplete: writing " + path_ + " failed");
  } else {
    written_.push_back(path_);
  }
}

void ReplayRecorder::Close() {
  if (file_ && std::fclose(file_) != 0) platform::Log::Error("replay incomplete: closing " + path_ + " failed");
  file_ = nullptr;
  writer_.reset();
}

}  // namespace app
