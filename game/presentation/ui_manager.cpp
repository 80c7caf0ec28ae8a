#include "game/presentation/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "framework/input/touch_joystick.h"
#include "framework/levels/game_levels_controller.h"
#include "framework/tween/animate.h"
#include "game/characters/character_actions.h"
#include "game/match/grid_generator.h"
#include "game/match/land_share.h"
#include "game/match/level_manager.h"
#include "game/match/map.h"
#include "game/presentation/pause_menu.h"
#include "game/presentation/sound_events.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/ui/components/button.h"
#include "platform/ui/components/image.h"
#include "platform/ui/components/rect_transform.h"

namespace game {
namespace {

using framework::Tween::Animate;
using framework::Tween::Easing;

constexpr platform::Color kDeadRowBackground{0.5f, 0.5f, 0.5f, 1.0f};

// The timer text fits a small fixed buffer, so the per-step text allocates nothing.
constexpr size_t kTextCapacity = 32;

// The whole minutes and seconds a clock shows for `seconds`, rounded down.
struct ClockFace {
  int minutes;
  int rest;
};

ClockFace FaceOf(float seconds) {
  return {static_cast<int>(std::floor(seconds / 60.0f)), static_cast<int>(std::floor(std::fmod(seconds, 60.0f)))};
}

size_t WriteTime(char* out, size_t capacity, ClockFace face) {
  const int written = std::snprintf(out, capacity, "%d:%02d", face.minutes, face.rest);
  return written < 0 ? 0 : std::min(static_cast<size_t>(written), capacity - 1);
}

// "rank - share% name", written whole into `out`: the rank and share into a buffer that always
// holds them, the name appended as it is. Reusing the label's string allocates nothing once it
// has grown to the row's length.
void AssignRow(std::string& out, int32_t rank, double percent, std::string_view name) {
  char number[platform::NumberText::kMaxLength];
  const int numberLength = static_cast<int>(platform::NumberText::Shortest(percent, number));
  char head[sizeof number + 24];  // an int32 rank, the share and the separators
  const int written = std::snprintf(head, sizeof head, "%d - %.*s%% ", rank, numberLength, number);
  out.assign(head, written < 0 ? 0 : std::min(static_cast<size_t>(written), sizeof head - 1));
  out.append(name);
}

}  // namespace

void UIManager::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "leaderboardParent", leaderboardParent);
  Field(visitor, "leaderboardElement", leaderboardElement);
  Field(visitor, "timer", timer);
  Field(visitor, "winPanel", winPanel);
  Field(visitor, "losePanel", losePanel);
  Field(visitor, "tryAgainPanel", tryAgainPanel);
  Field(visitor, "startPanel", startPanel);
  Field(visitor, "volume", volume);
  Field(visitor, "deathLayer", deathLayer);
  Field(visitor, "gallonFill", gallonFill);
}

std::string UIManager::SecondsToMinutes(float seconds) {
  char text[kTextCapacity];
  return std::string(text, WriteTime(text, sizeof text, FaceOf(seconds)));
}

std::string UIManager::LeaderboardText(int32_t rank, double percent, std::string_view name) {
  std::string text;
  AssignRow(text, rank, percent, name);
  return text;
}

void UIManager::OnStart() {
  if (startPanel) {
    startPanel->GetSceneObject().SetActive(true);
    startPanel->alpha = 1.0f;
  }
  const LevelManager* manager = LevelManager::Live();
  numberOfCharacters = manager ? static_cast<int32_t>(manager->characters.size()) : 0;
  leaderboardElements.assign(static_cast<size_t>(numberOfCharacters), nullptr);
  // Built from the leader's index down, so a parent that stacks its children in creation order
  // shows the leader first.
  if (leaderboardElement) {
    platform::Transform* rowParent = leaderboardParent ? &leaderboardParent->GetTransform() : nullptr;
    for (int32_t k = numberOfCharacters - 1; k >= 0; --k) {
      platform::SceneObject& row = GetScene().Spawn(*leaderboardElement, rowParent);
      leaderboardElements[static_cast<size_t>(k)] = row.GetComponentInChildren<LeaderboardItem>(true);
    }
  }
  t = manager ? manager->time : 0.0f;
  UpdateLeaderboard();
  WriteTimer();
}

void UIManager::OnFrame() {
  LevelManager* manager = LevelManager::Live();
  if (!manager || manager->gameState != LevelManager::GameState::Start) return;
  if (!platform::Input::GetMouseButtonDown(0)) return;
  manager->gameState = LevelManager::GameState::Play;
  if (startPanel) {
    auto fade = Animate::Opacity(*startPanel, 0.0f, kStartFadeSeconds, Easing::Type::Linear);
    fade->OnComplete.AddListener([panel = startPanel] {
      if (panel) panel->GetSceneObject().SetActive(false);
    });
  }
  if (Map* map = Map::InstanceRef().Live()) map->ActivateMap();
}

void UIManager::OnPhysicsStep() {
  if (!LevelManager::IsPlaying()) return;
  UpdateLeaderboard();
  const float before = t;
  t -= platform::Time::FixedDeltaTime();
  RaiseTick(before, t);
  if (t < 0.0f) {
    FinishTime();  // the timer keeps its last text
    return;
  }
  WriteTimer();
}

void UIManager::RaiseTick(float before, float after) {
  // One tick as the countdown passes each of the last whole seconds (5 down to 1).
  const float crossed = std::ceil(after);
  if (crossed < std::ceil(before) && crossed >= 1.0f && crossed <= static_cast<float>(kTickSeconds)) {
    SoundEvents::Raise(GameSound::Tick);
  }
}

