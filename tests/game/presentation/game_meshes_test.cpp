#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "game/presentation/game_meshes.h"
#include "platform/render/mesh_library.h"

namespace game {
namespace {

using namespace platform;

struct GameMeshCase {
  GameMesh mesh;
  const char* name;
  int slots;
  bool closed;  // every edge shared by exactly two triangles (culling and the outline rely on it)
};

const GameMeshCase kGameMeshes[] = {
    {GameMesh::HexTile, "hex tile", 1, true},
    {GameMesh::GrassTufts, "grass", 3, false},
    {GameMesh::Tree, "tree", 1, false},
    {GameMesh::CharacterBody, "character", 3, false},
    {GameMesh::WaterTank, "tank", 1, true},
    {GameMesh::Nozzle, "nozzle", 1, true},
    {GameMesh::Gallon, "gallon", 2, true},
    {GameMesh::Quad, "quad", 1, false},
    {GameMesh::Box, "box", 1, true},
};
static_assert(std::size(kGameMeshes) == static_cast<size_t>(GameMesh::Count));

// Counts how many triangles use each undirected edge, with positions welded on a fine grid.
std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> EdgeUse(const MeshData& mesh) {
  auto key = [&](uint32_t index) {
    const Vec3& p = mesh.vertices[index].position;
    return std::tuple<long, long, long>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> uses;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      auto a = key(mesh.indices[t + static_cast<size_t>(e)]);
      auto b = key(mesh.indices[t + static_cast<size_t>((e + 1) % 3)]);
      if (a == b) continue;
      if (b < a) std::swap(a, b);
      ++uses[{a, b}];
    }
  }
  return uses;
}

TEST(GameMeshes, AreWellFormedAndWoundOutward) {
  for (const GameMeshCase& c : kGameMeshes) {
    SCOPED_TRACE(c.name);
    const MeshData mesh = GameMeshes::Build(c.mesh);
    ASSERT_NO_THROW(mesh.Validate());
    EXPECT_EQ(mesh.SlotCount(), c.slots);
    for (const MeshSlot& slot : mesh.slots) EXPECT_GT(slot.indexCount, 0u);
    for (const MeshVertex& vertex : mesh.vertices) {
      EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
    }
    // Back-face culling keeps a triangle whose winding agrees with its normals.
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[t]];
      const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
      const MeshVertex& cc = mesh.vertices[mesh.indices[t + 2]];
      const Vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
      if (glm::length(face) < 1e-9f) continue;
      ASSERT_GT(glm::dot(face, a.normal + b.normal + cc.normal), 0.0f) << "triangle " << t / 3;
    }
    if (c.closed) {
      for (const auto& [edge, uses] : EdgeUse(mesh)) ASSERT_EQ(uses, 2);
    }
  }
}

TEST(GameMeshes, RegisterUnderTheirNamesWithTheGameMeshIds) {
  MeshLibrary library;
  GameMeshes::Register(library);
  ASSERT_EQ(library.Count(), std::size(kGameMeshes));
  for (const GameMeshCase& c : kGameMeshes) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(library.Find(GameMeshes::NameOf(c.mesh)), ToMeshId(c.mesh));
    EXPECT_EQ(library.Mesh(ToMeshId(c.mesh)).SlotCount(), c.slots);
  }
  // Unassigned slots look neutral rather than white: sand tiles, a skin-toned head.
  EXPECT_NE(library.DefaultMaterial(ToMeshId(GameMesh::HexTile), 0).color, Color::White());
  EXPECT_NE(library.DefaultMaterial(ToMeshId(GameMesh::CharacterBody), 1).color, Color::White());
  // A second registration would shift every id: refused.
  EXPECT_THROW(GameMeshes::Register(library), std::logic_error);
}

TEST(GameMeshes, HexTileMatchesTheBoardGeometry) {
  const MeshData tile = GameMeshes::HexTile();
  const MeshBounds bounds = tile.Bounds();
  // Flat-to-flat width 1 along x (the board's tile size), corner to corner along z.
  EXPECT_NEAR(bounds.Size().x, 1.0f, 1e-5f);
  EXPECT_NEAR(bounds.Size().z, 2.0f * 0.57735027f, 1e-5f);
  EXPECT_NEAR(bounds.max.y, 0.0f, 1e-6f);
  EXPECT_NEAR(bounds.min.y, -0.3f, 1e-6f);
  // The flat sides face ±x and the top faces up.
  bool facesPlusX = false, facesMinusX = false, facesUp = false;
  for (const MeshVertex& v : tile.vertices) {
    facesPlusX |= glm::dot(v.normal, math::kRight) > 0.9999f;
    facesMinusX |= glm::dot(v.normal, -math::kRight) > 0.9999f;
    facesUp |= glm::dot(v.normal, math::kUp) > 0.9999f && v.position.y == 0.0f;
  }
  EXPECT_TRUE(facesPlusX && facesMinusX && facesUp);
  // The bevel keeps the top face inside the outline of the sides.
  for (const MeshVertex& v : tile.vertices) {
    if (v.position.y == 0.0f) {
      EXPECT_LT(std::abs(v.position.x), 0.5f - 0.03f);
    }
  }

  HexTileShape large;
  large.circumradius = 2.0f;
  large.height = 1.0f;
  EXPECT_NEAR(GameMeshes::HexTile(large).Bounds().Size().x, 2.0f * std::sqrt(3.0f), 1e-4f);
}

TEST(GameMeshes, HexTileRejectsDegenerateShapes) {
  for (const HexTileShape& shape : {HexTileShape{0.0f, 0.3f, 0.0f}, HexTileShape{0.5f, -1.0f, 0.0f}}) {
    EXPECT_THROW(GameMeshes::HexTile(shape), std::invalid_argument);
  }
}

TEST(GameMeshes, ConvexMeshesFaceAwayFromTheirCentre) {
  for (GameMesh kind : {GameMesh::HexTile, GameMesh::Box, GameMesh::WaterTank}) {
    const MeshData mesh = GameMeshes::Build(kind);
    const Vec3 center = mesh.Bounds().Center();
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vec3 a = mesh.vertices[mesh.indices[t]].position;
      const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
      const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
      const Vec3 face = glm::cross(b - a, c - a);
      ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f - center), 0.0f);
    }
  }
}

TEST(GameMeshes, TankEmptiesFromTheTopWhenScaled) {
  // The tank's level is its y scale, so its pivot must be at its bottom.
  const MeshBounds bounds = GameMeshes::WaterTank().Bounds();
  EXPECT_NEAR(bounds.min.y, 0.0f, 1e-6f);
  EXPECT_NEAR(bounds.max.y, character_rig::kTankHeight, 1e-6f);
}

}  // namespace
}  // namespace game
