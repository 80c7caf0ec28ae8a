#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace platform {

enum class ShapeType : uint8_t { Box, Sphere, Capsule, HexPrism };

// The geometry of a collider in its own frame, centred on the collider's position.
// - Box: full size along the local axes; any size may be 0 (a zero-thick wall is a rectangle).
//   Boxes take the pose's full rotation.
// - Sphere: radius.
// - Capsule: always vertical (the pose's rotation is ignored); height includes both caps and is
//   never less than twice the radius.
// - HexPrism: vertical prism with flat sides facing local ±x and corners toward local ±z; radius
//   is the circumradius (centre to corner), height its full height. Only the pose's yaw (rotation
//   about y) is used, which keeps every query exact.
struct Shape {
  ShapeType type = ShapeType::Box;
  Vec3 size{1.0f};      // box only, units
  float radius = 0.5f;  // sphere, capsule: radius; hex prism: circumradius; units
  float height = 1.0f;  // capsule, hex prism: full height, units

  static Shape Box(const Vec3& size) { return Shape{ShapeType::Box, size, 0.0f, 0.0f}; }
  static Shape Sphere(float radius) { return Shape{ShapeType::Sphere, Vec3{0.0f}, radius, 0.0f}; }
  static Shape Capsule(float height, float radius) {
    return Shape{ShapeType::Capsule, Vec3{0.0f}, radius, height};
  }
  static Shape HexPrism(float circumradius, float height) {
    return Shape{ShapeType::HexPrism, Vec3{0.0f}, circumradius, height};
  }
  // A hex prism given by its flat-to-flat width (the tile size along x).
  static Shape HexPrismFromWidth(float flatToFlat, float height) {
    return HexPrism(flatToFlat / kSqrt3, height);
  }

  static constexpr float kSqrt3 = 1.7320508075688772f;
};

}  // namespace platform
