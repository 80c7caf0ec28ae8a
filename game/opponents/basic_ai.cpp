/*
 * Flies an opponent between randomly drawn tiles, driven by physics steps. One step draws a tile
 * and stores a point at flying height over it; the following steps move the root there and turn
 * the model, until arrival clears goingToPosition and the next step draws again.
 */
#include "game/opponents/basic_ai.h"

#include <stdexcept>

#include "game/characters/character_actions.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/scene/transform.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

namespace {
// Share of the remaining turn taken per step: with a fixed heading about 0.7 * 0.7 = 0.49 of it is
// left after two steps, so the turn slows as it closes.
constexpr float kTurnFraction = 0.3f;
}  // namespace

void BasicAI::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "character", character);
  Field(visitor, "speed", speed);
}

void BasicAI::OnPhysicsStep() {
  if (!goingToPosition) {
    // Choosing takes a step of its own: no motion in it.
    ChooseTarget();
    return;
  }
  platform::Transform& root = GetTransform();
  // MoveTowards stops at the target instead of passing it. At speed 5 a step of 0.02 seconds
  // covers at most 0.1 units.
  root.SetPosition(
      math::MoveTowards(root.Position(), targetPos, speed * platform::Time::DeltaTime()));
  ProcessCharacterRotation();
  if (glm::distance(targetPos, root.Position()) < kArrivalDistance) goingToPosition = false;
}

void BasicAI::ChooseTarget() {
  const GridGenerator* board = GridGenerator::Live();
  if (!board || !board->Built())
    throw std::runtime_error("BasicAI needs a built board with at least one tile");
  const int count = board->NumberOfHexagons();
  // Tile ids run from 0 to count - 1, so the draw relies on Range leaving out its upper bound;
  // GetGridElement throws for count itself.
  platform::Transform& tile =
      board->GetGridElement(platform::Random::Shared().Range(0, count)).GetTransform();
  target = platform::Ref<platform::Transform>(&tile);
  const Vec3 position = tile.Position();
  targetPos = Vec3(position.x, kFlyingHeight, position.z);
  goingToPosition = true;
}

void BasicAI::ProcessCharacterRotation() {
  if (!goingToPosition) return;
  CharacterActions* record = character.Get();
  if (!record) return;
  // Taken from the root, not the model, and with its pitch kept.
  const Vec3 direction = targetPos - GetTransform().Position();
  // Squared length, so this means closer than 0.00001 units: too short to give LookRotation a
  // usable direction.
  if (glm::dot(direction, direction) < 1e-10f) return;
  platform::Transform& model = record->GetTransform();
  model.SetLocalRotation(
      math::Nlerp(model.LocalRotation(), math::LookRotation(direction, math::kUp), kTurnFraction));
}

}  // namespace game
