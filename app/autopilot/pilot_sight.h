#pragma once

#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "platform/core/math.h"
#include "platform/scene/transform.h"

namespace app {

// What the autopilots read off the match: positions on the board's plane and who is flying.
struct PilotSight {
  static platform::Vec2 Flat(const platform::Vec3& v) { return platform::Vec2(v.x, v.z); }

  static platform::Vec2 Normalized(const platform::Vec2& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : platform::Vec2(0.0f);
  }

  static bool IsFlying(const game::CharacterActions& character) {
    const game::WaterJet* jet = character.jet.Live();
    return jet && jet->ActiveJet();
  }

  static const platform::Transform* RootOf(const game::CharacterActions& character) {
    return character.GetTransform().Parent();
  }
};

}  // namespace app
