#pragma once

#include <cstdint>
#include <iterator>

#include "platform/assets/field_visitor.h"

namespace game {

// How far a tile has grown; GridElement::State names the same type.
enum class TileState : int32_t { Empty = 0, Simple = 1, Fortified = 2, MegaFortified = 3 };

}  // namespace game

namespace platform {

template <>
struct EnumTraits<game::TileState> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {
        {"Empty", 0}, {"Simple", 1}, {"Fortified", 2}, {"MegaFortified", 3}};
    return {entries, std::size(entries)};
  }
};

}  // namespace platform
