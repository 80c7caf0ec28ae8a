/*
 * Lays out a square hex board in a physics world for tests to collide with. BuildBoard creates the
 * tiles row by row, then the walls if asked, and returns their ids in a TestBoard, whose helpers
 * turn grid coordinates into positions and ids. The ids belong to the world passed in, so that
 * world must outlive their use.
 */
#pragma once

#include <vector>

#include "platform/physics/physics_world.h"
#include "game/match/board_layout.h"

namespace platform::physics_test {

inline constexpr int kTileLayer = 8;

// A board laid like the game's: hex prisms of flat width `tileSize` in offset rows, their tops
// at y = 0, and optionally the four zero-thick walls around them.
struct TestBoard {
  std::vector<ColliderId> tiles;
  std::vector<ColliderId> walls;
  float tileSize = 1.0f;
  float tileHeight = 0.5f;
  int count = 0;

  // Odd rows shift half a tile to the left: with unit tiles, tile (0, 1) has x = -0.5. Half the
  // tile height below zero puts the top at y = 0.
  Vec3 TileCenter(int x, int z) const {
    const float shift = (z % 2 == 1) ? tileSize * 0.5f : 0.0f;
    return Vec3{tileSize * static_cast<float>(x) - shift, -tileHeight * 0.5f,
                tileSize * static_cast<float>(z) * game::kRowPitch};
  }
  // Expects x and z from 0 to count - 1; an x equal to count would name the first tile of the next
  // row.
  ColliderId Tile(int x, int z) const { return tiles[static_cast<size_t>(x + z * count)]; }
};

inline TestBoard BuildBoard(PhysicsWorld& world, int count, bool withWalls = false,
                            float tileSize = 1.0f) {
  TestBoard board;
  board.count = count;
  board.tileSize = tileSize;
  for (int z = 0; z < count; ++z) {
    for (int x = 0; x < count; ++x) {
      ColliderDef def;
      def.shape = Shape::HexPrismFromWidth(tileSize, board.tileHeight);
      def.pose.position = board.TileCenter(x, z);
      def.layer = kTileLayer;
      // Equals the tile's index in the tiles list, so a hit can be traced back to its grid cell.
      def.userData = static_cast<uint64_t>(x + z * count);
      board.tiles.push_back(world.CreateCollider(def));
    }
  }
  if (withWalls) {
    const float maxWidth = tileSize * static_cast<float>(count);
    const float maxHeight = tileSize * static_cast<float>(count) * game::kRowPitch;
    // Turns a box's long x side along z for the left and right walls.
    const Quat sideways = math::FromEulerDegrees(Vec3{0.0f, 90.0f, 0.0f});
    struct Wall {
      Vec3 position;
      Quat rotation;
      Vec3 size;
    };
    const Wall walls[4] = {
        {{maxWidth * 0.5f, 0.0f, 0.0f}, math::Identity(), {maxWidth + 10.0f, 20.0f, 0.0f}},
        {{maxWidth * 0.5f, 0.0f, maxHeight - 0.5f},
         math::Identity(),
         {maxWidth + 10.0f, 20.0f, 0.0f}},
        {{-0.5f, 0.0f, maxHeight * 0.5f}, sideways, {tileSize * count, 20.0f, 0.0f}},
        {{maxWidth - 0.8f, 0.0f, maxHeight * 0.5f}, sideways, {tileSize * count, 20.0f, 0.0f}},
    };
    for (const Wall& wall : walls) {
      ColliderDef def;
      def.shape = Shape::Box(wall.size);
      def.pose = Pose{wall.position, wall.rotation};
      board.walls.push_back(world.CreateCollider(def));
    }
  }
  return board;
}

}  // namespace platform::physics_test
