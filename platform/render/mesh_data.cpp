/*
 * Derives bounds, a bounding radius and merged outline normals from the vertex list, and checks
 * the index list and slot ranges. Nothing is cached: each call walks the public vectors again, so
 * results follow any edit made to them. The geometry queries read vertices alone; Validate is the
 * one method that looks at indices and slots.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

namespace platform {

MeshBounds MeshData::Bounds() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give min 2,
  // where a zero start would give 0.
  MeshBounds bounds{vertices.front().position, vertices.front().position};
  for (const MeshVertex& vertex : vertices) {
    bounds.min = glm::min(bounds.min, vertex.position);
    bounds.max = glm::max(bounds.max, vertex.position);
  }
  return bounds;
}

float MeshData::BoundingRadius() const {
  const Vec3 center = Bounds().Center();
  float radiusSquared = 0.0f;
  for (const MeshVertex& vertex : vertices) {
    const Vec3 offset = vertex.position - center;
    // Comparing squared distances leaves a single square root for the end.
    radiusSquared = std::max(radiusSquared, glm::dot(offset, offset));
  }
  return std::sqrt(radiusSquared);
}

std::vector<Vec3> MeshData::OutlineNormals() const {
  // Positions are matched on a 1e-4 grid so that seams produced by separate faces merge.
  using Key = std::tuple<long, long, long>;
  auto keyOf = [](const Vec3& p) {
    // x = 0.50001 and x = 0.50004 scale to 5000.1 and 5000.4 and share cell 5000.
    return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<Key, Vec3> sums;
  std::map<Key, std::vector<Vec3>> seen;
  for (const MeshVertex& vertex : vertices) {
    // Each distinct direction counts once per position, so a corner shared by two triangles of
    // the same face does not pull the average toward that face.
    std::vector<Vec3>& directions = seen[keyOf(vertex.position)];
    bool known = false;
    for (const Vec3& direction : directions) {
      // For unit normals, 0.999 is the cosine of about 2.6 degrees, so nearly parallel normals
      // count as one direction.
      if (glm::dot(direction, vertex.normal) > 0.999f) known = true;
    }
    if (known) continue;
    directions.push_back(vertex.normal);
    sums[keyOf(vertex.position)] += vertex.normal;
  }
  std::vector<Vec3> normals;
  normals.reserve(vertices.size());
  for (const MeshVertex& vertex : vertices) {
    const Vec3 sum = sums[keyOf(vertex.position)];
    const float length = glm::length(sum);
    // Opposite normals, as on two back-to-back faces, cancel to a zero sum; the vertex then keeps
    // its own normal instead of dividing by zero.
    normals.push_back(length > 1e-6f ? sum / length : vertex.normal);
  }
  return normals;
}

void MeshData::Validate() const {
  if (indices.size() % 3 != 0) {
    throw std::invalid_argument("mesh index count " + std::to_string(indices.size()) +
                                " is not a multiple of 3");
  }
  for (uint32_t index : indices) {
    if (index >= vertices.size()) {
      throw std::invalid_argument("mesh index " + std::to_string(index) + " is past the " +
                                  std::to_string(vertices.size()) + " vertices");
    }
  }
  if (slots.empty()) throw std::invalid_argument("mesh has no material slot");
  for (size_t i = 0; i < slots.size(); ++i) {
    const MeshSlot& slot = slots[i];
    // The sum is widened to size_t so that, where that is 64 bits, two large 32-bit values cannot
    // wrap. An empty slot passes.
    if (slot.firstIndex % 3 != 0 || slot.indexCount % 3 != 0 ||
        static_cast<size_t>(slot.firstIndex) + slot.indexCount > indices.size()) {
      throw std::invalid_argument("mesh slot " + std::to_string(i) +
                                  " does not cover whole triangles inside the index list");
    }
  }
}

}  // namespace platform
