/*
 * Checks the board's dimensions at creation, then at start lays the tiles, the walls and the map
 * in that order, because everything after the tiles measures the board by the size of tile 0.
 * Tiles are created column by column but stored by id, and that one array serves the lookups, the
 * random neighbour draw and the bounds. Tiles whose waterer changed are queued here with their
 * laying order, and the next physics step refreshes them.
 */
#include "game/match/grid_generator.h"

#include <stdexcept>
#include <string>

#include "game/match/grid_element.h"
#include "game/match/map.h"
#include "platform/core/random.h"
#include "platform/physics/components/box_collider.h"
#include "platform/physics/components/physics.h"
#include "platform/scene/scene.h"

namespace game {
namespace {

constexpr float kFarWallInset = 0.5f;
constexpr float kLeftWallOffset = 0.5f;
constexpr float kRightWallInset = 0.8f;
// World y at which OnStart puts the map, centred over the board.
constexpr float kMapHeight = 1.0f;
// Colliders the board lays besides its tiles: the four walls round it.
constexpr size_t kWallCount = 4;

}  // namespace

void GridGenerator::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "gridElement", gridElement);
  // The tile count is width * height and every tile is a scene object: bounded at load.
  platform::FieldInRange(visitor, "width", width, 1, kMaxSide);
  // The ranges bound each side separately, so 10 by 20 still loads; OnCreate is what demands equal
  // sides.
  platform::FieldInRange(visitor, "height", height, 1, kMaxSide);
  Field(visitor, "size", size);
  Field(visitor, "parent", parent);
  Field(visitor, "boundary", boundary);
  Field(visitor, "boundaryParent", boundaryParent);
}

// With width 3 and height 2, tiles (2, 0) and (0, 1) would both get id 2, and one would overwrite
// the other in the array.
void GridGenerator::OnCreate() {
  SingletonComponent<GridGenerator>::OnCreate();
  // Ids use the row count as stride, so only a square board numbers every tile once, and the
  // bounds, walls and map all read tile 0.
  if (width < 1 || height < 1 || width != height) {
    // Set before the throw, so that an OnStart that still runs afterwards builds nothing.
    rejected_ = true;
    throw std::invalid_argument("GridGenerator: the board must be square with width == height >= 1"
                                " (width " + std::to_string(width) + ", height " +
                                std::to_string(height) + "); no board is built");
  }
}

void GridGenerator::OnStart() {
  if (rejected_) return;
  GenerateGrid();
  // The walls are only colliders; a board without a wall template simply has none.
  if (boundary) GenerateBoundaries();
  if (Map* map = Map::InstanceRef().Live()) {
    map->SetPosition(platform::Vec3(MaxWidth() * 0.5f, kMapHeight, MaxHeight() * 0.5f));
  }
}

// For (2, 3) and stride 10, x is even, so d is -1 and the ids are 33, 31, 22, 42, 41, 21. Callers
// draw a slot at random, so the slot order decides which tile a given draw yields.
std::array<int32_t, 6> GridGenerator::NeighborIds(int32_t x, int32_t z, int32_t stride) {
  const int32_t d = x % 2 == 0 ? -1 : 1;
  const auto id = [stride](int32_t column, int32_t row) { return column + row * stride; };
  return {id(x + 1, z), id(x - 1, z), id(x, z - 1), id(x, z + 1), id(x + d, z + 1),
          id(x + d, z - 1)};
}

GridElement& GridGenerator::GetGridElement(int32_t id) const {
  // The array's size is tested as well as the count: the count comes from width and height and is
  // positive before anything is laid, while the array is still empty. The null test covers slots
  // not yet filled during laying.
  if (id < 0 || id >= NumberOfHexagons() || static_cast<size_t>(id) >= gridElements.size() ||
      !gridElements[static_cast<size_t>(id)]) {
    throw std::out_of_range("GridGenerator: no tile with id " + std::to_string(id) +
                            " (the board holds ids 0.." + std::to_string(NumberOfHexagons() - 1) +
                            ")");
  }
  return *gridElements[static_cast<size_t>(id)];
}

int32_t GridGenerator::GetId(const platform::Vec2& coordinate) const {
  return static_cast<int32_t>(coordinate.x) + static_cast<int32_t>(coordinate.y) * height;
}

// Draws a single slot from 0 to 5 and does not redraw: an id off the board ends in the exception
// from GetGridElement.
GridElement& GridGenerator::CalculateNeighbors(const platform::Vec2& coordinates) const {
  const auto ids = NeighborIds(static_cast<int32_t>(coordinates.x),
                               static_cast<int32_t>(coordinates.y), height);
  return GetGridElement(ids[static_cast<size_t>(platform::Random::Shared().Range(0, 6))]);
}

void GridGenerator::RefreshAtNextStep(GridElement& tile) {
  // Tiles are laid column by column (see GenerateGrid).
  const int32_t layOrder = static_cast<int32_t>(tile.coordinates.x) * height +
                           static_cast<int32_t>(tile.coordinates.y);
  // The laying order is not the id: with height 10, tile (2, 3) is laid as number 23 but has id
  // 32.
  changedTiles_.Add(tile, layOrder);
}

