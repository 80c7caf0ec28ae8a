/*
 * Turns the state of the running match into one scripted pointer per frame. Drive notices scene
 * loads, then hands over by game state: a single tap to start, a held and dragged press during
 * play, a tap on a panel button at the end. During play a steering method yields a wanted velocity
 * in world x / z, and Steer converts that into a pointer offset from anchor_ by undoing the
 * camera's turn. holding_ records whether the press is down, so Steer and Release must be the ones
 * to begin and end it. The per-match fields are valid only after ResetForNewMatch has run.
 */
#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/pilot_sight.h"
#include "framework/input/input_controller.h"
#include "framework/input/touch_joystick.h"
#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/board_layout.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/opponents/opponent_state_manager.h"
#include "game/presentation/ui_manager.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/loop/scene_manager.h"
#include "platform/render/components/camera.h"
#include "platform/scene/transform.h"
#include "platform/ui/components/button.h"
#include "platform/ui/components/rect_transform.h"

namespace app {
namespace {

using game::CharacterActions;
using game::GridElement;
using game::LevelManager;
using platform::Vec2;
using platform::Vec3;

// Also stops the stick from swinging back and forth over the tile's centre while the water does
// its work.
constexpr float kArrival = 0.12f;       // units; closer than this the nozzle hovers
constexpr float kSlowdown = 0.6f;       // units over which the stick eases off before arriving
constexpr float kMinStick = 0.25f;      // the least stick used while still travelling
// Without this margin two tiles of nearly equal score could take turns as the target, and the
// nozzle would finish neither.
constexpr float kSwitchMargin = 1.3f;   // a new tile must score this much better to be chosen
constexpr float kWallMargin = 0.8f;     // units from the board's edge where walls push back
constexpr float kTravelPadding = 0.35f; // seconds added to every tile's cost
constexpr float kGallonDangerWeight = 1.5f;  // units of detour per unit a rival is inside its reach

// The novice steering takes the same helpers from PilotSight, so a change there affects both bots.
constexpr auto Flat = PilotSight::Flat;
constexpr auto Normalized = PilotSight::Normalized;
constexpr auto IsFlying = PilotSight::IsFlying;
constexpr auto RootOf = PilotSight::RootOf;

}  // namespace

// Keeps a reference only, so the scripted input has to outlive the autopilot.
Autopilot::Autopilot(platform::ScriptedInput& input) : input_(input) {}

// Puts every per-match field back before the new scene is driven. endSeenAt_ is left alone because
// DriveEnd writes it before reading it once endSeen_ is false. With targetTile_ at -1, the first
// flying frame searches for a tile whatever retargetAt_ holds.
void Autopilot::ResetForNewMatch() {
  startTapped_ = false;
  holding_ = false;
  endSeen_ = false;
  endPressed_ = false;
  targetTile_ = -1;
  retargetAt_ = 0.0;
  novice_.Reset();
  // Where a right thumb rests on a portrait phone.
  anchor_ = Vec2(static_cast<float>(platform::Screen::Width()) * 0.5f,
                 static_cast<float>(platform::Screen::Height()) * 0.3f);
  // Lifts any press carried over from the previous scene, in step with holding_ being false, so
  // that the next Steer starts a new touch.
  input_.SetPointer(anchor_, false);
}

void Autopilot::Drive() {
  if (const platform::SceneManager* scenes = platform::SceneManager::Current()) {
    // loadsSeen_ begins at -1, so the first scene counts as a new load too, and anchor_ is set
    // before anything taps or steers with it.
    if (scenes->LoadCount() != loadsSeen_) {
      loadsSeen_ = scenes->LoadCount();
      ResetForNewMatch();
    }
  }
  LevelManager* level = LevelManager::Live();
  if (!level) {
    // With no live level there is nobody to steer, and a press left down would carry on into
    // whatever comes next.
    Release();
    return;
  }
  switch (level->gameState) {
    case LevelManager::GameState::Start:
      DriveStart();
      break;
    case LevelManager::GameState::Play:
      DrivePlay(*level);
      break;
    case LevelManager::GameState::Lose:
    case LevelManager::GameState::Win:
      DriveEnd();
      break;
  }
}

// Taps once per match. The startTapped_ flag is needed because the game state may still be Start
// on the following frames.
void Autopilot::DriveStart() {
  if (startTapped_ || platform::Time::SceneTime() < kStartDelay) return;
  input_.Tap(anchor_);
  startTapped_ = true;
}

void Autopilot::DrivePlay(LevelManager& level) {
  const CharacterActions* me = level.mainCharacter.Live();
  const platform::Transform* root = me ? RootOf(*me) : nullptr;
  if (!root) {
    Release();
    return;
  }
  // The beginner replaces only the choice of velocity; its answer passes through the same Steer,
  // so both skills use the joystick alike.
  if (skill_ == Skill::Novice) {
    Steer(novice_.Drive(level, *me, *root, platform::Time::SceneTime()));
    return;
  }
  const Vec3 position = root->Position();
  Vec2 velocity(0.0f);
  if (IsFlying(*me)) {
    velocity = SteerToLand(level, *me, *root);
  } else {
    // The pull to a gallon has length 1 at most, while one rival can push with up to 2.5, so
    // fleeing wins at close range. For a hunting rival 2 units away the push is 2.5 * (5 - 2) / 5
    // = 1.5. Clamping after the sum keeps those proportions; clamping each part first would lose
    // them.
    velocity = SteerToGallon(level, position) + AwayFromRivals(level, *me, position) +
               AwayFromWalls(position);
    velocity = platform::math::ClampMagnitude(velocity, 1.0f);
  }
  Steer(velocity);
}

void Autopilot::DriveEnd() {
  // The thumb must be up before the button is tapped, or the tap would fall within the joystick's
  // long press.
  Release();
  const double now = platform::Time::SceneTime();
  // Notes the time on the first end frame only, so the delay counts from there: an end seen at
  // 40.0 s allows the tap from 41.5 s.
  if (!endSeen_) {
    endSeen_ = true;
    endSeenAt_ = now;
  }
  if (!pressEndButtons_ || endPressed_ || now < endSeenAt_ + kEndPanelDelay) return;
  const game::UIManager* ui = game::UIManager::InstanceRef().Live();
  if (!ui) return;
  // The first active panel that has a button with a rectangle gets the tap. If none is ready,
  // endPressed_ stays false and the next frame looks again.
  for (const platform::Panel* panel : {ui->winPanel.Live(), ui->losePanel.Live(), ui->tryAgainPanel.Live()}) {
    if (!panel || !panel->GetSceneObject().ActiveInHierarchy()) continue;
    const platform::Button* button = panel->GetSceneObject().GetComponentInChildren<platform::Button>();
    const platform::RectTransform* rect =
        button ? button->GetSceneObject().GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) continue;
    input_.Tap(rect->ScreenRect().Center());
    endPressed_ = true;
    return;
  }
}

