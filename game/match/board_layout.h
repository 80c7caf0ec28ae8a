#pragma once

namespace game {

// Rows of hexagons are this fraction of a tile apart: a tile's centre sits at z = row * width *
// kRowPitch, so neighbouring rows interlock.
inline constexpr float kRowPitch = 0.862f;

}  // namespace game
