#pragma once

// Names and numbers of the enumerations that the tween components keep in editor-set fields.

#include <iterator>

#include "framework/tween/easing.h"
#include "platform/assets/field_visitor.h"
#include "platform/input/input.h"

namespace platform {

template <>
struct EnumTraits<framework::Tween::Easing::Type> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {
        {"Linear", 0},         {"QuadraticIn", 1},     {"QuadraticOut", 2},
        {"QuadraticInOut", 3}, {"CubicIn", 4},         {"CubicOut", 5},
        {"CubicInOut", 6},     {"QuaternaryIn", 7},    {"QuaternaryOut", 8},
        {"QuaternaryInOut", 9}, {"ExpoIn", 10},        {"ExpoOut", 11},
        {"ExpoInOut", 12},     {"SineIn", 13},         {"SineOut", 14},
        {"SineInOut", 15},     {"EaseInBack", 16},     {"EaseOutBack", 17},
        {"ElasticOut", 18},    {"BounceIn", 19},       {"BounceOut", 20},
        {"BounceInOut", 21},
    };
    return {entries, std::size(entries)};
  }
};

// Keys as scene files name them. Belongs with the input service; kept here until it has one.
template <>
struct EnumTraits<Key> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {
        {"W", 0},      {"A", 1},      {"S", 2},          {"D", 3},         {"Up", 4},
        {"Down", 5},   {"Left", 6},   {"Right", 7},      {"Space", 8},     {"LeftShift", 9},
        {"R", 10},     {"Escape", 11}, {"Return", 12},   {"F12", 13},
    };
    return {entries, std::size(entries)};
  }
};

}  // namespace platform