// Picks or keeps a target tile, then returns a velocity that brings the nozzle over it. The costly
// search runs only when there is no valid target, the target has been taken, or the interval has
// run out.
Vec2 Autopilot::SteerToLand(const LevelManager& level, const CharacterActions& me,
                            const platform::Transform& root) {
  const game::GridGenerator* board = game::GridGenerator::Live();
  if (!board || !board->Built()) return Vec2(0.0f);
  const Vec3 position = root.Position();
  const double now = platform::Time::SceneTime();

  const bool targetValid = targetTile_ >= 0 && targetTile_ < board->NumberOfHexagons();
  // The range check has to come first, since targetTile_ may be -1 or lie outside the present
  // board.
  const bool done = targetValid && Taken(board->GetGridElement(targetTile_), me);
  if (!targetValid || done || now >= retargetAt_) {
    float bestScore = 0.0f;
    // The wide search runs only if the near one found no tile with a positive score, which keeps
    // the usual look small.
    int32_t best = PickTile(*board, me, position, kNearSearch, bestScore);
    if (best < 0) best = PickTile(*board, me, position, kFarSearch, bestScore);
    // Keep a target still worth having unless the new one is clearly better.
    if (targetValid && !done && best >= 0 && best != targetTile_) {
      // The old target's score is worked out afresh, as the player has moved since. At 0.8 against
      // a new 1.0 it stays, because 0.8 * 1.3 = 1.04; at 0.7 it gives 0.91 and loses.
      const float current = TileScore(board->GetGridElement(targetTile_), me, position);
      if (current * kSwitchMargin >= bestScore) best = targetTile_;
    }
    // May store -1. The target is then invalid, so the search repeats on the next frame instead of
    // waiting for the interval.
    targetTile_ = best;
    retargetAt_ = now + kRetargetInterval;
  }
  if (targetTile_ < 0) return TowardNearestRival(level, me, position);

  // The nozzle, not the root, has to reach the tile.
  const game::WaterJet* jet = me.jet.Live();
  const Vec3 nozzle = jet && jet->FirePoint ? jet->FirePoint->GetTransform().Position() : position;
  // Shifts the goal back by the nozzle's lead over the root. With the root at x = 2, the nozzle at
  // 2.5 and the tile at 5, the root aims for 4.5.
  const Vec2 goal = Flat(board->GetGridElement(targetTile_).GetTransform().Position()) -
                    (Flat(nozzle) - Flat(position));
  const Vec2 offset = goal - Flat(position);
  const float distance = glm::length(offset);
  if (distance < kArrival) return Vec2(0.0f);
  // Full stick from 0.6 units outwards, half at 0.3, and never below 0.25, so the last stretch
  // doesn't slow to a crawl.
  return Normalized(offset) * std::clamp(distance / kSlowdown, kMinStick, 1.0f);
}

