#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/foundation/singleton_component.h"
#include "game/match/board_layout.h"
#include "game/match/changed_tiles.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace game {

class GridElement;

// Builds the playing field once, at its first activation: a square patch of hexagonal tiles in
// offset rows (odd rows shifted half a tile toward -x, rows kRowPitch of a tile apart), four walls around
// it and the rectangle other code uses as the board's bounds. Owns the tile numbering:
// id(x, z) = x + z * height, and a fixed rule for the six neighbour ids of a coordinate.
class GridGenerator : public framework::SingletonComponent<GridGenerator> {
 public:
  static constexpr float kWallHeight = 20.0f;
  static constexpr float kWallOverhang = 10.0f;  // extra length of the near and far walls
  // Depth of every wall, outward from its inner face. A wall of no depth lets a character that
  // is pushed (by a rival, or a long step) past its plane be resolved out on the far side.
  static constexpr float kWallThickness = 4.0f;
  static constexpr int kMaxYawDegrees = 180;
  // Largest width or height a file may give (40,000 tiles).
  static constexpr int32_t kMaxSide = 200;

  static constexpr const char* kTypeName = "GridGenerator";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;
  void OnStart() override;
  // Refreshes the tiles whose waterer changed since the last step.
  void OnPhysicsStep() override { changedTiles_.RefreshAll(); }

  // The live board of the running scene, or nullptr.
  static GridGenerator* Live() { return InstanceRef().Live(); }

  // The six neighbour ids of (x, z) for a board of row stride `stride`, in slot order; not
  // clipped to the board. The diagonal column follows the parity of x.
  static std::array<int32_t, 6> NeighborIds(int32_t x, int32_t z, int32_t stride);

  // In 64 bits: a board built in code is not held to the file's bound.
  int32_t NumberOfHexagons() const {
    const int64_t count = static_cast<int64_t>(width) * static_cast<int64_t>(height);
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
  }
  // The tile stored under `id`; throws std::out_of_range outside [0, NumberOfHexagons).
  GridElement& GetGridElement(int32_t id) const;
  // Id of a coordinate pair, each component truncated toward zero.
  int32_t GetId(const platform::Vec2& coordinate) const;
  // A tile under one of the six neighbour ids of `coordinates`, drawn at random. Every neighbour
  // id of `coordinates` must lie on the board.
  GridElement& CalculateNeighbors(const platform::Vec2& coordinates) const;

  // The board's extent in world x and z (read tile 0's size; valid once the board is built).
  float MinWidth() const { return 0.0f; }
  float MaxWidth() const;
  float MinHeight() const { return 0.0f; }
  float MaxHeight() const;
  // The rectangle in world x and z that the four walls enclose: the near wall stands on z = 0,
  // the far one 0.5 inside MaxHeight, the left one 0.5 outside x = 0 and the right one 0.8
  // inside MaxWidth. A character's root never leaves it (valid once the board is built).
  struct Rect {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
    bool Contains(float x, float z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
    Rect Inset(float margin) const { return {minX + margin, maxX - margin, minZ + margin, maxZ - margin}; }
  };
  Rect InsideWalls() const;
  // Has `tile` refresh its outline at the next physics step, in the order the tiles were laid.
  void RefreshAtNextStep(GridElement& tile);

  // Whether the board has been laid.
  bool Built() const { return !gridElements.empty(); }

  // Editor-set.
  platform::TemplateRef gridElement;  // one tile (a GridElement on the template's root)
  int32_t width = 0;                  // columns along world x
  int32_t height = 0;                 // rows along world z; also the id stride
  int32_t size = 0;                   // kept for scene files
  platform::Ref<platform::Transform> parent;
  platform::TemplateRef boundary;  // one wall (a BoxCollider on the template's root)
  platform::Ref<platform::Transform> boundaryParent;

 private:
  void GenerateGrid();
  void GenerateBoundaries();
  void SpawnWall(const platform::Vec3& position, const platform::Vec3& colliderSize,
                 bool turnToSide);
  float TileWidth() const;

  bool displace = false;
  bool rejected_ = false;  // the editor values describe no valid board; nothing is built
  std::vector<GridElement*> gridElements;
  ChangedTiles changedTiles_;
};

}  // namespace game
