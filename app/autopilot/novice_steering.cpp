/*
 * Steers like a beginner: it looks at the match at intervals, blurs each decision with a random
 * aim error and acts on it only after a delay. Drive queues the decisions in pending_ and returns
 * held_, the last one whose time has come, so the stick stays put between looks. Decide picks the
 * plain nearest goal, a gallon on foot or a tile in flight, without weighing costs. Reset must run
 * between matches, or old decisions would steer the new one.
 */
#include "app/autopilot/novice_steering.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/pilot_sight.h"
#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "platform/core/random.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace app {
namespace {

using game::CharacterActions;
using platform::Vec2;
using platform::Vec3;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

constexpr auto Flat = PilotSight::Flat;
constexpr auto Normalized = PilotSight::Normalized;
constexpr auto IsFlying = PilotSight::IsFlying;

// The tile counts for `me` once its land unit is `me`'s.
bool Mine(const game::GridElement& tile, const CharacterActions& me) {
  // An owned tile that is still Empty doesn't count, so the beginner goes on watering it.
  return tile.LandOwner().Get() == &me && tile.currentState != game::GridElement::State::Empty;
}

}  // namespace

// The old entries may stay in pending_, as nothing past pendingCount_ is read.
void NoviceSteering::Reset() {
  pendingCount_ = 0;
  nextLook_ = 0.0;
  held_ = Vec2(0.0f);
}

Vec2 NoviceSteering::Drive(const game::LevelManager& level, const CharacterActions& me,
                           const platform::Transform& root, double now) {
  // When the queue is full the look is put off, not dropped: nextLook_ stays as it is, so the look
  // happens as soon as a slot is free.
  if (now >= nextLook_ && pendingCount_ < static_cast<int>(pending_.size())) {
    // The error is drawn once per look and stored with the decision. Drawing it every frame would
    // make the stick tremble and average the error away.
    pending_[static_cast<size_t>(pendingCount_++)] = {now + kReactionDelay, Fumble(Decide(level, me, root))};
    nextLook_ = now + kLookInterval;
  }
  // The hands catch up with every look whose reaction time has passed.
  while (pendingCount_ > 0 && pending_[0].actAt <= now) {
    held_ = pending_[0].stick;
    // Moves the used front entry behind the waiting ones, where the smaller count leaves it free
    // for reuse.
    std::rotate(pending_.begin(), pending_.begin() + 1, pending_.begin() + pendingCount_);
    --pendingCount_;
  }
  return held_;
}

Vec2 NoviceSteering::Decide(const game::LevelManager& level, const CharacterActions& me,
                            const platform::Transform& root) const {
  const Vec3 position = root.Position();
  if (!IsFlying(me)) {
    return platform::math::ClampMagnitude(
        TowardNearestGallon(level, position) + AwayFromCloseRivals(level, me, position), 1.0f);
  }
  const game::WaterJet* jet = me.jet.Live();
  const Vec3 nozzle = jet && jet->FirePoint ? jet->FirePoint->GetTransform().Position() : position;
  // Measured from the nozzle, since that is what has to be over the tile.
  return TowardNearestFreeTile(me, nozzle);
}

// Goes by distance alone over the whole board; a rival's tile is worth no more than an unowned
// one.
Vec2 NoviceSteering::TowardNearestFreeTile(const CharacterActions& me, const Vec3& nozzle) const {
  const game::GridGenerator* board = game::GridGenerator::Live();
  if (!board || !board->Built()) return Vec2(0.0f);
  float nearest = 1e30f;
  Vec2 offset(0.0f);
  for (int32_t id = 0; id < board->NumberOfHexagons(); ++id) {
    const game::GridElement& tile = board->GetGridElement(id);
    if (Mine(tile, me)) continue;
    const Vec2 toTile = Flat(tile.GetTransform().Position()) - Flat(nozzle);
    const float distance = glm::length(toTile);
    if (distance < nearest) {
      nearest = distance;
      offset = toTile;
    }
  }
  // Over the tile it waits for the water to work; short of it, it pushes the stick all the way.
  if (nearest <= kHover || nearest == 1e30f) return Vec2(0.0f);
  return Normalized(offset);
}

// Looks at everybody's gallons and ignores rivals flying near them; only AwayFromCloseRivals
// reacts to those.
Vec2 NoviceSteering::TowardNearestGallon(const game::LevelManager& level, const Vec3& position) const {
  float nearest = 1e30f;
  Vec2 toward(0.0f);
  for (const auto& entry : level.characters) {
    const CharacterActions* character = entry.Get();
    if (!character) continue;
    for (const auto& gallon : character->waterGallons) {
      const platform::Transform* spot = gallon.Live();
      if (!spot || spot->GetSceneObject().IsPendingDestroy()) continue;
      const Vec2 offset = Flat(spot->Position()) - Flat(position);
      const float distance = glm::length(offset);
      if (distance < nearest) {
        nearest = distance;
        toward = Normalized(offset);
      }
    }
  }
  return toward;
}

Vec2 NoviceSteering::AwayFromCloseRivals(const game::LevelManager& level, const CharacterActions& me,
                                         const Vec3& position) const {
  Vec2 away(0.0f);
  for (const auto& entry : level.characters) {
    const CharacterActions* rival = entry.Live();
    if (!rival || rival == &me || rival->dead || !IsFlying(*rival)) continue;
    const platform::Transform* root = PilotSight::RootOf(*rival);
    if (!root) continue;
    const Vec2 offset = Flat(position) - Flat(root->Position());
    // Each rival within the radius pushes with full strength, however near it is, so rivals on
    // opposite sides cancel out.
    if (glm::length(offset) < kFleeRadius) away += Normalized(offset);
  }
  return away;
}

Vec2 NoviceSteering::Fumble(const Vec2& stick) {
  // A resting stick has no direction to blur, and returning here draws no random numbers. A change
  // to this test shifts the shared sequence for everything drawn afterwards.
  if (stick.x == 0.0f && stick.y == 0.0f) return stick;
  platform::Random& random = platform::Random::Shared();
  // The angle is drawn before the push; swapping the two would change the run that a seed gives.
  const float angle = random.Range(-kAimError, kAimError) * kDegToRad;
  const float push = random.Range(kLeastPush, 1.0f);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // Rotates the stick and then shortens it. Turned by 10 degrees with a push of 0.8, (1, 0)
  // becomes about (0.79, 0.14). The push is at most 1, so the stick never grows.
  return Vec2(c * stick.x - s * stick.y, s * stick.x + c * stick.y) * push;
}

}  // namespace app