// Scores the tiles in a square window around the player's cell and returns the best id, or -1 with
// bestScore at 0 when none scores above zero.
int32_t Autopilot::PickTile(const game::GridGenerator& board, const CharacterActions& me,
                            const Vec3& position, int reach, float& bestScore) const {
  const float width = board.GetGridElement(0).Size().x;
  // Written as a negation so that a NaN width is turned away along with zero and negative ones,
  // before the divisions below.
  if (!(width > 0.0f)) return -1;
  const int rows = board.height;
  const int columns = board.width;
  const int row = static_cast<int>(std::lround(position.z / (width * game::kRowPitch)));
  // Odd rows sit half a tile towards lower x. With a width of 1, x = 2.5 in an odd row gives
  // column 3. Testing against 0 also works for negative odd rows, whose remainder is -1.
  const float shift = (row % 2 != 0) ? width * 0.5f : 0.0f;
  const int column = static_cast<int>(std::lround((position.x + shift) / width));
  int32_t best = -1;
  bestScore = 0.0f;
  for (int z = std::max(0, row - reach); z <= std::min(rows - 1, row + reach); ++z) {
    for (int x = std::max(0, column - reach); x <= std::min(columns - 1, column + reach); ++x) {
      const int32_t id = x + z * rows;
      const float score = TileScore(board.GetGridElement(id), me, position);
      // Strictly greater, so tiles scoring 0 are never picked and the first one scanned wins a
      // tie.
      if (score > bestScore) {
        bestScore = score;
        best = id;
      }
    }
  }
  return best;
}

// Ownership alone doesn't finish a tile: while its state is still Empty the nozzle stays with it
// until the next look.
bool Autopilot::Taken(const GridElement& tile, const CharacterActions& me) {
  return tile.LandOwner().Get() == &me && tile.currentState != GridElement::State::Empty;
}