void UIManager::WriteTimer() {
  if (!timer) return;
  // The text changes once a second: format it only then.
  const ClockFace face = FaceOf(t);
  if (timerShown_ && face.minutes == timerMinutes_ && face.rest == timerSeconds_) return;
  timerShown_ = true;
  timerMinutes_ = face.minutes;
  timerSeconds_ = face.rest;
  char text[kTextCapacity];
  timer->text.assign(text, WriteTime(text, sizeof text, face));
}

void UIManager::UpdateLeaderboard() {
  // The rows are only read by eye (the ranking itself lives in the level manager); a headless
  // scene shows nothing.
  if (GetScene().Headless()) return;
  const LevelManager* manager = LevelManager::Live();
  if (!manager) return;
  const GridGenerator* board = GridGenerator::Live();
  const int32_t tiles = board ? board->NumberOfHexagons() : 0;
  const auto& order = manager->charactersInOrder;
  const size_t rows = std::min(leaderboardElements.size(), order.size());
  for (size_t i = 0; i < rows; ++i) {
    const CharacterActions* character = order[i].Get();  // dead records stay readable
    LeaderboardItem* row = leaderboardElements[i].Live();
    if (!character || !row) continue;
    const int32_t rank = numberOfCharacters - static_cast<int32_t>(i);
    const int32_t land = character->conqueredLand;
    if (row->text && row->TakeStanding(rank, land, tiles, character->name)) {
      AssignRow(row->text->text, rank, LandShare::Percent(land, tiles), character->name);
    }
    const bool dead = character->dead;
    const platform::Color swatch =
        character->characterSettings ? character->characterSettings->color : platform::Color::White();
    // The colours and the dead mark change only with a death or another suit.
    if (!row->TakeLook(dead, swatch)) continue;
    if (platform::Image* background = row->LeaderboardImage()) {
      background->color = dead ? kDeadRowBackground : platform::Color::White();
    }
    if (row->isDead) row->isDead->SetActive(dead);
    if (row->color) row->color->color = dead ? platform::Color::Black() : swatch;
  }
}

void UIManager::FinishTime() {
  const LevelManager* manager = LevelManager::Live();
  // The leader is the last in the ranking; of tied characters, the one later in the cast.
  const bool playerLeads = manager && numberOfCharacters > 0 &&
                           manager->charactersInOrder.size() >= static_cast<size_t>(numberOfCharacters) &&
                           manager->charactersInOrder[static_cast<size_t>(numberOfCharacters - 1)] ==
                               manager->mainCharacter;
  if (playerLeads) {
    WinGame();
  } else {
    TryAgain();
  }
}

void UIManager::WinGame() {
  // The last opponent's death is seen by the ranking step, which may run before this HUD's step:
  // rebuild the rows once so the final board marks it. The ranking was sorted in that same step.
  if (LevelManager::IsPlaying()) UpdateLeaderboard();
  if (LevelManager* manager = LevelManager::Live()) manager->gameState = LevelManager::GameState::Win;
  SoundEvents::Raise(GameSound::Win);
  ShowEndPanel(winPanel);
}

void UIManager::TryAgain() {
  if (LevelManager* manager = LevelManager::Live()) manager->gameState = LevelManager::GameState::Lose;
  SoundEvents::Raise(GameSound::Lose);
  ShowEndPanel(tryAgainPanel);
}

void UIManager::LoseGame() {
  // Greying is cosmetic: without a saturation setting the match must still end.
  if (volume && volume->hasColorSaturation) {
    Animate::Saturation(*volume, kDeadSaturation, kEndFadeSeconds, Easing::Type::Linear);
  } else {
    platform::Log::Error("UIManager: 'volume' has no colour-saturation setting to grey the screen");
  }
  LevelManager* manager = LevelManager::Live();
  if (manager && manager->mainCharacter && manager->mainCharacter->characterMesh) {
    const int layer = platform::Layers::NameToLayer(kDeadPlayerLayer);
    if (layer >= 0) manager->mainCharacter->characterMesh->SetLayer(layer);
  }
  if (manager) manager->gameState = LevelManager::GameState::Lose;
  SoundEvents::Raise(GameSound::Lose);
  ShowEndPanel(losePanel);
}

void UIManager::ShowEndPanel(const platform::Ref<platform::Panel>& panel) {
  HideInPlayControls();
  if (!panel) return;
  panel->alpha = 0.0f;
  panel->GetSceneObject().SetActive(true);
  Animate::Opacity(*panel, 1.0f, kEndFadeSeconds, Easing::Type::Linear);
}

void UIManager::HideInPlayControls() {
  // Nothing under an end panel asks for play any more: the gallon hint, the on-screen joystick
  // (switched off, so a finger still down does not bring it back) and the pause button.
  if (gallonFill) gallonFill->SetActive(false);
  if (framework::TouchJoystick* stick = framework::TouchJoystick::Instance()) {
    stick->SetEnabled(false);
    if (platform::RectTransform* graphic = stick->joystick.Live()) graphic->GetSceneObject().SetActive(false);
  }
  if (PauseMenu* pause = PauseMenu::InstanceRef().Live()) {
    if (platform::Button* button = pause->pauseButton.Live()) button->GetSceneObject().SetActive(false);
  }
}

void UIManager::SetGallonFill(bool state) {
  // A hint due after the match ended (the player ran dry just before) stays hidden.
  const LevelManager* manager = LevelManager::Live();
  if (state && manager && (manager->gameState == LevelManager::GameState::Win ||
                           manager->gameState == LevelManager::GameState::Lose)) {
    return;
  }
  const auto* levels = framework::GameLevelsController::InstanceRef().Live();
  if (!levels || levels->GetLevelFakeNumber() != kHintLevel) return;
  if (count >= kMaxHintHides) return;  // hidden twice already: the hint is done
  if (!state) ++count;
  if (gallonFill) gallonFill->SetActive(state);
}

}  // namespace game
