/*
 * Builds indexed triangle meshes from simple shapes. Each shape computes its points and normals in
 * builder space; AddVertex transforms them and appends them to the mesh, and AddTriangle then
 * joins them by index, so vertices must be added before the triangles that use them. Slots are
 * consecutive ranges of the index list, closed when the next one starts or when Build hands the
 * mesh over. Transform and tint affect only vertices added after they are set.
 */
#include "platform/render/mesh_builder.h"

#include <cmath>
#include <utility>

namespace platform {

// One slot is open at all times; CloseSlot relies on it when it takes the last one.
MeshBuilder::MeshBuilder() { mesh_.slots.push_back({}); }

void MeshBuilder::CloseSlot() {
  MeshSlot& slot = mesh_.slots.back();
  // The slot owns every index added since it opened: one box in slot 0 gives 36 indices, so slot 1
  // starts at 36 and counts from there.
  slot.indexCount = static_cast<uint32_t>(mesh_.indices.size()) - slot.firstIndex;
}

void MeshBuilder::NextSlot() {
  CloseSlot();
  mesh_.slots.push_back({static_cast<uint32_t>(mesh_.indices.size()), 0});
}

void MeshBuilder::SetTransform(const Mat4& transform) {
  transform_ = transform;
  // The inverse transpose keeps normals perpendicular to their faces under uneven scaling. The
  // transform must be invertible, so no axis may be scaled to zero.
  normalTransform_ = glm::transpose(glm::inverse(glm::mat3(transform)));
}

uint32_t MeshBuilder::AddVertex(const Vec3& position, const Vec3& normal) {
  MeshVertex vertex;
  vertex.position = Vec3(transform_ * Vec4(position, 1.0f));
  vertex.normal = math::NormalizedOrZero(normalTransform_ * normal);
  vertex.tint = tint_;
  mesh_.vertices.push_back(vertex);
  return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  const Vec3& pa = mesh_.vertices[a].position;
  const Vec3& pb = mesh_.vertices[b].position;
  const Vec3& pc = mesh_.vertices[c].position;
  // Uses the transformed positions, so a mirroring transform, which reverses the winding, is
  // corrected by the swap below as well.
  const Vec3 face = glm::cross(pb - pa, pc - pa);
  const Vec3 normals = mesh_.vertices[a].normal + mesh_.vertices[b].normal + mesh_.vertices[c].normal;
  if (glm::dot(face, normals) < 0.0f) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddFlatPolygon(std::span<const Vec3> points, const Vec3& outward) {
  if (points.size() < 3) return;
  // The builder-space normal is found from the points, then turned toward the hint.
  Vec3 normal = glm::cross(points[1] - points[0], points[2] - points[0]);
  if (glm::dot(normal, outward) < 0.0f) normal = -normal;
  normal = math::NormalizedOrZero(normal);
  const uint32_t first = AddVertex(points[0], normal);
  for (size_t i = 1; i < points.size(); ++i) AddVertex(points[i], normal);
  // A fan around the first point: four points give the triangles (0, 1, 2) and (0, 2, 3).
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    AddTriangle(first, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1));
  }
}

void MeshBuilder::AddBox(const Vec3& center, const Vec3& size) {
  const Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 normal(0.0f);
      normal[axis] = sign;
      // The two axes that span the face; for axis 1 (y) they are 2 (z) and 0 (x).
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      Vec3 corners[4];
      const float us[4] = {-1, 1, 1, -1};
      const float vs[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        Vec3 p(0.0f);
        p[axis] = sign * h[axis];
        p[u] = us[i] * h[u];
        p[v] = vs[i] * h[v];
        corners[i] = center + p;
      }
      AddFlatPolygon(corners, normal);
    }
  }
}

void MeshBuilder::AddCylinder(const Vec3& base, float radius, float height, int segments,
                              bool caps) {
  AddFrustum(base, radius, radius, height, segments, caps);
}

