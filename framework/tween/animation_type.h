#pragma once

#include <cstdint>

#include "platform/assets/field_visitor.h"

namespace framework::Tween {

// Which value of a scene element an animation drives. The numbers are stored in editor-set
// fields, so they are fixed.
class AnimationType {
 public:
  enum class Transform : int32_t {
    Move = 0,         // world position
    MoveLocal = 1,    // local position
    Rotate = 2,       // world Euler angles, degrees
    RotateLocal = 3,  // local Euler angles, degrees
    Scale = 4,        // local scale
  };

  enum class Sprite : int32_t {
    Color = 0,
    R = 1,
    G = 2,
    B = 3,
    A = 4,
  };
};

}  // namespace framework::Tween

namespace platform {

template <>
struct EnumTraits<framework::Tween::AnimationType::Transform> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {
        {"Move", 0}, {"MoveLocal", 1}, {"Rotate", 2}, {"RotateLocal", 3}, {"Scale", 4}};
    return {entries, 5};
  }
};

template <>
struct EnumTraits<framework::Tween::AnimationType::Sprite> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Color", 0}, {"R", 1}, {"G", 2}, {"B", 3}, {"A", 4}};
    return {entries, 5};
  }
};

}  // namespace platform