float GridGenerator::TileWidth() const {
  if (gridElements.empty() || !gridElements[0]) {
    throw std::logic_error("GridGenerator: the board's bounds are read before it is built");
  }
  return gridElements[0]->Size().x;
}

float GridGenerator::MaxWidth() const { return TileWidth() * static_cast<float>(width); }

float GridGenerator::MaxHeight() const {
  return (TileWidth() * static_cast<float>(height)) * kRowPitch;
}

// With tiles 1 wide on a 10 by 10 board, x runs from -0.5 to 9.2. GenerateBoundaries places the
// walls from this same rectangle, so changing an inset here moves the wall too.
GridGenerator::Rect GridGenerator::InsideWalls() const {
  return {-kLeftWallOffset, MaxWidth() - kRightWallInset, MinHeight(), MaxHeight() - kFarWallInset};
}

void GridGenerator::GenerateGrid() {
  if (!gridElement) throw std::invalid_argument("GridGenerator: 'gridElement' is not set");
  // Sized in full up front because the ids of one column lie height apart, so slots are not filled
  // in sequence. From here on Built() is true, although the slots are still null.
  gridElements.assign(static_cast<size_t>(width) * static_cast<size_t>(height), nullptr);
  changedTiles_.Reserve(gridElements.size());
  platform::Scene& scene = GetScene();
  platform::Physics::ReserveColliders(scene, gridElements.size() + kWallCount);
  platform::Transform* tileParent = parent.Live();
  for (int32_t x = 0; x < width; ++x) {
    // Each column starts unshifted at row 0. Without the reset, an odd height would leave the flag
    // set and the next column would shift its even rows instead.
    displace = false;
    for (int32_t z = 0; z < height; ++z) {
      platform::SceneObject& copy = scene.Spawn(*gridElement, tileParent);
      GridElement* tile = copy.GetComponentInChildren<GridElement>(true);
      if (!tile) throw std::invalid_argument("GridGenerator: 'gridElement' has no GridElement");
      // Must come before the store below, which takes its slot from the id set here.
      tile->SetId(x, z);
      gridElements[static_cast<size_t>(tile->id)] = tile;

      // One yaw per tile, shared by its grass and trees.
      const float yaw = static_cast<float>(
          platform::Random::Shared().Range(-kMaxYawDegrees, kMaxYawDegrees));
      const platform::Quat turn = platform::math::FromEulerDegrees(platform::Vec3(0.0f, yaw, 0.0f));
      if (platform::MeshDressing* dressing = tile->dressing.Get()) {
        dressing->SetPieceWorldRotation(GridElement::kGrassPiece, turn);
        dressing->SetPieceWorldRotation(GridElement::kTreesPiece, turn);
      }

      const float s = tile->Size().x;
      // With s = 1, tile (2, 1) stands at x = 2 - 0.5 = 1.5, while (2, 0) and (2, 2) stand at x =
      // 2.
      const float shift = displace ? s * 0.5f : 0.0f;
      tile->GetTransform().SetPosition(platform::Vec3(s * static_cast<float>(x) - shift, 0.0f,
                                                      s * static_cast<float>(z) * kRowPitch));
      displace = !displace;
    }
  }
}

void GridGenerator::GenerateBoundaries() {
  const float maxWidth = MaxWidth();
  const float maxHeight = MaxHeight();
  const float sideLength = TileWidth() * static_cast<float>(height);
  // Centred on the board's width, so the overhang of 10 extends the wall by 5 past each end.
  const platform::Vec3 longWall(maxWidth + kWallOverhang, kWallHeight, kWallThickness);
  const platform::Vec3 sideWall(sideLength, kWallHeight, kWallThickness);
  // Each inner face stands where the rectangle of InsideWalls() has its side; the depth goes
  // outward from it.
  const Rect inside = InsideWalls();
  // A wall's position is its centre, so it moves outward by half the thickness: the near wall is
  // centred on z = -2 and fills -4 to 0.
  const float half = kWallThickness * 0.5f;
  SpawnWall(platform::Vec3(maxWidth * 0.5f, 0.0f, inside.minZ - half), longWall, false);
  SpawnWall(platform::Vec3(maxWidth * 0.5f, 0.0f, inside.maxZ + half), longWall, false);
  SpawnWall(platform::Vec3(inside.minX - half, 0.0f, maxHeight * 0.5f), sideWall, true);
  SpawnWall(platform::Vec3(inside.maxX + half, 0.0f, maxHeight * 0.5f), sideWall, true);
}

void GridGenerator::SpawnWall(const platform::Vec3& position, const platform::Vec3& colliderSize,
                              bool turnToSide) {
  platform::SceneObject& wall = GetScene().Spawn(*boundary, boundaryParent.Live());
  platform::Transform& placement = wall.GetTransform();
  placement.SetPosition(position);
  // The side walls are sized with their length along x like the others; the quarter turn lays that
  // length along z and the thickness along x.
  if (turnToSide) placement.SetEulerAngles(platform::Vec3(0.0f, 90.0f, 0.0f));
  if (auto* box = wall.GetComponentInChildren<platform::BoxCollider>(true)) {
    box->size = colliderSize;
    box->RefreshShape();
  }
}

}  // namespace game
