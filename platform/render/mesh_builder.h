#pragma once

#include <span>

#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace platform {

// Assembles a MeshData from primitives. Primitives are placed through the current transform and
// land in the current material slot; faces are oriented outward from the given normals, so the
// caller never has to think about winding.
class MeshBuilder {
 public:
  MeshBuilder();

  // Starts the next material slot; primitives before the first call go to slot 0.
  void NextSlot();
  int CurrentSlot() const { return static_cast<int>(mesh_.slots.size()) - 1; }

  void SetTransform(const Mat4& transform);
  void SetTint(const Vec3& tint) { tint_ = tint; }

  // Flat polygon (convex, points in order around it) whose normal is turned toward `outward`.
  void AddFlatPolygon(std::span<const Vec3> points, const Vec3& outward);
  // Axis-aligned box in builder space.
  void AddBox(const Vec3& center, const Vec3& size);
  // Cylinder along +y from `base`, smooth sides, optional flat caps.
  void AddCylinder(const Vec3& base, float radius, float height, int segments, bool caps);
  // Cylinder with different bottom and top radii (a cone when topRadius is 0).
  void AddFrustum(const Vec3& base, float bottomRadius, float topRadius, float height,
                  int segments, bool caps);
  // UV sphere with smooth normals.
  void AddSphere(const Vec3& center, float radius, int rings, int segments);
  // Sphere stretched along y between two centres: a capsule with round ends.
  void AddCapsule(const Vec3& bottomCenter, float radius, float length, int rings, int segments);

  MeshData Build();

 private:
  uint32_t AddVertex(const Vec3& position, const Vec3& normal);
  // Adds a triangle, swapping two corners if its winding disagrees with its vertex normals.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  void CloseSlot();

  MeshData mesh_;
  Mat4 transform_{1.0f};
  glm::mat3 normalTransform_{1.0f};
  Vec3 tint_{1.0f};
};

}  // namespace platform
