// The ray casts of PhysicsWorld: the general grid walk and the column path for rays straight up
// or down.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {
namespace {

// Bounds are widened by this before the quick ray test, to stay clear of the seam tolerance.
constexpr float kRayBoundsMargin = 1e-3f;

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[noreturn]] void Reject(const std::string& what) {
  throw std::invalid_argument("physics: " + what);
}

// The slot of mask q in an array of plain hits, for CastN.
auto SlotsOf(RayHit* hits) {
  return [hits](size_t q) -> RayHit& { return hits[q]; };
}

bool OnLayer(uint32_t mask, int layer) { return (mask >> static_cast<uint32_t>(layer)) & 1u; }

// Aabb::RayMeets for a ray without x or z motion (its inverse x and z are infinite), whose x
// and z tests are then containment: whether the ray's column passes through the box's
// footprint, and whether the box's height lies within [0, maxDistance] along the ray.
// Non-short-circuit ands: in a cell of board tiles the answer is hard to predict, so a branch
// per compare would cost more than the compares.
inline bool ColumnThroughFootprint(const Aabb& box, float x, float z) {
  return (x >= box.min.x) & (x <= box.max.x) & (z >= box.min.z) & (z <= box.max.z);
}

// direction / |direction| into `unit`; false for a zero direction. Straight up or down by a
// unit step (the usual look down) it is the direction itself, as the division would give,
// without the square root and the divisions.
inline bool UnitOf(const Vec3& direction, Vec3& unit) {
  if (direction.x == 0.0f && direction.z == 0.0f &&
      (direction.y == 1.0f || direction.y == -1.0f)) {
    unit = direction;
    return true;
  }
  const float length = glm::length(direction);
  if (length <= 0.0f) return false;
  unit = direction / length;
  return true;
}

inline bool ColumnMeetsHeight(const Aabb& box, const Vec3& origin, float inverseY,
                              float maxDistance) {
  if (std::isinf(inverseY)) return origin.y >= box.min.y && origin.y <= box.max.y;
  float t0 = (box.min.y - origin.y) * inverseY;
  float t1 = (box.max.y - origin.y) * inverseY;
  if (t0 > t1) std::swap(t0, t1);
  return !(std::max(0.0f, t0) > std::min(maxDistance, t1));
}

}  // namespace

std::optional<RayHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t layerMask) {
  std::optional<RayHit> hit;
  CheckRay(origin, direction, maxDistance, 1, 1);
  CastN<1>(origin, direction, maxDistance, &layerMask,
           [&hit](size_t) -> RayHit& { return hit.emplace(); });
  return hit;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           uint32_t layerMask, RayHit& hit) {
  CheckRay(origin, direction, maxDistance, 1, 1);
  return CastN<1>(origin, direction, maxDistance, &layerMask, SlotsOf(&hit)) != 0;
}

void PhysicsWorld::RaycastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                               std::span<const uint32_t> layerMasks,
                               std::span<std::optional<RayHit>> hits) {
  CheckRay(origin, direction, maxDistance, layerMasks.size(), hits.size());
  static_assert(kMaxRayMasks == 4, "one cast per number of masks below");
  switch (layerMasks.size()) {
    case 1: return CastIntoOptionals<1>(origin, direction, maxDistance, layerMasks.data(), hits.data());
    case 2: return CastIntoOptionals<2>(origin, direction, maxDistance, layerMasks.data(), hits.data());
    case 3: return CastIntoOptionals<3>(origin, direction, maxDistance, layerMasks.data(), hits.data());
    case 4: return CastIntoOptionals<4>(origin, direction, maxDistance, layerMasks.data(), hits.data());
    default: return;
  }
}

template <size_t N>
void PhysicsWorld::CastIntoOptionals(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     const uint32_t* layerMasks, std::optional<RayHit>* hits) {
  for (size_t q = 0; q < N; ++q) hits[q].reset();
  // Each hit is written where it stays: a copy made right after the writes would wait for them.
  CastN<N>(origin, direction, maxDistance, layerMasks,
           [hits](size_t q) -> RayHit& { return hits[q].emplace(); });
}

uint32_t PhysicsWorld::RaycastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   std::span<const uint32_t> layerMasks, std::span<RayHit> hits) {
  CheckRay(origin, direction, maxDistance, layerMasks.size(), hits.size());
  return CastEach(origin, direction, maxDistance, layerMasks, hits.data());
}

