#pragma once

#include <cstdint>
#include <span>

#include "platform/core/math.h"
#include "platform/physics/collider_id.h"

namespace platform {

// Where a moving capsule touched something; bits of CapsuleMove::flags.
enum CollisionFlags : uint8_t {
  CollidedNone = 0,
  CollidedSides = 1,
  CollidedAbove = 2,
  CollidedBelow = 4,
};

// One collider the capsule ran into during a move.
struct CapsuleContact {
  Vec3 point{0.0f};   // on the capsule's surface, where it touches the other collider
  Vec3 normal{0.0f};  // unit, pointing from the other collider toward the capsule
  ColliderId other;
  uint64_t otherUserData = 0;
};

// Result of PhysicsWorld::MoveCapsule.
struct CapsuleMove {
  uint8_t flags = CollidedNone;
  Vec3 moved{0.0f};  // the displacement actually made, after collisions
  // One entry per collider hit, in the order first hit; owned by the world and valid until
  // the next move.
  std::span<const CapsuleContact> contacts;

  bool Below() const { return (flags & CollidedBelow) != 0; }
  bool Sides() const { return (flags & CollidedSides) != 0; }
  bool Above() const { return (flags & CollidedAbove) != 0; }
};

}  // namespace platform
