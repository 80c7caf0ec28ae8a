#pragma once

#include "platform/render/render_frame.h"

namespace app {

struct SampleFrameOptions {
  int boardSize = 12;  // tiles per side
  int characters = 6;  // the first is the player, in the middle of the board
  bool hud = true;
  bool environment = true;  // sky, distance fog and a fog plane under the board
  float saturation = 1.0f;
};

// A representative match picture built without a scene: a board of owned, grassed and wooded
// tiles, hovering characters with their beams, gallons, a burst, the highlight under the player
// and a HUD. Used for the renderer's benchmarks, looks and smoke tests.
class SampleFrame {
 public:
  // The meshes are named by game::GameMesh ids (a renderer given the game's meshes draws it).
  static void Build(const SampleFrameOptions& options, platform::RenderFrame& frame);
  // World position of tile (x, z) on a board of unit tiles (odd rows shifted half a tile to −x).
  static platform::Vec3 TilePosition(int x, int z);
};

}  // namespace app