void PhysicsWorld::CheckRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                            size_t maskCount, size_t hitCount) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) {
    Reject("ray must be finite with a distance of at least 0");
  }
  if (maskCount > kMaxRayMasks || hitCount != maskCount) {
    Reject("a ray takes one result per layer mask, and at most " + std::to_string(kMaxRayMasks));
  }
}

uint32_t PhysicsWorld::CastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                                std::span<const uint32_t> layerMasks, RayHit* hits) {
  static_assert(kMaxRayMasks == 4, "one cast per number of masks below");
  switch (layerMasks.size()) {
    case 1: return CastN<1>(origin, direction, maxDistance, layerMasks.data(), SlotsOf(hits));
    case 2: return CastN<2>(origin, direction, maxDistance, layerMasks.data(), SlotsOf(hits));
    case 3: return CastN<3>(origin, direction, maxDistance, layerMasks.data(), SlotsOf(hits));
    case 4: return CastN<4>(origin, direction, maxDistance, layerMasks.data(), SlotsOf(hits));
    default: return 0;
  }
}

template <size_t N, typename HitSlot>
uint32_t PhysicsWorld::CastN(const Vec3& origin, const Vec3& direction, float maxDistance,
                             const uint32_t* layerMasks, HitSlot hitSlot) {
  Vec3 unit;
  if (!UnitOf(direction, unit)) return 0;
  RayNearest nearest[N];
  for (size_t q = 0; q < N; ++q) {
    nearest[q].mask = layerMasks[q];
    nearest[q].best = maxDistance;
  }
  if (columnRays_ && unit.x == 0.0f && unit.z == 0.0f) {
    CastColumn<N>(origin, unit, nearest);
  } else {
    WalkRay<N>(origin, unit, maxDistance, nearest);
  }
  uint32_t bits = 0;
  for (size_t q = 0; q < N; ++q) {
    const RayNearest& n = nearest[q];
    if (!n.found) continue;
    bits |= 1u << q;
    const ColliderSlot& slot = colliders_[n.index];
    RayHit& hit = hitSlot(q);
    hit.point = origin + unit * n.best;
    hit.normal = n.normal;
    hit.distance = n.best;
    hit.collider = ColliderId{n.index, slot.generation};
    hit.userData = slot.def.userData;
  }
  return bits;
}

template <size_t N>
void PhysicsWorld::WalkRay(const Vec3& origin, const Vec3& unit, float maxDistance,
                           RayNearest* nearest) {
  const Vec3 inverse{1.0f / unit.x, 1.0f / unit.y, 1.0f / unit.z};
  EnsureGrid();
  const uint32_t stamp = NextStamp();
  const bool hitTriggers = settings_.raysHitTriggers;
  shapeTests_ = 0;

  // Each mask keeps its own nearest hit and stops taking hits at the cell where a lone cast with
  // that mask would have stopped walking, so its answer is that cast's answer.
  // A lone mask never sees a cell past the one where it is done: the walk stops there.
  const auto takes = [](const RayNearest& n, int32_t layer) {
    return (N == 1 || !n.done) && OnLayer(n.mask, layer);
  };

  const auto visitCell = [&](std::span<const uint32_t> items, float, float tExit) {
    for (uint32_t item : items) {
      ColliderHot& hot = hot_[item];
      if (hot.queryStamp == stamp) continue;
      hot.queryStamp = stamp;
      if (!hot.enabled || (hot.isTrigger && !hitTriggers)) continue;
      // The farthest reach among the masks that take this collider: a miss there is a miss
      // for all of them; a hit is then held against each mask's own reach.
      float reach = -1.0f;
      for (size_t q = 0; q < N; ++q) {
        if (takes(nearest[q], hot.layer)) reach = std::max(reach, nearest[q].best);
      }
      if (!(reach >= 0.0f)) continue;
      const Aabb loose = hot.bounds.Inflated(kRayBoundsMargin);
      if (!loose.RayMeets(origin, inverse, reach)) continue;
      float distance;
      Vec3 normal;
      ++shapeTests_;
      if (!colliders_[item].posed.Raycast(origin, unit, reach, distance, normal)) continue;
      for (size_t q = 0; q < N; ++q) {
        RayNearest& n = nearest[q];
        if (N > 1) {
          if (!takes(n, hot.layer) || distance > n.best) continue;
          if (n.best < reach && !loose.RayMeets(origin, inverse, n.best)) continue;
        }
        if (!n.found || distance < n.best || (distance == n.best && item < n.index)) {
          n.found = true;
          n.best = distance;
          n.index = item;
          n.normal = normal;
        }
      }
    }
    bool open = false;
    for (size_t q = 0; q < N; ++q) {
      RayNearest& n = nearest[q];
      if (n.found && n.best <= tExit) n.done = true;
      open = open || !n.done;
    }
    return open;
  };
  grid_.ForEachAlongRay(origin, unit, maxDistance, visitCell);
}

