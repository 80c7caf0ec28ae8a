#pragma once

#include <algorithm>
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
// Each collider keeps one, so only what the queries read often is stored; edges and corners
// in 3D are derived from it when asked for, with the same arithmetic that would have stored
// them.
struct PosedShape {
  static constexpr int kMaxAxes = 4;
  static constexpr int kMaxVertices = 12;
  static constexpr int kMaxCorners = 6;

  ShapeType type = ShapeType::Sphere;
  bool upright = true;
  // Counts of the axes, of the footprint's slabs and of its corners.
  uint8_t axisCount = 0;
  uint8_t footSlabCount = 0;
  uint8_t cornerCount = 0;
  // The side facing +footNormals[k] runs from corner sideStart[2k] to the next corner; the one
  // facing −footNormals[k] from corner sideStart[2k + 1].
  uint8_t sideStart[6]{};
  Vec3 center{0.0f};
  float radius = 0.0f;
  float coreHalfHeight = 0.0f;  // vertical half extent of the core (upright shapes)
  Aabb bounds;
  // Rays treat polytope sides as this much wider when deciding hit or miss, so that a ray down
  // the seam of two touching tiles never slips between them through rounding.
  float seamTolerance = 0.0f;

  // Upright polytopes: the footprint as slabs in (x, z) (see Corner for its corners).
  Vec2 footNormals[3]{};

  static PosedShape Make(const Shape& shape, const Pose& pose);
  // Moves a shape made from `shape` to `pose`, whose rotation is the one it was made with:
  // the same result as Make, but only what depends on the position is worked out again (hex
  // prisms, which never move in play, are made anew).
  void MoveTo(const Shape& shape, const Pose& pose) {
    // Round shapes (every mover but boxes) need only their bounds and seam tolerance anew.
    if (IsRound()) {
      center = pose.position;
      PlaceRound();
      PlaceCommon();
      return;
    }
    MovePolytopeTo(shape, pose);
  }

  // Polytopes: face normal i (world space) and the half width of its slab. A box's are its local
  // axes and half sizes, in that order; a prism's its three side normals, then up. A prism's are
  // worked out from its footprint with the arithmetic that made them, so they are not kept.
  Vec3 Axis(int i) const {
    if (type == ShapeType::Box) return box.axes[i];
    return i < 3 ? PrismSideAxis(i) : math::kUp;
  }
  float Half(int i) const {
    if (type == ShapeType::Box) return box.half[i];
    return i < 3 ? prism.apothem : coreHalfHeight;
  }
  // Upright polytopes: the half width of footprint slab k (a box's x and z half sizes, a
  // prism's apothem), and corner i of the footprint, in order round it.
  float FootHalf(int k) const { return type == ShapeType::Box ? box.half[2 * k] : prism.apothem; }
  Vec2 Corner(int i) const { return type == ShapeType::Box ? BoxCorner(i) : prism.corners[i]; }
  bool IsRound() const { return type == ShapeType::Sphere || type == ShapeType::Capsule; }
  // Round shapes: whether `point` lies strictly inside, the test by which a ray from there
  // misses the shape.
  bool RoundHolds(const Vec3& point) const {
    const Vec3 nearestCore{center.x, std::clamp(point.y, CoreBottom(), CoreTop()), center.z};
    const Vec3 fromCore = point - nearestCore;
    return glm::dot(fromCore, fromCore) < radius * radius;
  }
  Vec2 Center2D() const { return Vec2{center.x, center.z}; }
  float CoreBottom() const { return center.y - coreHalfHeight; }
  float CoreTop() const { return center.y + coreHalfHeight; }

  // Polytopes: edge directions and corners (world space).
  int EdgeCount() const;
  Vec3 Edge(int i) const;
  int VertexCount() const;
  Vec3 Vertex(int i) const;
  // Box only: local axis i in world space, and the half sizes along the three.
  const Vec3& BoxAxis(int i) const { return box.axes[i]; }
  Vec3 BoxHalf() const { return Vec3{box.half[0], box.half[1], box.half[2]}; }

  // Ray against the surface. `direction` must be unit length. A ray that starts inside the
  // shape misses it. On a hit, `distance` ≤ maxDistance and `normal` faces the ray.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
               Vec3& normal) const;
  // Raycast for a ray straight up or down (direction.x and direction.z exactly 0), with the
  // same answer to the bit: a hex prism needs only its footprint test and its top or bottom.
  bool RaycastVertical(const Vec3& origin, const Vec3& direction, float maxDistance,
                       float& distance, Vec3& normal) const;

 private:
  // What only one kind of polytope keeps. The rest of a shape is the same for every kind, so a
  // board's prisms do not carry a box's axes.
  struct BoxPart {
    Vec3 axes[3]{};
    float half[3]{};
  };
  struct PrismPart {  // set whole when a prism is made, so it needs no defaults
    // Its footprint's corners: read by most contacts with tiles, so kept rather than worked out.
    Vec2 corners[6];
    float apothem;
  };
  union {
    BoxPart box{};
    PrismPart prism;
  };

  Vec3 PrismSideAxis(int i) const { return Vec3{footNormals[i].x, 0.0f, footNormals[i].y}; }
  // The corners of an upright box: ± its x and z half axes round the centre, as PlaceBox did.
  Vec2 BoxCorner(int i) const {
    const Vec2 c = Center2D();
    const Vec2 hx = footNormals[0] * box.half[0];
    const Vec2 hz = footNormals[1] * box.half[2];
    switch (i) {
      case 0: return c + hx + hz;
      case 1: return c - hx + hz;
      case 2: return c - hx - hz;
      default: return c + hx - hz;
    }
  }
  void MovePolytopeTo(const Shape& shape, const Pose& pose);
  void SetUpBox(const Shape& shape, const Pose& pose);
  // The bounds of a sphere or capsule set up at `center`.
  void PlaceRound() {
    if (type == ShapeType::Sphere) {
      bounds = Aabb{center - Vec3{radius}, center + Vec3{radius}};
      return;
    }
    const Vec3 extent{radius, coreHalfHeight + radius, radius};
    bounds = Aabb{center - extent, center + extent};
  }
  void PlaceBox();
  void PlaceCommon() {
    const Vec3 magnitude = glm::abs(center);
    seamTolerance = 1e-6f + 4e-7f * std::max(std::max(magnitude.x, magnitude.y), magnitude.z);
  }
  void SetUpHexPrism(const Shape& shape, const Pose& pose);
  bool RaycastRound(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                    Vec3& normal) const;
  bool RaycastSlabs(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                    Vec3& normal) const;
  bool RaycastPrismVertical(const Vec3& origin, const Vec3& direction, float maxDistance,
                            float& distance, Vec3& normal) const;
};

}  // namespace platform
