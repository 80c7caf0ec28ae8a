#pragma once

#include <array>

#include "platform/core/math.h"

namespace platform {
class Transform;
}

namespace game {
class CharacterActions;
class LevelManager;
}  // namespace game

namespace app {

// How a beginner steers: it looks at the match a few times a second, acts on what it saw a
// reaction time later, aims roughly, and plans nothing ahead. Flying, it heads for the nearest
// tile that is not yet its own; dry, for the nearest gallon, stepping away only from a flying
// rival that is already close. Every random draw goes through the shared seeded generator.
// Allocation-free.
class NoviceSteering {
 public:
  static constexpr float kReactionDelay = 0.25f;  // seconds from a look to the hands acting on it
  static constexpr float kLookInterval = 0.25f;   // seconds between looks
  static constexpr float kAimError = 25.0f;       // degrees the stick is off, at most, each way
  static constexpr float kLeastPush = 0.7f;       // the weakest share of a full push it gives
  static constexpr float kFleeRadius = 2.5f;      // flying rivals this close are run from
  static constexpr float kHover = 0.3f;           // units from a tile's centre that count as over it

  void Reset();
  // The stick (world x / z velocity as a share of full speed) the beginner holds at `now`.
  platform::Vec2 Drive(const game::LevelManager& level, const game::CharacterActions& me,
                       const platform::Transform& root, double now);

 private:
  struct Decision {
    double actAt = 0.0;
    platform::Vec2 stick{0.0f};
  };

  // What the beginner wants from what it sees now, before its hands get it slightly wrong.
  platform::Vec2 Decide(const game::LevelManager& level, const game::CharacterActions& me,
                        const platform::Transform& root) const;
  platform::Vec2 TowardNearestFreeTile(const game::CharacterActions& me, const platform::Vec3& nozzle) const;
  platform::Vec2 TowardNearestGallon(const game::LevelManager& level, const platform::Vec3& position) const;
  platform::Vec2 AwayFromCloseRivals(const game::LevelManager& level, const game::CharacterActions& me,
                                     const platform::Vec3& position) const;
  static platform::Vec2 Fumble(const platform::Vec2& stick);

  std::array<Decision, 4> pending_{};  // decisions waiting for the reaction time, oldest first
  int pendingCount_ = 0;
  double nextLook_ = 0.0;
  platform::Vec2 held_{0.0f};
};

}  // namespace app
