#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/aabb.h"
#include "platform/physics/pose.h"
#include "platform/physics/shape.h"

namespace platform {

// A shape placed in the world, with everything the queries need precomputed. Rebuilt whenever
// the collider's shape or pose changes, so queries never touch the quaternion.
//
// Every shape is a core inflated by `radius`:
// - round shapes (sphere, capsule): a vertical segment center ± (0, coreHalfHeight, 0);
// - polytopes (box, hex prism): the solid itself, radius 0, described as an intersection of
//   slabs (|axis · (p − center)| ≤ half). An upright polytope (local up = world up; always true
//   for the prism) is also a footprint in the xz plane extruded over ±coreHalfHeight, which
//   lets contacts against it be computed exactly as a 2D problem times a 1D one.
struct PosedShape {
  static constexpr int kMaxAxes = 4;
  static constexpr int kMaxVertices = 12;
  static constexpr int kMaxCorners = 6;

  ShapeType type = ShapeType::Sphere;
  Vec3 center{0.0f};
  float radius = 0.0f;
  float coreHalfHeight = 0.0f;  // vertical half extent of the core (upright shapes)
  bool upright = true;
  Aabb bounds;
  // Rays treat polytope sides as this much wider when deciding hit or miss, so that a ray down
  // the seam of two touching tiles never slips between them through rounding.
  float seamTolerance = 0.0f;

  // Polytopes: face normals with half widths, edge directions and corners (all world space).
  int axisCount = 0;
  Vec3 axes[kMaxAxes]{};
  float half[kMaxAxes]{};
  int edgeCount = 0;
  Vec3 edges[kMaxAxes]{};
  int vertexCount = 0;
  Vec3 vertices[kMaxVertices]{};

  // Upright polytopes: the footprint as slabs in (x, z) plus its corners in order round it.
  int footSlabCount = 0;
  Vec2 footNormals[3]{};
  float footHalf[3]{};
  int cornerCount = 0;
  Vec2 corners[kMaxCorners]{};
  // The side facing +footNormals[k] runs from corner sideStart[2k] to the next corner; the one
  // facing −footNormals[k] from corner sideStart[2k + 1].
  int sideStart[6]{};

  // Box only: local axes in world space and half sizes (for the tilted-box queries).
  Vec3 boxAxes[3]{};
  Vec3 boxHalf{0.0f};

  static PosedShape Make(const Shape& shape, const Pose& pose);
  // Moves a shape made from `shape` to `pose`, whose rotation is the one it was made with:
  // the same result as Make, but only what depends on the position is worked out again (hex
  // prisms, which never move in play, are made anew).
  void MoveTo(const Shape& shape, const Pose& pose);

  bool IsRound() const { return type == ShapeType::Sphere || type == ShapeType::Capsule; }
  Vec2 Center2D() const { return Vec2{center.x, center.z}; }
  float CoreBottom() const { return center.y - coreHalfHeight; }
  float CoreTop() const { return center.y + coreHalfHeight; }

  // Ray against the surface. `direction` must be unit length. A ray that starts inside the
  // shape misses it. On a hit, `distance` ≤ maxDistance and `normal` faces the ray.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
               Vec3& normal) const;

 private:
  void SetUpBox(const Shape& shape, const Pose& pose);
  void PlaceRound();
  void PlaceBox();
  void PlaceCommon();
  void SetUpHexPrism(const Shape& shape, const Pose& pose);
  bool RaycastRound(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                    Vec3& normal) const;
  bool RaycastSlabs(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                    Vec3& normal) const;
};

}  // namespace platform
