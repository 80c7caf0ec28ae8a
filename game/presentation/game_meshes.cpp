/*
 * Builds the meshes with a MeshBuilder and registers them with default materials. Register walks
 * the enum values in order and takes the name from kNames, the geometry from Build and the
 * materials from DefaultLooks, so all three must agree with the enum. Within a mesh, NextSlot
 * closes one material's geometry and starts the next, so the order of calls decides which material
 * a part gets. Tile dressings take their size from the tile's circumradius.
 */
#include "game/presentation/game_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"

namespace game {
namespace {

using platform::Color;
using platform::kDegToRad;
using platform::Mat4;
using platform::Material;
using platform::MeshBuilder;
using platform::Random;
using platform::Vec4;
namespace math = platform::math;

constexpr size_t kMeshCount = static_cast<size_t>(GameMesh::Count);

// The position in this list is the enum value. A name left out would still compile: the later
// names would shift by one and the last would be empty.
constexpr std::array<std::string_view, kMeshCount> kNames = {
    "HexTile", "GrassTufts", "Tree", "CharacterBody", "WaterTank", "Nozzle", "Gallon", "Quad", "Box",
};

// Neutral looks that keep an unfinished scene readable: sand tiles, green dressings, a skin-toned
// head and dark details on characters, a blue tank.
std::vector<Material> DefaultLooks(GameMesh mesh) {
  switch (mesh) {
    case GameMesh::HexTile: return {Material({0.86f, 0.78f, 0.62f, 1.0f})};
    case GameMesh::GrassTufts:
      return {Material({0.35f, 0.7f, 0.3f, 1.0f}), Material({0.27f, 0.55f, 0.23f, 1.0f}),
              Material({0.35f, 0.7f, 0.3f, 1.0f})};
    case GameMesh::Tree: return {Material({0.2f, 0.55f, 0.25f, 1.0f})};
    case GameMesh::CharacterBody:
      return {Material(Color::White()), Material({1.0f, 0.85f, 0.7f, 1.0f}), Material({0.12f, 0.12f, 0.16f, 1.0f})};
    case GameMesh::WaterTank: return {Material({0.35f, 0.7f, 1.0f, 1.0f})};
    case GameMesh::Nozzle: return {Material({0.3f, 0.32f, 0.36f, 1.0f})};
    case GameMesh::Gallon: return {Material({0.55f, 0.8f, 1.0f, 1.0f}), Material({0.95f, 0.3f, 0.2f, 1.0f})};
    case GameMesh::Quad:
    case GameMesh::Box:
    case GameMesh::Count: break;
  }
  return {};
}

// Corner k of a hexagon with points toward ±z (and flat sides facing ±x), at height y.
Vec3 HexCorner(float radius, int k, float y) {
  // Corner 0 lies at 30 degrees: with radius 0.57735 that is x = 0.5, z = 0.289. Corner 5 mirrors
  // it at -30 degrees, which makes the flat side at x = 0.5.
  const float angle = (30.0f + 60.0f * static_cast<float>(k)) * kDegToRad;
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// Ring of quads joining corner ring `a` (radius ra at height ya) to ring `b`.
void AddHexBand(MeshBuilder& builder, float ra, float ya, float rb, float yb) {
  // On the last side k + 1 is 6, a full turn past corner 0, so the ring closes without a special
  // case.
  for (int k = 0; k < 6; ++k) {
    const Vec3 quad[4] = {HexCorner(ra, k, ya), HexCorner(ra, k + 1, ya), HexCorner(rb, k + 1, yb),
                          HexCorner(rb, k, yb)};
    const Vec3 mid = (HexCorner(1.0f, k, 0.0f) + HexCorner(1.0f, k + 1, 0.0f)) * 0.5f;
    builder.AddFlatPolygon(quad, mid);  // every band faces away from the axis
  }
}

void AddHexCap(MeshBuilder& builder, float radius, float y, float facing) {
  std::array<Vec3, 6> corners;
  for (int k = 0; k < 6; ++k) corners[static_cast<size_t>(k)] = HexCorner(radius, k, y);
  builder.AddFlatPolygon(corners, Vec3(0.0f, facing, 0.0f));
}

// Spots over a hexagon of apothem `apothem`, used to place tufts and trees.
Vec3 HexSpot(float apothem, float ring, int k, float turn) {
  const float angle = (turn + 60.0f * static_cast<float>(k)) * kDegToRad;
  return {apothem * ring * std::cos(angle), 0.0f, apothem * ring * std::sin(angle)};
}

void AddConifer(MeshBuilder& builder, const Vec3& base, float scale) {
  builder.SetTint(Vec3(0.55f, 0.42f, 0.32f));
  builder.AddCylinder(base, 0.035f * scale, 0.16f * scale, 6, false);
  builder.SetTint(Vec3(1.0f));
  const float radii[3] = {0.16f, 0.125f, 0.085f};
  // The layers start at 0.12, 0.22 and 0.32 and are 0.2 tall, so each overlaps the one below by
  // half and the tip is at 0.52, all times scale. The trunk ends at 0.16, inside the lowest cone.
  for (int layer = 0; layer < 3; ++layer) {
    const Vec3 layerBase = base + Vec3(0.0f, (0.12f + 0.1f * static_cast<float>(layer)) * scale, 0.0f);
    builder.AddFrustum(layerBase, radii[layer] * scale, 0.0f, 0.2f * scale, 8, true);
  }
}

}  // namespace

void GameMeshes::Register(platform::MeshLibrary& library) {
  if (library.Count() != 0) throw std::logic_error("the game's meshes go into an empty mesh library");
  for (size_t i = 0; i < kMeshCount; ++i) {
    const GameMesh mesh = static_cast<GameMesh>(i);
    library.Add(std::string(kNames[i]), Build(mesh), DefaultLooks(mesh));
  }
}

std::string_view GameMeshes::NameOf(GameMesh mesh) {
  const size_t index = static_cast<size_t>(mesh);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

MeshData GameMeshes::Build(GameMesh mesh) {
  switch (mesh) {
    case GameMesh::HexTile: return HexTile();
    case GameMesh::GrassTufts: return GrassTufts();
    case GameMesh::Tree: return Tree();
    case GameMesh::CharacterBody: return CharacterBody();
    case GameMesh::WaterTank: return WaterTank();
    case GameMesh::Nozzle: return Nozzle();
    case GameMesh::Gallon: return Gallon();
    case GameMesh::Quad: return Quad();
    case GameMesh::Box: return Box();
    case GameMesh::Count: break;
  }
  throw std::invalid_argument("no such game mesh");
}

MeshData GameMeshes::HexTile(const HexTileShape& shape) {
  if (shape.circumradius <= 0.0f || shape.height <= 0.0f) {
    throw std::invalid_argument("hex tile needs a positive circumradius and height");
  }
  const float radius = shape.circumradius;
  // The check above keeps the upper bound positive, as std::clamp needs its bounds in order. The
  // default shape allows up to min(0.15, 0.289) = 0.15, so its 0.04 stands; a larger bevel still
  // leaves half the wall and half the top radius.
  const float bevel = std::clamp(shape.bevel, 0.0f, std::min(shape.height * 0.5f, radius * 0.5f));
  MeshBuilder builder;
  AddHexCap(builder, radius - bevel, 0.0f, 1.0f);
  if (bevel > 0.0f) AddHexBand(builder, radius - bevel, 0.0f, radius, -bevel);
  AddHexBand(builder, radius, -bevel, radius, -shape.height);
  AddHexCap(builder, radius, -shape.height, -1.0f);
  return builder.Build();
}

MeshData GameMeshes::GrassTufts(const HexTileShape& tile) {
  const float apothem = tile.circumradius * 0.8660254f;
  Random random(7);  // fixed seed: every tile shows the same tufts
  MeshBuilder builder;
  for (int slot = 0; slot < 3; ++slot) {
    if (slot > 0) builder.NextSlot();
    // Each slot takes every third spot of two rings around the centre.
    for (int k = slot; k < 12; k += 3) {
      // Slot 0 gets k = 0, 3, 6 and 9: inner spots 0 and 3, outer spots 1 and 4. The outer ring is
      // turned by 30 degrees so its tufts lie toward the corners, where the tile reaches farthest.
      const bool outer = k % 2 == 1;
      const Vec3 spot = HexSpot(apothem, outer ? 0.72f : 0.38f, k / 2, outer ? 30.0f : 0.0f);
      for (int blade = 0; blade < 4; ++blade) {
        const Vec3 offset(random.Range(-0.06f, 0.06f), 0.0f, random.Range(-0.06f, 0.06f));
        // The divisor is the default circumradius, so blades are 0.1 to 0.2 tall there and twice
        // that on a tile twice as large.
        const float height = random.Range(0.1f, 0.2f) * (tile.circumradius / 0.57735027f);
        // A shear leans the blade while its base stays on the ground.
        Mat4 lean(1.0f);
        // GLM stores matrices by column, so this column is where the y axis goes: with 0.3 in x,
        // the tip of a 0.2 tall blade moves 0.06 sideways.
        lean[1] = Vec4(random.Range(-0.3f, 0.3f), 1.0f, random.Range(-0.3f, 0.3f), 0.0f);
        builder.SetTransform(glm::translate(Mat4(1.0f), spot + offset) * lean);
        builder.AddFrustum(Vec3(0.0f), 0.028f, 0.0f, height, 3, false);
      }
    }
  }
  return builder.Build();
}

MeshData GameMeshes::Tree(const HexTileShape& tile) {
  const float apothem = tile.circumradius * 0.8660254f;
  const float scale = tile.circumradius / 0.57735027f;
  MeshBuilder builder;
  // With k = 0 the last argument of HexSpot is the whole angle. On the default tile this tree's
  // foliage reaches 0.175 + 0.2 = 0.375 from the centre, within the apothem of 0.5.
  AddConifer(builder, HexSpot(apothem, 0.35f, 0, 200.0f), 1.25f * scale);
  AddConifer(builder, HexSpot(apothem, 0.45f, 0, 20.0f), 0.9f * scale);
  AddConifer(builder, HexSpot(apothem, 0.5f, 0, 100.0f), 0.7f * scale);
  return builder.Build();
}

MeshData GameMeshes::CharacterBody() {
  MeshBuilder builder;
  // Suit: legs, torso and arms.
  for (float side : {-1.0f, 1.0f}) {
    builder.AddCapsule(Vec3(0.1f * side, 0.08f, 0.0f), 0.08f, 0.28f, 6, 8);
    builder.AddCapsule(Vec3(0.3f * side, 0.5f, 0.02f), 0.065f, 0.22f, 6, 8);
  }
  builder.AddCapsule(Vec3(0.0f, 0.45f, 0.0f), 0.24f, 0.28f, 8, 14);
  builder.NextSlot();
  // Head.
  builder.AddSphere(Vec3(0.0f, 1.02f, 0.0f), 0.19f, 10, 14);
  builder.NextSlot();
  // Details: eyes, belt and the tank's straps.
  for (float side : {-1.0f, 1.0f}) {
    // The eyes' centres lie 0.182 from the head's centre, just under its radius of 0.19, so with
    // their own 0.032 they stand out by about 0.024.
    builder.AddSphere(Vec3(0.07f * side, 1.05f, 0.165f), 0.032f, 4, 6);
    // In z the strap runs from -0.3 to 0.2, so its back edge meets kTankMount.z; moving the mount
    // means changing this box too.
    builder.AddBox(Vec3(0.13f * side, 0.62f, -0.05f), Vec3(0.05f, 0.42f, 0.5f));
  }
  builder.AddCylinder(Vec3(0.0f, 0.38f, 0.0f), 0.25f, 0.07f, 16, false);
  return builder.Build();
}

MeshData GameMeshes::WaterTank() {
  MeshBuilder builder;
  builder.AddCylinder(Vec3(0.0f), 0.12f, character_rig::kTankHeight, 14, true);
  return builder.Build();
}

MeshData GameMeshes::Nozzle() {
  MeshBuilder builder;
  // This is 0.42 - 0.26 = 0.16, so with both parts on their mounts the nozzle's top meets the
  // tank's bottom.
  const float reach = character_rig::kTankMount.y - character_rig::kNozzleMount.y;
  builder.AddFrustum(Vec3(0.0f), 0.05f, 0.08f, reach, 10, true);
  return builder.Build();
}

MeshData GameMeshes::Gallon() {
  MeshBuilder builder;
  builder.AddBox(Vec3(0.0f, 0.17f, 0.0f), Vec3(0.28f, 0.34f, 0.2f));
  // The jug's body ends at y = 0.34, where this post of the handle and the cap both start.
  builder.AddBox(Vec3(0.06f, 0.38f, 0.0f), Vec3(0.05f, 0.08f, 0.05f));
  builder.AddBox(Vec3(-0.04f, 0.42f, 0.0f), Vec3(0.15f, 0.03f, 0.05f));
  builder.NextSlot();
  builder.AddCylinder(Vec3(-0.08f, 0.34f, 0.0f), 0.05f, 0.09f, 10, true);
  return builder.Build();
}

MeshData GameMeshes::Quad() {
  MeshBuilder builder;
  const Vec3 corners[4] = {{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f},
                           {-0.5f, 0.0f, 0.5f}};
  builder.AddFlatPolygon(corners, math::kUp);
  MeshData mesh = builder.Build();
  // The polygon is built facing up only; this flag is what lets it be seen from below.
  mesh.doubleSided = true;
  return mesh;
}

MeshData GameMeshes::Box() {
  MeshBuilder builder;
  builder.AddBox(Vec3(0.0f), Vec3(1.0f));
  return builder.Build();
}

}  // namespace game
