/*
 * Runs whole matches with no window by stepping the frame loop while an autopilot feeds scripted
 * input. The constructor prepares the files, sets up the shared services, input, screen, clock and
 * random generator, and only then loads the scene; the destructor hands services and input back
 * after the scene is gone. PlayMatch steps frames until a verdict or a time limit and returns
 * ReadResult's snapshot, and AwaitNextMatch brings up the next match. Since that state is shared,
 * two games must not be live in the same engine context.
 */
#include "app/sim/headless_game.h"

#include <algorithm>
#include <cstdio>

#include "app/game_setup.h"
#include "app/sim/overriding_asset_source.h"
#include "framework/levels/game_levels_controller.h"
#include "game/characters/character_actions.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/match/land_share.h"
#include "game/match/level_manager.h"
#include "game/presentation/ui_manager.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/caching_asset_source.h"
#include "platform/assets/hierarchy_prototype.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/outbox_transport.h"

namespace app {
namespace {

using game::LevelManager;

// After the end panel's button is pressed the reload follows within a frame; allow a little more.
constexpr float kReloadWaitSeconds = Autopilot::kEndPanelDelay + 2.0f;

}  // namespace

// Members are built in the order the class declares them: temp_ must exist before preferences_ and
// analytics_ take its path, and input_ before pilot_ takes it.
HeadlessGame::HeadlessGame(const Setup& setup)
    : temp_("hexgrove-sim"),
      preferences_(temp_.Path()),
      analytics_(std::make_unique<platform::OutboxTransport>(temp_.Path())),
      pilot_(input_),
      scenes_(std::make_unique<platform::SceneManager>()) {
  std::shared_ptr<platform::AssetSource> folder = setup.source;
  if (!folder) folder = std::make_shared<platform::FolderAssetSource>(setup.assetFolder);
  // The files do not change while the game runs: each is read once, whoever asks for it, and
  // reloads between matches build from what the first load read.
  const auto files = std::make_shared<platform::CachingAssetSource>(folder);
  const std::vector<std::string> scenePaths = GameSetup::ScenePaths(files);
  if (!setup.overrides.Empty()) {
    // The scene as written must load before it is rewritten: the rewrite then meets only the
    // shapes and numbers the loader accepts, and a bad file is reported as the file says it.
    platform::AssetLibrary check(*files, GameSetup::Types());
    try {
      check.ParseScene(scenePaths.front());
    } catch (const platform::AssetError& error) {
      throw error.ReferencedFrom(GameSetup::kSceneListPath, "/scenes/0");
    }
  }
  // The rewrite is layered over the cache and aimed at the first path in the scene list.
  auto source = std::make_shared<OverridingAssetSource>(files, scenePaths.front(), setup.overrides);
  // The overrides meet the scene file first, before any service is borrowed.
  std::string contents;
  std::string error;
  if (!source->Read(scenePaths.front(), contents, error)) {
    throw platform::AssetError(scenePaths.front(), "", error).ReferencedFrom(GameSetup::kSceneListPath, "/scenes/0");
  }
  const platform::FrameLoopSettings settings = setup.loop ? *setup.loop : GameSetup::LoopSettings(*files);

  // A forced level is shown with its own number (index + 1) rather than the fresh store's 1.
  if (setup.overrides.level >= 0) {
    preferences_.SetInts({{framework::GameLevelsController::kLevelIndexKey, setup.overrides.level},
                          {framework::GameLevelsController::kShownLevelKey, setup.overrides.level + 1}});
  }
  framework::GameLevelsController::SetServices(&preferences_, &analytics_);
  platform::Input::Reset();
  platform::Input::SetBackend(&input_);
  platform::Screen::SetSize(kScreenWidth, kScreenHeight);
  // Clock and generator start from fixed values, so runs with equal setups begin alike; beforeLoad
  // can still replace them before the scene loads.
  platform::Time::Mutable() = platform::TimeState{};
  platform::Random::Shared().Seed(setup.seed);
  scenes_->SetHeadless(!setup.presentation);
  try {
    GameSetup::AddScenes(*scenes_, source);
    loop_ = std::make_unique<platform::FrameLoop>(*scenes_, settings);
    // Hands the pilot to the loop, which is why RunFrame has no call to it.
    loop_->SetInputLatch([this] { pilot_.Drive(); });
    if (setup.beforeLoad) setup.beforeLoad(*this);
    scenes_->LoadNow(0);
    creation_.ThrowIfFailed();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the hand-back is done here as
    // well, again with the loop and the scene before the services.
    loop_.reset();
    scenes_.reset();
    framework::GameLevelsController::SetServices(nullptr, nullptr);
    platform::Input::SetBackend(nullptr);
    throw;
  }
}

HeadlessGame::~HeadlessGame() {
  // The scene goes first: its components still talk to the services while they are destroyed.
  loop_.reset();
  scenes_.reset();
  framework::GameLevelsController::SetServices(nullptr, nullptr);
  platform::Input::SetBackend(nullptr);
  platform::Input::Reset();
}

void HeadlessGame::RunFrame() {
  loop_->RunFrame(kFrameStep);
  // Checked after each frame because a scene reload inside a frame builds a new match.
  creation_.ThrowIfFailed();
}

bool HeadlessGame::MatchOver() {
  const LevelManager* level = LevelManager::Live();
  return level && (level->gameState == LevelManager::GameState::Win ||
                   level->gameState == LevelManager::GameState::Lose);
}

MatchResult HeadlessGame::PlayMatch(int match) {
  const LevelManager* level = LevelManager::Live();
  const float matchTime = level ? level->time : 0.0f;
  // With a 90-second match the loop runs for at most about kStartDelay + 150 simulated seconds;
  // steps are counted, not wall time.
  const float limit = Autopilot::kStartDelay + matchTime + kOvertimeSeconds;
  // A character of the new match may get an old one's address, which would then count as already
  // reported.
  reportedOutside_.clear();
  for (float elapsed = 0.0f; elapsed < limit; elapsed += kFrameStep) {
    RunFrame();
    // Comes before the end test, so the match's last frame is checked too.
    CheckWalls();
    if (MatchOver()) break;
  }
  // The count it returns is dropped; a mismatch shows up in the log only.
  CheckLand();
  return ReadResult(match);
}

int HeadlessGame::CheckLand() {
  const LevelManager* level = LevelManager::Live();
  const game::GridGenerator* board = game::GridGenerator::Live();
  if (!level || !board || !board->Built()) return 0;
  int wrong = 0;
  for (const auto& entry : level->characters) {
    const game::CharacterActions* character = entry.Get();  // dead records stay readable
    if (!character) continue;
    int owned = 0;
    for (int32_t id = 0; id < board->NumberOfHexagons(); ++id) {
      // The comparison adds 1 for each tile whose owner record is this one, dead records included,
      // and the sum must equal the running count the character keeps.
      owned += board->GetGridElement(id).LandOwner().Get() == character;
    }
    if (owned == character->conqueredLand) continue;
    ++wrong;
    platform::Log::Error(character->name + " counts " + std::to_string(character->conqueredLand) +
                         " tiles but owns " + std::to_string(owned));
  }
  return wrong;
}

int HeadlessGame::CheckWalls() {
  const LevelManager* level = LevelManager::Live();
  const game::GridGenerator* board = game::GridGenerator::Live();
  if (!level || !board || !board->Built()) return 0;
  const game::GridGenerator::Rect walls = board->InsideWalls();
  int outside = 0;
  for (const auto& entry : level->characters) {
    const game::CharacterActions* character = entry.Live();  // the dead are gone from the board
    if (!character) continue;
    // Measures the parent's position when there is one, else the character's own; only x and z are
    // tested below, so height does not matter.
    const platform::Transform* root = character->GetTransform().Parent();
    const platform::Vec3 position = (root ? *root : character->GetTransform()).Position();
    if (walls.Contains(position.x, position.z)) continue;
    ++outside;
    if (std::find(reportedOutside_.begin(), reportedOutside_.end(), character) != reportedOutside_.end()) {
      continue;
    }
    // The pointers serve as identities to compare with and are not followed later.
    reportedOutside_.push_back(character);
    char where[96];
    std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", position.x, position.y, position.z);
    platform::Log::Error(character->name + " is outside the walls at " + where);
  }
  return outside;
}

void HeadlessGame::AwaitNextMatch() {
  const int loads = scenes_->LoadCount();
  // A changed load count is the sign that the scene was reloaded.
  for (float elapsed = 0.0f; elapsed < kReloadWaitSeconds && scenes_->LoadCount() == loads;
       elapsed += kFrameStep) {
    RunFrame();
  }
  // No reload came in time, so the scene is loaded directly. Creation errors of this load surface
  // at the next RunFrame or CheckCreation, not here.
  if (scenes_->LoadCount() == loads) scenes_->LoadNow(0);
}

std::string HeadlessGame::WinnerOf(const LevelManager& level, MatchResult::Verdict verdict) {
  const game::CharacterActions* player = level.mainCharacter.Get();
  if (verdict == MatchResult::Verdict::Win) return player ? player->name : std::string();
  // Drowned: the rival that did it.
  if (verdict == MatchResult::Verdict::Lose && player && player->drownedBy.Get()) {
    return player->drownedBy.Get()->name;
  }
  // Otherwise the land leader among the living rivals (the ranking's last place holds the most
  // land), or among all of them when none is alive.
  for (const bool livingOnly : {true, false}) {
    // Walks the ranking from its end, once skipping the dead and, if that finds nobody, once
    // accepting them. TryAgain and unfinished matches get here as well, so they also name a
    // leader.
    for (auto it = level.charactersInOrder.rbegin(); it != level.charactersInOrder.rend(); ++it) {
      const game::CharacterActions* character = it->Get();
      if (!character || character == player || (livingOnly && character->dead)) continue;
      return character->name;
    }
  }
  return std::string();
}

MatchResult HeadlessGame::ReadResult(int match) {
  MatchResult result;
  result.match = match;
  if (const auto* levels = framework::GameLevelsController::InstanceRef().Live()) {
    result.level = levels->shownLevel;
    result.levelIndex = levels->CurrentGameLevelIndex();
  }
  const LevelManager* level = LevelManager::Live();
  // Without a live level only the match number and the level fields can be filled.
  if (!level) return result;
  const game::UIManager* ui = game::UIManager::InstanceRef().Live();
  if (MatchOver()) {
    if (level->gameState == LevelManager::GameState::Win) {
      result.verdict = MatchResult::Verdict::Win;
    } else {
      // The game state is Lose for both endings; the visible try-again panel tells running out of
      // time from the other.
      const bool outOfTime = ui && ui->tryAgainPanel && ui->tryAgainPanel->GetSceneObject().ActiveSelf();
      result.verdict = outOfTime ? MatchResult::Verdict::TryAgain : MatchResult::Verdict::Lose;
    }
  }
  // The timer counts down: 90 seconds with 30 left give 60 played. The clamp keeps the result
  // within the match's length should the timer pass either end.
  if (ui) result.gameTime = std::clamp(level->time - ui->RemainingTime(), 0.0f, level->time);
  const game::GridGenerator* board = game::GridGenerator::Live();
  result.tiles = board ? board->NumberOfHexagons() : 0;
  for (const auto& entry : level->characters) {
    const game::CharacterActions* character = entry.Get();  // dead records stay readable
    if (!character) continue;
    CharacterStanding standing;
    standing.name = character->name;
    standing.tiles = character->conqueredLand;
    standing.share = game::LandShare::Percent(character->conqueredLand, result.tiles);
    standing.dead = character->dead;
    standing.player = character == level->mainCharacter.Get();
    result.standings.push_back(std::move(standing));
  }
  // Comes after the verdict is set, since the verdict decides which rule names the winner.
  result.winner = WinnerOf(*level, result.verdict);
  return result;
}

}  // namespace app