// A ray straight up or down stays in one grid column: the outside items, then the one cell
// under it. Its answers are WalkRay's to the bit: the same candidates reach the same shape tests
// (RaycastVertical gives Raycast's answer for such a ray), ties go to the lower index whatever
// the order, and the outside items close masks just as the walk's first pseudo-cell does.
template <size_t N>
void PhysicsWorld::CastColumn(const Vec3& origin, const Vec3& unit, RayNearest* nearest) {
  EnsureGrid();
  shapeTests_ = 0;
  const float inverseY = 1.0f / unit.y;
  const std::span<const uint32_t> outside = grid_.OutsideItems();
  if (!outside.empty()) {
    ScanColumn<N>(outside, origin, unit, inverseY, nearest);
    bool open = false;
    for (size_t q = 0; q < N; ++q) {
      RayNearest& n = nearest[q];
      if (n.found && n.best <= 0.0f) n.done = true;
      open = open || !n.done;
    }
    if (!open) return;
  }
  ScanColumn<N>(grid_.ColumnItems(origin.x, origin.z), origin, unit, inverseY, nearest);
}

template <size_t N>
void PhysicsWorld::ScanColumn(std::span<const uint32_t> items, const Vec3& origin,
                              const Vec3& unit, float inverseY, RayNearest* nearest) {
  // The layers some mask still takes; a lone mask is never done while its cast goes on.
  uint32_t layers = 0;
  for (size_t q = 0; q < N; ++q) {
    if (N == 1 || !nearest[q].done) layers |= nearest[q].mask;
  }
  const bool hitTriggers = settings_.raysHitTriggers;
  const float x = origin.x;
  const float z = origin.z;
  // Most of a cell lies beside the column: that test first, on the widened bounds.
  for (const uint32_t item : items) {
    const ColliderHot& hot = hot_[item];
    if (!ColumnThroughFootprint(hot.bounds.Inflated(kRayBoundsMargin), x, z)) continue;
    if (!hot.enabled || (hot.isTrigger && !hitTriggers) || !OnLayer(layers, hot.layer)) continue;
    TestColumnCandidate<N>(item, origin, unit, inverseY, nearest);
  }
}

template <size_t N>
void PhysicsWorld::TestColumnCandidate(uint32_t item, const Vec3& origin, const Vec3& unit,
                                       float inverseY, RayNearest* nearest) {
  const PosedShape& posed = colliders_[item].posed;
  // A ray from inside a round shape misses it whatever its reach (often the caster's own body).
  if (posed.IsRound() && posed.RoundHolds(origin)) return;
  const ColliderHot& hot = hot_[item];
  const auto takes = [&](const RayNearest& n) {
    return (N == 1 || !n.done) && OnLayer(n.mask, hot.layer);
  };
  // The farthest reach among the masks that take this collider: a miss there is a miss for all
  // of them; a hit is then held against each mask's own reach.
  float reach = -1.0f;
  for (size_t q = 0; q < N; ++q) {
    if (takes(nearest[q])) reach = std::max(reach, nearest[q].best);
  }
  if (!(reach >= 0.0f)) return;
  const Aabb loose = hot.bounds.Inflated(kRayBoundsMargin);
  if (!ColumnMeetsHeight(loose, origin, inverseY, reach)) return;
  float distance;
  Vec3 normal;
  ++shapeTests_;
  if (!posed.RaycastVertical(origin, unit, reach, distance, normal)) return;
  for (size_t q = 0; q < N; ++q) {
    RayNearest& n = nearest[q];
    if (N > 1) {
      if (!takes(n) || distance > n.best) continue;
      if (n.best < reach && !ColumnMeetsHeight(loose, origin, inverseY, n.best)) continue;
    }
    if (!n.found || distance < n.best || (distance == n.best && item < n.index)) {
      n.found = true;
      n.best = distance;
      n.index = item;
      n.normal = normal;
    }
  }
}

}  // namespace platform
