#include "platform/physics/posed_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// An axis whose local up is this close to world up (or down) counts as upright.
constexpr float kUprightTolerance = 1e-6f;
// Below this a ray direction component is treated as parallel to a slab.
constexpr float kParallelEpsilon = 1e-12f;

}  // namespace

PosedShape PosedShape::Make(const Shape& shape, const Pose& pose) {
  PosedShape posed;
  posed.type = shape.type;
  posed.center = pose.position;
  switch (shape.type) {
    case ShapeType::Sphere:
      posed.radius = shape.radius;
      posed.PlaceRound();
      break;
    case ShapeType::Capsule:
      posed.radius = shape.radius;
      posed.coreHalfHeight = std::max(0.0f, shape.height * 0.5f - shape.radius);
      posed.PlaceRound();
      break;
    case ShapeType::Box:
      posed.SetUpBox(shape, pose);
      break;
    case ShapeType::HexPrism:
      posed.SetUpHexPrism(shape, pose);
      break;
  }
  posed.PlaceCommon();
  return posed;
}

void PosedShape::MovePolytopeTo(const Shape& shape, const Pose& pose) {
  if (type == ShapeType::HexPrism) {
    *this = Make(shape, pose);
    return;
  }
  center = pose.position;
  PlaceBox();
  PlaceCommon();
}

void PosedShape::SetUpBox(const Shape& shape, const Pose& pose) {
  const glm::mat3 rotation = glm::mat3_cast(glm::normalize(pose.rotation));
  const Vec3 boxHalf = glm::abs(shape.size) * 0.5f;
  axisCount = 3;
  for (int i = 0; i < 3; ++i) {
    box.axes[i] = rotation[i];
    box.half[i] = boxHalf[i];
  }
  const Vec3* axes = box.axes;
  upright = std::abs(axes[1].y) >= 1.0f - kUprightTolerance;
  if (upright) {
    coreHalfHeight = boxHalf.y;
    footSlabCount = 2;
    footNormals[0] = glm::normalize(Vec2{axes[0].x, axes[0].z});
    footNormals[1] = glm::normalize(Vec2{axes[2].x, axes[2].z});
    cornerCount = 4;
    static constexpr uint8_t kBoxSides[4] = {3, 1, 0, 2};
    for (int i = 0; i < 4; ++i) sideStart[i] = kBoxSides[i];
  }
  PlaceBox();
}

// The bounds of a box set up at `center`.
void PosedShape::PlaceBox() {
  const Vec3 ex = box.axes[0] * box.half[0];
  const Vec3 ey = box.axes[1] * box.half[1];
  const Vec3 ez = box.axes[2] * box.half[2];
  const Vec3 extent = glm::abs(ex) + glm::abs(ey) + glm::abs(ez);
  bounds = Aabb{center - extent, center + extent};
}

int PosedShape::EdgeCount() const {
  switch (type) {
    case ShapeType::Box: return 3;
    case ShapeType::HexPrism: return 4;
    default: return 0;
  }
}

// A box's edges run along its axes; a prism's along its sides and up.
Vec3 PosedShape::Edge(int i) const {
  if (type == ShapeType::Box) return box.axes[i];
  if (i == 3) return math::kUp;
  return Vec3{-footNormals[i].y, 0.0f, footNormals[i].x};
}

int PosedShape::VertexCount() const {
  switch (type) {
    case ShapeType::Box: return 8;
    case ShapeType::HexPrism: return 12;
    default: return 0;
  }
}

// A box's corner i takes + or − of each half axis by bits 0, 1 and 2 of i; a prism's first
// six lie under its footprint corners, the next six above them.
Vec3 PosedShape::Vertex(int i) const {
  if (type == ShapeType::HexPrism) {
    const Vec2& corner = prism.corners[i % 6];
    return Vec3{corner.x, i < 6 ? center.y - coreHalfHeight : center.y + coreHalfHeight, corner.y};
  }
  const Vec3 ex = box.axes[0] * box.half[0];
  const Vec3 ey = box.axes[1] * box.half[1];
  const Vec3 ez = box.axes[2] * box.half[2];
  return center + ((i & 1) ? ex : -ex) + ((i & 2) ? ey : -ey) + ((i & 4) ? ez : -ez);
}

