#pragma once

#include <cstdint>

#include "app/autopilot/novice_steering.h"
#include "framework/input/camera_view.h"
#include "platform/core/math.h"

namespace platform {
class ScriptedInput;
class Transform;
}  // namespace platform

namespace game {
class CharacterActions;
class GridElement;
class GridGenerator;
class LevelManager;
}  // namespace game

namespace app {

// A bot in the player's seat. It only ever moves the scripted pointer, so the whole input chain
// runs as for a person: the first tap starts the match, then one long press is dragged around
// like a thumb on the on-screen joystick. While flying it steers the nozzle over land worth
// taking (unowned or a rival's, near and cheap first); when dry it walks to the nearest gallon
// and keeps away from flying rivals, which could drown it. On the end panel it presses the
// button (next level or retry). It reads the scene but never changes it; the default bot draws
// no random numbers and the beginner draws from the seeded generator, so a run stays a pure
// function of the seed. Allocation-free per frame.
class Autopilot {
 public:
  // Who sits in the seat: the default bot above, or a beginner with human limits (a reaction
  // time, rough aim, no planning; NoviceSteering) for measuring how hard the levels are.
  enum class Skill { Default, Novice };

  static constexpr float kStartDelay = 0.5f;        // seconds on the start panel before the tap
  static constexpr float kEndPanelDelay = 1.5f;     // seconds on the end panel before its button
  static constexpr float kRetargetInterval = 0.75f;  // seconds between fresh looks at the land
  static constexpr int kNearSearch = 4;   // tiles searched around the player, each way
  static constexpr int kFarSearch = 10;   // the wider search when nothing near is worth it
  static constexpr float kDangerRadius = 3.5f;     // flying rivals closer than this are fled
  static constexpr float kAttackerRadius = 5.0f;   // rivals hunting the player, fled from farther
  static constexpr float kFlightSpeed = 4.5f;      // units/s, for travel-time estimates
  static constexpr float kStickReach = 0.98f;      // share of the joystick radius used at most

  explicit Autopilot(platform::ScriptedInput& input);

  // Looks at the running match and sets this frame's pointer; call once per frame before the
  // input latch (FrameLoop::SetInputLatch).
  void Drive();

  // Whether the end panel's button gets pressed (the sim leaves the last match's panel up).
  void SetPressEndButtons(bool press) { pressEndButtons_ = press; }
  void SetSkill(Skill skill) { skill_ = skill; }
  Skill GetSkill() const { return skill_; }
  // The tile the autopilot is flying to, or -1.
  int32_t TargetTile() const { return targetTile_; }

 private:
  void ResetForNewMatch();
  void DriveStart();
  void DrivePlay(game::LevelManager& level);
  void DriveEnd();

  // Desired velocity as a fraction of full stick, in world x / z.
  platform::Vec2 SteerToLand(const game::LevelManager& level, const game::CharacterActions& me,
                             const platform::Transform& root);
  platform::Vec2 SteerToGallon(const game::LevelManager& level, const platform::Vec3& position) const;
  // Extra walking distance a gallon is worth avoiding for, from the flying rivals near it.
  float GallonDanger(const game::LevelManager& level, const platform::Vec2& spot) const;
  platform::Vec2 AwayFromRivals(const game::LevelManager& level, const game::CharacterActions& me,
                                const platform::Vec3& position) const;
  platform::Vec2 AwayFromWalls(const platform::Vec3& position) const;

  int32_t PickTile(const game::GridGenerator& board, const game::CharacterActions& me,
                   const platform::Vec3& position, int reach, float& bestScore) const;
  static float TileScore(const game::GridElement& tile, const game::CharacterActions& me,
                         const platform::Vec3& position);
  static bool Taken(const game::GridElement& tile, const game::CharacterActions& me);
  platform::Vec2 TowardNearestRival(const game::LevelManager& level, const game::CharacterActions& me,
                                    const platform::Vec3& position) const;

  // Holds the pointer at the stick that moves the player along `velocity` (world x / z).
  void Steer(const platform::Vec2& velocity);
  void Release();

  platform::ScriptedInput& input_;
  Skill skill_ = Skill::Default;
  NoviceSteering novice_;
  framework::CameraView view_;  // the camera's look rotation, kept while it holds its direction
  int loadsSeen_ = -1;
  bool startTapped_ = false;
  bool holding_ = false;
  bool endSeen_ = false;
  bool endPressed_ = false;
  bool pressEndButtons_ = true;
  double endSeenAt_ = 0.0;
  platform::Vec2 anchor_{0.0f};
  int32_t targetTile_ = -1;
  double retargetAt_ = 0.0;
};

}  // namespace app