// Gain per second of estimated cost. At 4.5 units away with 1 s of watering, an unowned tile
// scores 1 / (1 + 1 + 0.35) = 0.43 and a rival's 0.85. The padding also keeps the division finite
// when travel and watering both cost nothing.
float Autopilot::TileScore(const GridElement& tile, const CharacterActions& me, const Vec3& position) {
  const auto& counted = tile.LandOwner();
  if (counted.Get() == &me) return 0.0f;  // already counted as ours
  // Taking a living rival's tile also costs that rival one.
  const float gain = counted ? 2.0f : 1.0f;
  const float effort = tile.WateringSecondsToOwn(me);
  const float travel = glm::length(Flat(tile.GetTransform().Position()) - Flat(position)) / kFlightSpeed;
  return gain / (travel + effort + kTravelPadding);
}

// Returns a unit direction, or zero when no living rival has a root. Rivals on foot count here
// too, unlike in the methods that flee.
Vec2 Autopilot::TowardNearestRival(const LevelManager& level, const CharacterActions& me,
                                   const Vec3& position) const {
  // Everything in reach is ours: go where the rivals are, their land is there.
  float nearest = 1e30f;
  Vec2 toward(0.0f);
  for (const auto& entry : level.characters) {
    const CharacterActions* rival = entry.Live();
    if (!rival || rival == &me || rival->dead) continue;
    const platform::Transform* root = RootOf(*rival);
    if (!root) continue;
    const Vec2 offset = Flat(root->Position()) - Flat(position);
    const float distance = glm::length(offset);
    if (distance < nearest) {
      nearest = distance;
      toward = Normalized(offset);
    }
  }
  return toward;
}

Vec2 Autopilot::SteerToGallon(const LevelManager& level, const Vec3& position) const {
  // Any gallon refills: the cheapest one of anybody's, where each flying rival near a gallon
  // makes it dearer (walking there would end under its water).
  float cheapest = 1e30f;
  Vec2 toward(0.0f);
  for (const auto& entry : level.characters) {
    const CharacterActions* character = entry.Get();  // a dead rival's gallons still lie about
    if (!character) continue;
    for (const auto& gallon : character->waterGallons) {
      const platform::Transform* spot = gallon.Live();
      // A gallon already marked for destruction can still be reached through its reference, and
      // walking to it would be wasted.
      if (!spot || spot->GetSceneObject().IsPendingDestroy()) continue;
      const Vec2 offset = Flat(spot->Position()) - Flat(position);
      // Danger is added as distance. A gallon 4 units away with a rival flying 1 unit from it
      // costs 4 + 1.5 * (5 - 1) = 10, so a clear one 9 units away is chosen.
      const float cost = glm::length(offset) + GallonDanger(level, Flat(spot->Position()));
      if (cost < cheapest) {
        cheapest = cost;
        toward = Normalized(offset);
      }
    }
  }
  return toward;
}

// Sums over all flying rivals, using the larger attacker radius whether or not they are hunting.
float Autopilot::GallonDanger(const LevelManager& level, const Vec2& spot) const {
  float danger = 0.0f;
  const CharacterActions* me = level.mainCharacter.Get();
  for (const auto& entry : level.characters) {
    const CharacterActions* rival = entry.Live();
    if (!rival || rival == me || rival->dead || !IsFlying(*rival)) continue;
    const platform::Transform* root = RootOf(*rival);
    if (!root) continue;
    const float distance = glm::length(Flat(root->Position()) - spot);
    if (distance < kAttackerRadius) danger += kGallonDangerWeight * (kAttackerRadius - distance);
  }
  return danger;
}

