#include "game/opponents/opponent_base_state.h"

#include <stdexcept>

#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/core/time.h"
#include "platform/scene/transform.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

namespace {
constexpr float kTurnFraction = 0.3f;
constexpr float kZeroDirectionSquared = 1e-10f;
}  // namespace

Vec3 OpponentBaseState::FlyingPointOf(const platform::Transform& transform) {
  const Vec3 position = transform.Position();
  return Vec3(position.x, kFlyingHeight, position.z);
}

void OpponentBaseState::StepToward(platform::Transform& root, const Vec3& point, float speed) {
  root.SetPosition(math::MoveTowards(root.Position(), point, speed * platform::Time::DeltaTime()));
}

void OpponentBaseState::TurnHeadingToward(platform::Transform& model, const Vec3& point) {
  const Vec3 direction = point - model.Position();
  if (glm::dot(direction, direction) < kZeroDirectionSquared) return;
  const platform::Quat look = math::LookRotation(direction, math::kUp);
  const platform::Quat eased = math::Nlerp(model.LocalRotation(), look, kTurnFraction);
  // The heading is read off the world rotation the eased one would give, composed as the
  // transform composes it, so the model is written once and its world pose is not rebuilt
  // in between.
  const platform::Transform* parent = model.Parent();
  const platform::Quat parentRotation = parent ? parent->Rotation() : math::Identity();
  const platform::Quat world = parent ? glm::normalize(parentRotation * eased) : eased;
  const platform::Quat level = math::FromHeadingDegrees(math::HeadingDegrees(world));
  model.SetLocalRotation(parent ? glm::normalize(glm::inverse(parentRotation) * level) : level);
}

bool OpponentBaseState::JetActive(const CharacterActions& character) {
  const WaterJet* jet = character.jet.Get();
  return jet && jet->ActiveJet();
}

void OpponentBaseState::AttackIfPlayerNear(OpponentStateManager& opponent,
                                           const CharacterActions& player) {
  const float distance =
      glm::distance(opponent.GetTransform().Position(), player.GetTransform().Position());
  if (distance < opponent.AttackDistance() && !JetActive(player))
    opponent.SwitchState(opponent.Attacking);
}

platform::Ref<CharacterActions> OpponentBaseState::RequireMainCharacter() {
  const LevelManager* level = LevelManager::Live();
  if (!level || !level->mainCharacter.Get()) {
    throw std::runtime_error(
        "opponent states need the match's player character (LevelManager.mainCharacter)");
  }
  return level->mainCharacter;
}

}  // namespace game
