/*
 * Tests the board that GridGenerator lays out: tile ids and positions, neighbour ids, lookups,
 * dressing rotation, the surrounding walls and the map above it. Most tests share a 10 x 10 board
 * that the fixture builds but does not start playing. An id is column plus row times height, and
 * the expected values for neighbours, lookups and positions rest on that rule. The last tests
 * build boards of other sizes to check which shapes are accepted.
 */
#include "game/match/grid_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/match/grid_element.h"
#include "game/match/map.h"
#include "platform/physics/components/box_collider.h"
#include "tests/game/game_test_scene.h"

namespace game {
namespace {

using platform::Vec3;

// Compares each component on its own, so a failure tells which axis is off; `what` labels the
// compared value.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The board of 10 x 10 tiles one unit across.
class TenByTenBoard : public test_kit::MatchScene {
 protected:
  // The options are set before Start because the board is built there.
  void SetUp() override {
    MatchScene::SetUp();
    options.boardSize = 10;
    options.withHud = false;
    Start();
  }
};

TEST_F(TenByTenBoard, NumbersTilesByColumnPlusRowTimesHeightAndLaysOffsetRows) {
  EXPECT_EQ(board->NumberOfHexagons(), 100);
  EXPECT_FLOAT_EQ(board->MinWidth(), 0.0f);
  EXPECT_FLOAT_EQ(board->MaxWidth(), 10.0f);
  EXPECT_FLOAT_EQ(board->MinHeight(), 0.0f);
  EXPECT_NEAR(board->MaxHeight(), 10 * kRowPitch, 1e-5f);

  struct Case {
    int x, z, id;
    Vec3 position;
  };
  // Odd rows are shifted half a tile to the left. Tile (3, 5) has id 3 + 5 * 10 = 53 and stands at
  // x = 3 - 0.5 = 2.5.
  const Case cases[] = {
      {0, 0, 0, {0, 0, 0}},           {3, 4, 43, {3, 0, 4 * kRowPitch}},   {3, 5, 53, {2.5f, 0, 5 * kRowPitch}},
      {9, 9, 99, {8.5f, 0, 9 * kRowPitch}},  {9, 0, 9, {9, 0, 0}},         {0, 1, 10, {-0.5f, 0, kRowPitch}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tile (" + std::to_string(c.x) + ", " + std::to_string(c.z) + ")");
    GridElement& tile = Tile(c.id);
    EXPECT_EQ(tile.id, c.id);
    EXPECT_EQ(tile.coordinates, platform::Vec2(c.x, c.z));
    ExpectNear(tile.GetTransform().Position(), c.position, "position");
    EXPECT_EQ(tile.GetTransform().Parent(), board->parent.Get());
  }
}

TEST_F(TenByTenBoard, NeighbourIdsFollowTheColumnParityAndAreNotClipped) {
  struct Case {
    int x, z;
    std::array<int32_t, 6> ids;
  };
  // The order is next and previous column, row below, row above, then the diagonals above and
  // below. For (3, 4), id 43, that is 43 + 1, 43 - 1, 43 - 10, 43 + 10, 43 + 11 and 43 - 9. Ids
  // come from plain arithmetic, so at an edge they may be off the board or name a tile that is not
  // adjacent.
  const Case cases[] = {
      {3, 4, {44, 42, 33, 53, 54, 34}},  // odd column: diagonals to x + 1
      {2, 4, {43, 41, 32, 52, 51, 31}},  // even column: diagonals to x - 1
      {0, 0, {1, -1, -10, 10, 9, -11}},  // three off the board; 9 is (9, 0), same row's far end
      {9, 9, {100, 98, 89, 109, 110, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tile (" + std::to_string(c.x) + ", " + std::to_string(c.z) + ")");
    EXPECT_EQ(GridGenerator::NeighborIds(c.x, c.z, 10), c.ids);
    EXPECT_EQ(Tile(c.x + c.z * 10).neighbors, c.ids) << "computed at the tile's first activation";
  }
}

TEST_F(TenByTenBoard, GetIdTruncatesAndLookupsOffTheBoardThrow) {
  // Both coordinates are cut down to whole numbers: 3 + 4 * 10 = 43. Rounding would give 44 here,
  // and in the next case row 10, which does not exist.
  EXPECT_EQ(board->GetId({3.9f, 4.2f}), 43);
  EXPECT_EQ(board->GetId({0.0f, 9.99f}), 90);
  EXPECT_EQ(&board->GetGridElement(99), &Tile(99));
  EXPECT_THROW(board->GetGridElement(100), std::out_of_range);
  EXPECT_THROW(board->GetGridElement(-1), std::out_of_range);
}

TEST_F(TenByTenBoard, RandomNeighbourDrawsComeFromTheSixIds) {
  // An inner tile, so its six neighbours are on the board and can be looked up below.
  const GridElement& tile = Tile(43);
  const auto isNeighbour = [](const GridElement& of, int32_t id) {
    return std::find(of.neighbors.begin(), of.neighbors.end(), id) != of.neighbors.end();
  };
  for (int draw = 0; draw < 60; ++draw) {
    EXPECT_TRUE(isNeighbour(tile, tile.GetRandomNeighborId()));
    EXPECT_TRUE(isNeighbour(tile, board->CalculateNeighbors(tile.coordinates).id));
    const int32_t secondary = tile.GetSecondaryNeighborId();
    bool viaSomeNeighbour = false;
    // The secondary id is two random draws deep, and the first draw is not reported. The check
    // therefore accepts it if at least one of the six neighbours leads to it.
    for (int32_t first : tile.neighbors) viaSomeNeighbour |= isNeighbour(Tile(first), secondary);
    EXPECT_TRUE(viaSomeNeighbour) << secondary;
  }
}

TEST_F(TenByTenBoard, GrassAndTreesOfATileShareOneWholeDegreeYaw) {
  std::vector<float> yaws;
  for (int id = 0; id < 100; ++id) {
    SCOPED_TRACE("tile " + std::to_string(id));
    const GridElement& tile = Tile(id);
    // Turning the forward vector makes the two rotations comparable as directions, and the yaw can
    // then be read from x and z.
    const Vec3 grass = tile.dressing->PieceWorldRotation(GridElement::kGrassPiece) * platform::math::kForward;
    const Vec3 trees = tile.dressing->PieceWorldRotation(GridElement::kTreesPiece) * platform::math::kForward;
    EXPECT_NEAR(glm::distance(grass, trees), 0.0f, 1e-4f);
    EXPECT_NEAR(grass.y, 0.0f, 1e-4f) << "a turn about the vertical only";
    const float yaw = std::atan2(grass.x, grass.z) * platform::kRadToDeg;
    EXPECT_NEAR(yaw, std::round(yaw), 2e-3f);
    yaws.push_back(std::round(yaw));
  }
  // std::unique drops only adjacent duplicates, so the yaws must be sorted before distinct ones
  // are counted. One yaw shared by the whole board would leave a count of 1.
  std::sort(yaws.begin(), yaws.end());
  EXPECT_GT(std::unique(yaws.begin(), yaws.end()) - yaws.begin(), 50) << "one draw per tile";
}

TEST_F(TenByTenBoard, BuildsFourWallsAroundTheBoard) {
  const auto& walls = board->boundaryParent->Children();
  ASSERT_EQ(walls.size(), 4u);
  struct Case {
    const char* name;
    Vec3 position;
    Vec3 size;
    bool turned;
  };
  // Inner faces on z = 0, z = 10 rows less half a tile, x = -0.5 and x = 9.2; each wall 4 deep
  // outward from there.
  const float farFace = 10 * kRowPitch - 0.5f;
  // Each centre lies half the depth, 2 units, outside its inner face: left is -0.5 - 2 = -2.5 and
  // right is 9.2 + 2 = 11.2. The rows follow the order in which the walls are attached to the
  // parent, since they are matched by index.
  const Case cases[] = {
      {"near", {5, 0, -2}, {20, 20, 4}, false},
      {"far", {5, 0, farFace + 2}, {20, 20, 4}, false},
      {"left", {-2.5f, 0, 5 * kRowPitch}, {10, 20, 4}, true},
      {"right", {11.2f, 0, 5 * kRowPitch}, {10, 20, 4}, true},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    const platform::Transform& wall = *walls[i];
    ExpectNear(wall.Position(), cases[i].position, "position");
    ExpectNear(wall.GetSceneObject().GetComponent<platform::BoxCollider>()->size, cases[i].size,
               "size");
    // Side walls are turned a quarter about the vertical, so their local x axis, the 10 unit
    // length, runs along the board's depth.
    const Vec3 turnedRight = cases[i].turned ? Vec3(0, 0, -1) : Vec3(1, 0, 0);
    ExpectNear(wall.Right(), turnedRight, "orientation");
  }
}

TEST_F(TenByTenBoard, HidesTheMapUntilPlayAndHangsItOverTheCentre) {
  EXPECT_FALSE(map->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(mapImage->ActiveSelf());
  // Half of the 10 columns and half of the 10 rows, 1 unit above the tiles.
  ExpectNear(map->GetTransform().Position(), {5.0f, 1.0f, 5 * kRowPitch}, "map position");
  map->ActivateMap();
  EXPECT_TRUE(map->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(mapImage->ActiveSelf());
}

class BoardShapeTest : public test_kit::MatchScene {};

TEST_F(BoardShapeTest, RejectsBoardsThatAreNotSquareOrEmptyAtLoad) {
  struct Case {
    int width, height;
  };
  // The first two are not square. The others are, but fall below the minimum of 1, so comparing
  // the sides alone would let them through.
  const Case cases[] = {{10, 8}, {8, 10}, {0, 0}, {-2, -2}};
  options.withHud = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // Errors from the previous case would break the count of exactly one below.
    log_.Clear();
    // The generator is set up by hand because options.boardSize holds one number for both sides
    // and cannot describe 10 x 8.
    LoadScene([&](platform::Scene& scene) {
      auto& rejected = scene.CreateObject("board").AddComponent<GridGenerator>();
      rejected.gridElement = Shipped("templates/tile.json");
      rejected.width = c.width;
      rejected.height = c.height;
    });
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find("must be square with width == height >= 1"), std::string::npos)
        << log_.Errors()[0];
    // Later frames must not try to use the missing tiles, which would add errors to the log.
    StepFrames(2);
    EXPECT_FALSE(GridGenerator::Live()->Built()) << "nothing is laid";
    EXPECT_EQ(log_.Errors().size(), 1u) << "and nothing fails later";
  }
}

// The smallest size the check accepts, next to the rejected 0 x 0.
TEST_F(BoardShapeTest, AOneTileBoardIsValid) {
  options.boardSize = 1;
  options.withHud = false;
  Start();
  EXPECT_TRUE(log_.Errors().empty());
  EXPECT_EQ(board->NumberOfHexagons(), 1);
  EXPECT_FLOAT_EQ(board->MaxWidth(), 1.0f);
}

}  // namespace
}  // namespace game