// Adds up one push per flying rival, growing evenly from 0 at the radius to 2.5 at no distance.
Vec2 Autopilot::AwayFromRivals(const LevelManager& level, const CharacterActions& me,
                               const Vec3& position) const {
  Vec2 away(0.0f);
  for (const auto& entry : level.characters) {
    const CharacterActions* rival = entry.Live();
    if (!rival || rival == &me || rival->dead || !IsFlying(*rival)) continue;
    const platform::Transform* root = RootOf(*rival);
    if (!root) continue;
    const auto* brain = root->GetSceneObject().GetComponent<game::OpponentStateManager>();
    // The current state is tested for null first; otherwise a missing state would equal an unset
    // Attacking and pass for hunting.
    const bool hunting = brain && brain->CurrentState() && brain->CurrentState() == brain->Attacking;
    const float radius = hunting ? kAttackerRadius : kDangerRadius;
    const Vec2 offset = Flat(position) - Flat(root->Position());
    const float distance = glm::length(offset);
    if (distance >= radius) continue;
    away += Normalized(offset) * (2.5f * (radius - distance) / radius);
  }
  return away;
}

Vec2 Autopilot::AwayFromWalls(const Vec3& position) const {
  const game::GridGenerator* board = game::GridGenerator::Live();
  if (!board || !board->Built()) return Vec2(0.0f);
  Vec2 push(0.0f);
  // Gives 0 inside the margin line, 1 at the low edge and -1 at the high one, and more beyond
  // them. With the low edge at 0, a value of 0.2 gives 0.6 / 0.8 = 0.75. DrivePlay clamps the
  // final sum.
  const auto edge = [](float value, float low, float high) {
    if (value < low + kWallMargin) return (low + kWallMargin - value) / kWallMargin;
    if (value > high - kWallMargin) return -(value - (high - kWallMargin)) / kWallMargin;
    return 0.0f;
  };
  push.x = edge(position.x, board->MinWidth(), board->MaxWidth());
  push.y = edge(position.z, board->MinHeight(), board->MaxHeight());
  return push;
}

// Works in two stages: the first call only presses at the anchor and drops its velocity, and later
// calls drag from there.
void Autopilot::Steer(const Vec2& velocity) {
  if (!holding_) {
    // The press that starts the thumb's touch; the stick starts centred.
    input_.SetPointer(anchor_, true);
    holding_ = true;
    return;
  }
  float radius = 0.0f;
  Vec3 forward = platform::math::kForward;
  if (const framework::TouchJoystick* stick = framework::TouchJoystick::Instance()) radius = stick->radius;
  if (const framework::InputController* controller = framework::InputController::InstanceRef().Live()) {
    // Takes the smaller radius, so that the drag fits both controls. With neither present it stays
    // 0 and the pointer rests on the anchor.
    radius = radius > 0.0f ? std::min(radius, controller->radius) : controller->radius;
  }
  if (const platform::Camera* camera = platform::Camera::Main()) forward = camera->GetTransform().Forward();

  // The joystick turns the stick into the camera's view, a linear map: invert it.
  const Vec2 right = view_.Turn(Vec2(1.0f, 0.0f), forward);
  const Vec2 up = view_.Turn(Vec2(0.0f, 1.0f), forward);
  // The turned axes are the columns of a 2x2 matrix, inverted by its determinant. With right = (0,
  // -1) and up = (1, 0), a wanted (1, 0) becomes the stick (0, 1), which the joystick turns back
  // into (1, 0).
  const float determinant = right.x * up.y - up.x * right.y;
  Vec2 stick = velocity;
  // Near zero the map can't be inverted, and the velocity is used as the stick unchanged.
  if (std::fabs(determinant) > 1e-4f) {
    stick = Vec2(up.y * velocity.x - up.x * velocity.y, -right.y * velocity.x + right.x * velocity.y) /
            determinant;
  }
  stick = platform::math::ClampMagnitude(stick, 1.0f);
  input_.SetPointer(anchor_ + stick * (radius * kStickReach), true);
}

// Sends the lift once; further calls do nothing until Steer presses again.
void Autopilot::Release() {
  if (!holding_) return;
  input_.SetPointer(anchor_, false);
  holding_ = false;
}

}  // namespace app