void PosedShape::SetUpHexPrism(const Shape& shape, const Pose& pose) {
  // Only the yaw counts: the heading of the rotated local +z in the xz plane.
  Vec3 forward = pose.rotation * math::kForward;
  Vec2 heading{forward.x, forward.z};
  if (glm::dot(heading, heading) < 1e-12f) {
    const Vec3 right = pose.rotation * math::kRight;
    heading = Vec2{-right.z, right.x};
  }
  heading = glm::normalize(heading);
  const Vec2 localX{heading.y, -heading.x};  // world (x, z) of the local +x axis
  const Vec2 localZ = heading;
  const auto toWorld = [&](float x, float z) { return localX * x + localZ * z; };

  const float circumradius = shape.radius;
  const float apothem = circumradius * Shape::kSqrt3 * 0.5f;
  radius = 0.0f;
  coreHalfHeight = shape.height * 0.5f;
  upright = true;

  // Flat sides face local ±x; the other two side normals are ±60° from it.
  footSlabCount = 3;
  footNormals[0] = toWorld(1.0f, 0.0f);
  footNormals[1] = toWorld(0.5f, Shape::kSqrt3 * 0.5f);
  footNormals[2] = toWorld(-0.5f, Shape::kSqrt3 * 0.5f);

  // Corners at 90°, 150°, … from local +x, so two of them point along local ±z.
  const Vec2 c = Center2D();
  cornerCount = 6;
  static constexpr float kCornerCos[6] = {0.0f, -0.8660254037844386f, -0.8660254037844386f,
                                          0.0f, 0.8660254037844386f,  0.8660254037844386f};
  static constexpr float kCornerSin[6] = {1.0f, 0.5f, -0.5f, -1.0f, -0.5f, 0.5f};
  prism = PrismPart{};
  prism.apothem = apothem;
  for (int i = 0; i < 6; ++i) {
    prism.corners[i] = c + toWorld(kCornerCos[i] * circumradius, kCornerSin[i] * circumradius);
  }

  static constexpr uint8_t kHexSides[6] = {4, 1, 5, 2, 0, 3};
  for (int i = 0; i < 6; ++i) sideStart[i] = kHexSides[i];

  axisCount = 4;

  Vec3 low{std::numeric_limits<float>::max()};
  Vec3 high{-std::numeric_limits<float>::max()};
  for (int i = 0; i < 6; ++i) {
    low = glm::min(low, Vertex(i));
    high = glm::max(high, Vertex(i + 6));
  }
  bounds = Aabb{low, high};
}

bool PosedShape::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                         float& distance, Vec3& normal) const {
  if (IsRound()) return RaycastRound(origin, direction, maxDistance, distance, normal);
  return RaycastSlabs(origin, direction, maxDistance, distance, normal);
}

bool PosedShape::RaycastRound(const Vec3& origin, const Vec3& direction, float maxDistance,
                              float& distance, Vec3& normal) const {
  if (RoundHolds(origin)) return false;  // starts inside
  const float r2 = radius * radius;
  const float bottom = CoreBottom();
  const float top = CoreTop();

  // The capsule is the union of its side and two end spheres; the origin lies outside all of
  // them, so the first entry is the nearest entry into any one.
  float best = std::numeric_limits<float>::infinity();
  Vec3 bestNormal{0.0f};
  if (coreHalfHeight > 0.0f) {
    const Vec2 o{origin.x - center.x, origin.z - center.z};
    const Vec2 d{direction.x, direction.z};
    const float a = glm::dot(d, d);
    if (a > kParallelEpsilon) {
      const float b = glm::dot(o, d);
      const float c = glm::dot(o, o) - r2;
      const float disc = b * b - a * c;
      if (disc >= 0.0f) {
        const float t = (-b - std::sqrt(disc)) / a;
        const float y = origin.y + direction.y * t;
        if (t >= 0.0f && y >= bottom && y <= top) {
          best = t;
          const Vec2 side = o + d * t;
          bestNormal = glm::normalize(Vec3{side.x, 0.0f, side.y});
        }
      }
    }
  }
  const Vec3 ends[2] = {Vec3{center.x, bottom, center.z}, Vec3{center.x, top, center.z}};
  for (int i = 0; i < (coreHalfHeight > 0.0f ? 2 : 1); ++i) {
    const Vec3 o = origin - ends[i];
    const float b = glm::dot(o, direction);
    const float c = glm::dot(o, o) - r2;
    const float disc = b * b - c;
    if (disc < 0.0f) continue;
    const float t = -b - std::sqrt(disc);
    if (t >= 0.0f && t < best) {
      best = t;
      bestNormal = glm::normalize(o + direction * t);
    }
  }
  if (std::isinf(best) || best > maxDistance) return false;
  distance = best;
  normal = bestNormal;
  return true;
}

