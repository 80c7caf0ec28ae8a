#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace platform {
class MeshLibrary;
}

namespace game {

using platform::MeshData;
using platform::MeshId;
using platform::Vec3;

// The game's meshes; registered in this order, so their library ids are these values.
enum class GameMesh : MeshId {
  HexTile,        // 1 slot; top face at y = 0, flat-to-flat width 1 along x (the board's tile)
  GrassTufts,     // 3 slots (grass one, grass two, grass one); stands on y = 0
  Tree,           // 1 slot (a trunk tinted darker); stands on y = 0
  CharacterBody,  // 3 slots: suit, head, details (eyes, belt); feet at y = 0, facing +z
  WaterTank,      // 1 slot; pivot at its bottom so a y scale empties it from the top
  Nozzle,         // 1 slot; pivot at the outlet, the body goes up from it
  Gallon,         // 2 slots: jug, cap; stands on y = 0
  Quad,           // 1 slot; 1 × 1 in the xz plane, facing +y, double-sided
  Box,            // 1 slot; unit cube centred on the origin
  Count
};

inline constexpr MeshId ToMeshId(GameMesh mesh) { return static_cast<MeshId>(mesh); }

struct HexTileShape {
  float circumradius = 0.57735027f;  // centre to corner; flat-to-flat width is sqrt(3) × this
  float height = 0.3f;               // the prism spans y in [-height, 0]
  float bevel = 0.04f;               // the top rim is cut down and in by this much
};

// Where the parts of a character sit in the body's own space, for scene templates.
namespace character_rig {
inline constexpr Vec3 kTankMount{0.0f, 0.42f, -0.3f};    // WaterTank pivot
inline constexpr float kTankHeight = 0.42f;
inline constexpr Vec3 kNozzleMount{0.0f, 0.26f, -0.3f};  // Nozzle pivot (the beam starts here)
inline constexpr float kHeight = 1.2f;                   // top of the head
}  // namespace character_rig

// Generates the game's meshes in code and registers them, by the names the scene files use, with
// the looks their slots take when a scene leaves them without a material.
class GameMeshes {
 public:
  // Adds every GameMesh to an empty library, in order; throws std::logic_error when the library
  // already holds meshes (the ids would not be the GameMesh values).
  static void Register(platform::MeshLibrary& library);
  static std::string_view NameOf(GameMesh mesh);

  static MeshData Build(GameMesh mesh);

  static MeshData HexTile(const HexTileShape& shape = {});
  // Tufts spread over the top of a tile of the given shape.
  static MeshData GrassTufts(const HexTileShape& tile = {});
  static MeshData Tree(const HexTileShape& tile = {});
  static MeshData CharacterBody();
  static MeshData WaterTank();
  static MeshData Nozzle();
  static MeshData Gallon();
  static MeshData Quad();
  static MeshData Box();
};

}  // namespace game