// The height must not be zero, as the slope divides by it. Radii 2 and 1 over height 2 give slope
// 0.5, and the normal (1, 0.5) is perpendicular to the side line (-1, 2).
void MeshBuilder::AddFrustum(const Vec3& base, float bottomRadius, float topRadius, float height,
                             int segments, bool caps) {
  // The side normal leans by the slope of the side line.
  const float slope = (bottomRadius - topRadius) / height;
  const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  // The last column repeats the first at the full turn, so the quad loop can reach b0 + 3 without
  // wrapping its indices.
  for (int i = 0; i <= segments; ++i) {
    const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 radial(std::cos(angle), 0.0f, std::sin(angle));
    const Vec3 normal = glm::normalize(radial + Vec3(0.0f, slope, 0.0f));
    AddVertex(base + radial * bottomRadius, normal);
    AddVertex(base + radial * topRadius + Vec3(0.0f, height, 0.0f), normal);
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t b0 = first + static_cast<uint32_t>(2 * i);
    const uint32_t t0 = b0 + 1;
    const uint32_t b1 = b0 + 2;
    const uint32_t t1 = b0 + 3;
    AddTriangle(b0, b1, t1);
    // In a cone the top vertices coincide, so this triangle would have no area.
    if (topRadius > 0.0f) AddTriangle(b0, t1, t0);
  }
  if (!caps) return;
  std::vector<Vec3> ring(static_cast<size_t>(segments));
  for (float level : {0.0f, 1.0f}) {
    const float radius = level == 0.0f ? bottomRadius : topRadius;
    if (radius <= 0.0f) continue;
    for (int i = 0; i < segments; ++i) {
      const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      ring[static_cast<size_t>(i)] =
          base + Vec3(std::cos(angle) * radius, height * level, std::sin(angle) * radius);
    }
    // Caps get vertices of their own, since their flat normals differ from those of the sides
    // along the shared rim.
    AddFlatPolygon(ring, Vec3(0.0f, level == 0.0f ? -1.0f : 1.0f, 0.0f));
  }
}

void MeshBuilder::AddSphere(const Vec3& center, float radius, int rings, int segments) {
  AddCapsule(center, radius, 0.0f, rings, segments);
}

void MeshBuilder::AddCapsule(const Vec3& bottomCenter, float radius, float length, int rings,
                             int segments) {
  // Rings run from the bottom pole to the top pole; the upper half is lifted by `length`.
  const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  // A capsule repeats one ring: with 4 rings the latitude steps run 0, 1, 2, 2, 3, 4, and the
  // second 2 is lifted by the length. The band between the two forms the straight wall, which lies
  // at the equator when the ring count is even.
  const int ringCount = rings + (length > 0.0f ? 1 : 0);
  for (int r = 0; r <= ringCount; ++r) {
    const int latitudeStep = (length > 0.0f && r > rings / 2) ? r - 1 : r;
    const float latitude =
        -0.5f * kPi + kPi * static_cast<float>(latitudeStep) / static_cast<float>(rings);
    const bool upper = length > 0.0f && r > rings / 2;
    const float lift = upper ? length : 0.0f;
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 normal(std::cos(latitude) * std::cos(angle), std::sin(latitude),
                        std::cos(latitude) * std::sin(angle));
      AddVertex(bottomCenter + normal * radius + Vec3(0.0f, lift, 0.0f), normal);
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < ringCount; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      const uint32_t b = a + stride;
      // At each pole a whole ring shrinks to one point, so the triangle with two corners there is
      // left out.
      if (r != 0) AddTriangle(a, a + 1, b + 1);
      if (r != ringCount - 1) AddTriangle(a, b + 1, b);
    }
  }
}

MeshData MeshBuilder::Build() {
  // The last slot has no NextSlot to close it. After the move the mesh is reset to one empty slot,
  // so the builder can be used again, with transform and tint unchanged.
  CloseSlot();
  MeshData built = std::move(mesh_);
  mesh_ = MeshData{};
  mesh_.slots.push_back({});
  return built;
}

}  // namespace platform