bool PosedShape::RaycastSlabs(const Vec3& origin, const Vec3& direction, float maxDistance,
                              float& distance, Vec3& normal) const {
  // Hit or miss is decided on the slabs widened by the seam tolerance; the distance reported
  // is where the ray enters the true surface.
  float enter = -std::numeric_limits<float>::infinity();
  float looseEnter = enter;
  float looseExit = std::numeric_limits<float>::infinity();
  Vec3 enterNormal{0.0f};
  const Vec3 offset = origin - center;
  for (int i = 0; i < axisCount; ++i) {
    const Vec3 axis = Axis(i);
    const float halfWidth = Half(i);
    const float along = glm::dot(axis, offset);
    const float speed = glm::dot(axis, direction);
    const float looseHalf = halfWidth + seamTolerance;
    if (std::abs(speed) < kParallelEpsilon) {
      if (std::abs(along) > looseHalf) return false;  // parallel and outside this slab
      continue;
    }
    const float tNear = (speed > 0.0f ? -halfWidth - along : halfWidth - along) / speed;
    if (tNear > enter) {
      enter = tNear;
      enterNormal = speed > 0.0f ? -axis : axis;
    }
    const float tLow = (-looseHalf - along) / speed;
    const float tHigh = (looseHalf - along) / speed;
    looseEnter = std::max(looseEnter, std::min(tLow, tHigh));
    looseExit = std::min(looseExit, std::max(tLow, tHigh));
    if (looseEnter > looseExit) return false;
  }
  // enter < 0 means the ray starts inside (or the shape lies behind it).
  if (enter < 0.0f || enter > maxDistance) return false;
  distance = enter;
  normal = enterNormal;
  return true;
}

bool PosedShape::RaycastVertical(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 float& distance, Vec3& normal) const {
  if (type == ShapeType::HexPrism) {
    return RaycastPrismVertical(origin, direction, maxDistance, distance, normal);
  }
  // Round shapes and boxes (which may lean a little and still count as upright) take the
  // general test.
  return Raycast(origin, direction, maxDistance, distance, normal);
}

bool PosedShape::RaycastPrismVertical(const Vec3& origin, const Vec3& direction,
                                      float maxDistance, float& distance, Vec3& normal) const {
  // The prism's side normals have no y, so the ray runs parallel to its three side slabs: it
  // hits only from inside all three (widened by the seam tolerance), which is the point-in-
  // hexagon test. The arithmetic is RaycastSlabs' own, so the answer is the same to the bit.
  const Vec3 offset = origin - center;
  for (int i = 0; i < 3; ++i) {
    const float looseHalf = prism.apothem + seamTolerance;
    if (std::abs(glm::dot(PrismSideAxis(i), offset)) > looseHalf) return false;
  }
  // The top and bottom slab (axis 3 is up) is the only one the ray crosses; its steps are
  // RaycastSlabs' with the running ranges at their starting values.
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr Vec3 kUp = math::kUp;
  const float along = glm::dot(kUp, offset);
  const float speed = glm::dot(kUp, direction);
  if (std::abs(speed) < kParallelEpsilon) return false;  // parallel to every slab: no entry
  const float looseHalf = coreHalfHeight + seamTolerance;
  // A unit vertical ray has a speed of exactly ±1, by which dividing is multiplying: the same
  // bits without the divisions' wait.
  const bool unitSpeed = speed == 1.0f || speed == -1.0f;
  const auto over = [&](float value) { return unitSpeed ? value * speed : value / speed; };
  const float tNear = over(speed > 0.0f ? -coreHalfHeight - along : coreHalfHeight - along);
  const float tLow = over(-looseHalf - along);
  const float tHigh = over(looseHalf - along);
  if (std::max(-kInfinity, std::min(tLow, tHigh)) > std::min(kInfinity, std::max(tLow, tHigh))) {
    return false;
  }
  if (!(tNear > -kInfinity) || tNear < 0.0f || tNear > maxDistance) return false;
  distance = tNear;
  normal = speed > 0.0f ? -kUp : kUp;
  return true;
}

}  // namespace platform
