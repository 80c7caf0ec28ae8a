#pragma once

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

namespace game {

class CharacterActions;
class HeadingTurn;
class OpponentStateManager;

// One behaviour of an opponent, run by its OpponentStateManager. States are plain objects owned by
// the manager and reused on every switch, so each keeps its own target between visits.
class OpponentBaseState {
 public:
  virtual ~OpponentBaseState() = default;
  OpponentBaseState(const OpponentBaseState&) = delete;
  OpponentBaseState& operator=(const OpponentBaseState&) = delete;

  // Called each time the state becomes current (also when switching to it again).
  virtual void EnterState(OpponentStateManager& opponent) = 0;
  // Called every frame of play while the state is current.
  virtual void UpdateState(OpponentStateManager& opponent) = 0;
  // Called when another collider enters the opponent's trigger volume.
  virtual void EnterTrigger(OpponentStateManager& opponent, platform::Collider& other) = 0;

 protected:
  OpponentBaseState() = default;

  // Height of every flying target point: where the jet lifts a character.
  static constexpr float kFlyingHeight = 2.0f;

  // (x, flying height, z) of a transform's world position.
  static platform::Vec3 FlyingPointOf(const platform::Transform& transform);
  // A straight-line step of at most speed × frame step toward `point`, never past it.
  static void StepToward(platform::Transform& root, const platform::Vec3& point, float speed);
  // The same step; where `turn` last measured the way from the root to `point`, its length and
  // unit direction are taken instead of being worked out again.
  static void StepToward(platform::Transform& root, const platform::Vec3& point, float speed,
                         const HeadingTurn& turn);
  // Whether a record's jet is on (false without a jet).
  static bool JetActive(const CharacterActions& character);
  // Switches to attacking when the player is within the opponent's attack distance and on foot.
  static void AttackIfPlayerNear(OpponentStateManager& opponent, const CharacterActions& player);
  // The player's record of the running match; throws when none is set.
  static platform::Ref<CharacterActions> RequireMainCharacter();
};

}  // namespace game
