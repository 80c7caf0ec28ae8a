#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// A mesh as renderers know it: its index among the meshes they were given.
using MeshId = uint32_t;

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec3 tint{1.0f};  // multiplies the slot's material colour (a darker part under one material)
};

// One material slot: a range of the index list drawn with one material.
struct MeshSlot {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Axis-aligned bounds of a mesh in its own space.
struct MeshBounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 Size() const { return max - min; }
  Vec3 Center() const { return (min + max) * 0.5f; }
};

// Triangle mesh in CPU memory: vertices, triangle indices and their split into material slots.
// Triangles wind counter-clockwise around their outward normal (right-hand rule on the raw
// coordinates).
class MeshData {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshSlot> slots;
  bool doubleSided = false;  // drawn without back-face culling (flat quads)

  int SlotCount() const { return static_cast<int>(slots.size()); }
  size_t TriangleCount() const { return indices.size() / 3; }
  MeshBounds Bounds() const;
  // Radius of the sphere around the bounds' centre that holds every vertex.
  float BoundingRadius() const;

  // Per vertex, the average normal of all vertices at the same position: extruding along it
  // inflates the mesh without opening its hard edges (the outline shell).
  std::vector<Vec3> OutlineNormals() const;

  // Throws std::invalid_argument when an index or a slot range points outside the mesh, or when
  // the slots do not hold whole triangles.
  void Validate() const;
};

}  // namespace platform
