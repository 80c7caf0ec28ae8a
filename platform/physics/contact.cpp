#include "platform/physics/contact.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kDegenerateAxis = 1e-10f;
constexpr int kGoldenSectionSteps = 48;

struct PlaneResult {  // 2D part of a contact in the xz plane
  float gap = 0.0f;   // signed; negative = overlap depth
  Vec2 normal{1.0f, 0.0f};
  Vec2 pointA{0.0f};
  // Outside a footprint the normal takes two divisions, which only a contact that is found
  // needs: it is then worked out from these, pointing from `to` toward `from` (or the reverse).
  bool normalPending = false;
  bool normalFlipped = false;
  Vec2 from{0.0f};
  Vec2 to{0.0f};

  Vec2 Normal() const {
    if (!normalPending) return normal;
    const Vec2 n = (from - to) / gap;
    return normalFlipped ? -n : n;
  }
};

struct HeightResult {  // 1D part of a contact along y
  float gap = 0.0f;
  float sign = 1.0f;  // +1: a lies above b
  float yA = 0.0f;
};

// Signed distance from p to the footprint of an upright polytope and the nearest boundary
// point; inside it also the normal pointing from the footprint toward p. Returns whether p lies
// outside, where that normal is (p − closest) / gap, left to the caller.
bool PointToFootprint(const Vec2& p, const PosedShape& poly, float& gap, Vec2& normal,
                      Vec2& closest) {
  const Vec2 rel = p - poly.Center2D();
  float deepest = -kInfinity;
  int facing[3];  // the sides whose outer half-plane holds p
  int facingCount = 0;
  for (int k = 0; k < poly.footSlabCount; ++k) {
    const float along = glm::dot(poly.footNormals[k], rel);
    const float outside = std::abs(along) - poly.FootHalf(k);
    if (outside > deepest) {
      deepest = outside;
      normal = along >= 0.0f ? poly.footNormals[k] : -poly.footNormals[k];
    }
    if (outside > 0.0f) facing[facingCount++] = poly.sideStart[2 * k + (along >= 0.0f ? 0 : 1)];
  }
  if (deepest <= 0.0f) {  // inside: the nearest side is the one least deep
    gap = deepest;
    closest = p - normal * deepest;
    return false;
  }
  // Outside a convex polygon the nearest point lies on a side that faces the point.
  float best = kInfinity;
  for (int f = 0; f < facingCount; ++f) {
    const int i = facing[f];
    const Vec2 a = poly.Corner(i);
    const int next = i + 1 == poly.cornerCount ? 0 : i + 1;  // round the corners, no division
    const Vec2 edge = poly.Corner(next) - a;
    const float lengthSq = glm::dot(edge, edge);
    const float t =
        lengthSq > 0.0f ? std::clamp(glm::dot(p - a, edge) / lengthSq, 0.0f, 1.0f) : 0.0f;
    const Vec2 q = a + edge * t;
    const Vec2 d = p - q;
    const float distSq = glm::dot(d, d);
    if (distSq < best) {
      best = distSq;
      closest = q;
    }
  }
  gap = std::sqrt(best);
  return true;
}

// Half the width of a centrally symmetric footprint along a unit axis.
float FootprintRadius(const PosedShape& poly, const Vec2& axis) {
  const Vec2 c = poly.Center2D();
  float radius = 0.0f;
  for (int i = 0; i < poly.cornerCount / 2; ++i) {
    radius = std::max(radius, std::abs(glm::dot(poly.Corner(i) - c, axis)));
  }
  return radius;
}

PlaneResult PlaneGap(const PosedShape& a, const PosedShape& b) {
  PlaneResult result;
  const bool aPoint = a.IsRound();
  const bool bPoint = b.IsRound();
  if (aPoint && bPoint) {
    const Vec2 d = a.Center2D() - b.Center2D();
    result.gap = glm::length(d);
    if (result.gap > 0.0f) result.normal = d / result.gap;
    result.pointA = a.Center2D();
  } else if (aPoint) {
    Vec2 closest;
    result.normalPending = PointToFootprint(a.Center2D(), b, result.gap, result.normal, closest);
    result.from = a.Center2D();
    result.to = closest;
    result.pointA = a.Center2D();
  } else if (bPoint) {
    Vec2 closest;
    result.normalPending = PointToFootprint(b.Center2D(), a, result.gap, result.normal, closest);
    result.from = b.Center2D();
    result.to = closest;
    result.normalFlipped = true;
    result.normal = -result.normal;
    result.pointA = closest;
  } else {
    // Two footprints: separating axes over both sets of side normals. The largest gap is the
    // exact overlap depth when they overlap and a lower bound of the distance otherwise.
    const Vec2 delta = a.Center2D() - b.Center2D();
    result.gap = -kInfinity;
    const auto test = [&](const Vec2& axis) {
      const float along = glm::dot(delta, axis);
      const float gap = std::abs(along) - FootprintRadius(a, axis) - FootprintRadius(b, axis);
      if (gap > result.gap) {
        result.gap = gap;
        result.normal = along >= 0.0f ? axis : -axis;
      }
    };
    for (int k = 0; k < a.footSlabCount; ++k) test(a.footNormals[k]);
    for (int k = 0; k < b.footSlabCount; ++k) test(b.footNormals[k]);
    result.pointA = (a.Center2D() + b.Center2D()) * 0.5f;
  }
  return result;
}

HeightResult HeightGap(const PosedShape& a, const PosedShape& b) {
  HeightResult result;
  const float a0 = a.CoreBottom(), a1 = a.CoreTop();
  const float b0 = b.CoreBottom(), b1 = b.CoreTop();
  if (a0 >= b1) {
    result.gap = a0 - b1;
    result.yA = a0;
  } else if (b0 >= a1) {
    result.gap = b0 - a1;
    result.sign = -1.0f;
    result.yA = a1;
  } else {
    const float up = b1 - a0;
    const float down = a1 - b0;
    result.gap = -std::min(up, down);
    result.sign = up <= down ? 1.0f : -1.0f;
    result.yA = (std::max(a0, b0) + std::min(a1, b1)) * 0.5f;
  }
  return result;
}

// Both shapes are a footprint extruded vertically (round ones a point), so the distance
// between them splits into an xz part and a y part. The core gap is never less than the y part
// (in floats too, while its square neither underflows nor overflows), so when that alone keeps
// the surfaces maxSeparation apart the xz part is not worked out: the answer is no, with the y
// part's separation as a lower bound.
bool ProductContact(const PosedShape& a, const PosedShape& b, float maxSeparation, Contact& out) {
  constexpr float kMinSquarable = 1e-15f, kMaxSquarable = 1e18f;
  const HeightResult height = HeightGap(a, b);
  const float heightSeparation = height.gap - a.radius - b.radius;
  if (height.gap >= kMinSquarable && height.gap <= kMaxSquarable &&
      heightSeparation >= maxSeparation) {
    out.separation = heightSeparation;
    out.normal = Vec3{0.0f, height.sign, 0.0f};
    return false;
  }
  const PlaneResult plane = PlaneGap(a, b);
  // The separation first: the normal and the point are only worked out for a contact found.
  const bool slanted = plane.gap > 0.0f && height.gap > 0.0f;
  const bool level = !slanted && plane.gap > height.gap;
  float coreGap;
  if (slanted) {
    coreGap = std::sqrt(plane.gap * plane.gap + height.gap * height.gap);
  } else if (level) {
    coreGap = plane.gap;
  } else {
    coreGap = height.gap;
  }
  out.separation = coreGap - a.radius - b.radius;
  if (!(out.separation < maxSeparation)) return false;
  if (slanted) {
    const Vec2 planeNormal = plane.Normal();
    out.normal =
        Vec3{planeNormal.x * plane.gap, height.sign * height.gap, planeNormal.y * plane.gap} /
        coreGap;
  } else if (level) {
    const Vec2 planeNormal = plane.Normal();
    out.normal = Vec3{planeNormal.x, 0.0f, planeNormal.y};
  } else {
    out.normal = Vec3{0.0f, height.sign, 0.0f};
  }
  out.point = Vec3{plane.pointA.x, height.yA, plane.pointA.y} - out.normal * a.radius;
  return true;
}

Vec3 ToBoxFrame(const PosedShape& box, const Vec3& world) {
  const Vec3 rel = world - box.center;
  return Vec3{glm::dot(rel, box.BoxAxis(0)), glm::dot(rel, box.BoxAxis(1)),
              glm::dot(rel, box.BoxAxis(2))};
}

Vec3 FromBoxFrame(const PosedShape& box, const Vec3& local) {
  return box.center + box.BoxAxis(0) * local.x + box.BoxAxis(1) * local.y +
         box.BoxAxis(2) * local.z;
}

// Signed distance from p to a box of any rotation, normal from the box toward p.
void PointToBox(const Vec3& p, const PosedShape& box, float& gap, Vec3& normal, Vec3& closest) {
  const Vec3 local = ToBoxFrame(box, p);
  const Vec3 clamped = glm::clamp(local, -box.BoxHalf(), box.BoxHalf());
  const Vec3 diff = local - clamped;
  const float distSq = glm::dot(diff, diff);
  if (distSq > 0.0f) {
    gap = std::sqrt(distSq);
    const Vec3 n = diff / gap;
    normal = box.BoxAxis(0) * n.x + box.BoxAxis(1) * n.y + box.BoxAxis(2) * n.z;
    closest = FromBoxFrame(box, clamped);
    return;
  }
  int axis = 0;
  float depth = kInfinity;
  for (int i = 0; i < 3; ++i) {
    const float d = box.BoxHalf()[i] - std::abs(local[i]);
    if (d < depth) {
      depth = d;
      axis = i;
    }
  }
  normal = local[axis] >= 0.0f ? box.BoxAxis(axis) : -box.BoxAxis(axis);
  gap = -depth;
  closest = p + normal * depth;
}

// Whether the segment p0→p1 passes through the (closed) box.
bool SegmentCrossesBox(const Vec3& p0, const Vec3& p1, const PosedShape& box) {
  const Vec3 l0 = ToBoxFrame(box, p0);
  const Vec3 d = ToBoxFrame(box, p1) - l0;
  float enter = 0.0f, exit = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(l0[i]) > box.BoxHalf()[i]) return false;
      continue;
    }
    float t0 = (-box.BoxHalf()[i] - l0[i]) / d[i];
    float t1 = (box.BoxHalf()[i] - l0[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  return true;
}

// A round shape against a box that is not upright. `coreClosest` is the nearest point of the
// round shape's core, `boxClosest` the nearest point on the box.
void RoundVsTiltedBox(const PosedShape& round, const PosedShape& box, float& coreGap, Vec3& normal,
                      Vec3& coreClosest, Vec3& boxClosest) {
  const Vec3 p0{round.center.x, round.CoreBottom(), round.center.z};
  const Vec3 p1{round.center.x, round.CoreTop(), round.center.z};
  if (round.coreHalfHeight > 0.0f && SegmentCrossesBox(p0, p1, box)) {
    // The core passes through the box: the shallowest way out is along a box face normal or
    // across a box edge (the vertical core direction crossed with a box axis).
    const Vec3 delta = round.center - box.center;
    coreGap = -kInfinity;
    const auto test = [&](Vec3 axis) {
      const float lengthSq = glm::dot(axis, axis);
      if (lengthSq < kDegenerateAxis) return;
      axis /= std::sqrt(lengthSq);
      const float along = glm::dot(delta, axis);
      const float boxRadius = box.BoxHalf().x * std::abs(glm::dot(axis, box.BoxAxis(0))) +
                              box.BoxHalf().y * std::abs(glm::dot(axis, box.BoxAxis(1))) +
                              box.BoxHalf().z * std::abs(glm::dot(axis, box.BoxAxis(2)));
      const float gap = std::abs(along) - boxRadius - round.coreHalfHeight * std::abs(axis.y);
      if (gap > coreGap) {
        coreGap = gap;
        normal = along >= 0.0f ? axis : -axis;
      }
    };
    for (int i = 0; i < 3; ++i) test(box.BoxAxis(i));
    for (int i = 0; i < 3; ++i) test(glm::cross(math::kUp, box.BoxAxis(i)));
    coreClosest = Vec3{round.center.x, std::clamp(box.center.y, p0.y, p1.y), round.center.z};
    boxClosest = coreClosest - normal * coreGap;
    return;
  }
  float t = 0.0f;
  if (round.coreHalfHeight > 0.0f) {
    // The distance to a convex set is convex along a segment: golden-section search.
    const auto distanceAt = [&](float s) {
      const Vec3 p = p0 + (p1 - p0) * s;
      const Vec3 q = FromBoxFrame(box, glm::clamp(ToBoxFrame(box, p), -box.BoxHalf(), box.BoxHalf()));
      return glm::dot(p - q, p - q);
    };
    constexpr float kRatio = 0.6180339887498949f;
    float low = 0.0f, high = 1.0f;
    float x1 = high - kRatio * (high - low), x2 = low + kRatio * (high - low);
    float f1 = distanceAt(x1), f2 = distanceAt(x2);
    for (int i = 0; i < kGoldenSectionSteps; ++i) {
      if (f1 <= f2) {
        high = x2;
        x2 = x1;
        f2 = f1;
        x1 = high - kRatio * (high - low);
        f1 = distanceAt(x1);
      } else {
        low = x1;
        x1 = x2;
        f1 = f2;
        x2 = low + kRatio * (high - low);
        f2 = distanceAt(x2);
      }
    }
    t = (low + high) * 0.5f;
    if (distanceAt(0.0f) <= distanceAt(t)) t = 0.0f;
    if (distanceAt(1.0f) < distanceAt(t)) t = 1.0f;
  }
  coreClosest = p0 + (p1 - p0) * t;
  PointToBox(coreClosest, box, coreGap, normal, boxClosest);
}

float PolytopeRadius(const PosedShape& poly, const Vec3& axis) {
  if (poly.type == ShapeType::Box) {
    return poly.BoxHalf().x * std::abs(glm::dot(axis, poly.BoxAxis(0))) +
           poly.BoxHalf().y * std::abs(glm::dot(axis, poly.BoxAxis(1))) +
           poly.BoxHalf().z * std::abs(glm::dot(axis, poly.BoxAxis(2)));
  }
  float radius = 0.0f;
  for (int i = 0; i < poly.VertexCount(); ++i) {
    radius = std::max(radius, std::abs(glm::dot(poly.Vertex(i) - poly.center, axis)));
  }
  return radius;
}

// Two polytopes, at least one of them tilted: separating axes over both sets of face normals
// and the cross products of their edges.
void PolytopeContact(const PosedShape& a, const PosedShape& b, Contact& out) {
  const Vec3 delta = a.center - b.center;
  out.separation = -kInfinity;
  const auto test = [&](Vec3 axis) {
    const float lengthSq = glm::dot(axis, axis);
    if (lengthSq < kDegenerateAxis) return;
    axis /= std::sqrt(lengthSq);
    const float along = glm::dot(delta, axis);
    const float gap = std::abs(along) - PolytopeRadius(a, axis) - PolytopeRadius(b, axis);
    if (gap > out.separation) {
      out.separation = gap;
      out.normal = along >= 0.0f ? axis : -axis;
    }
  };
  for (int i = 0; i < a.axisCount; ++i) test(a.Axis(i));
  for (int i = 0; i < b.axisCount; ++i) test(b.Axis(i));
  for (int i = 0; i < a.EdgeCount(); ++i) {
    for (int j = 0; j < b.EdgeCount(); ++j) test(glm::cross(a.Edge(i), b.Edge(j)));
  }
  out.point = (a.center + b.center) * 0.5f;
}

}  // namespace

bool Contact::Find(const PosedShape& a, const PosedShape& b, float maxSeparation, Contact& out) {
  if (!a.bounds.Inflated(std::max(maxSeparation, 0.0f)).Overlaps(b.bounds)) return false;
  if (a.upright && b.upright) {
    return ProductContact(a, b, maxSeparation, out);
  } else if (a.IsRound()) {
    float coreGap;
    Vec3 coreClosest, boxClosest;
    RoundVsTiltedBox(a, b, coreGap, out.normal, coreClosest, boxClosest);
    out.separation = coreGap - a.radius;
    out.point = coreClosest - out.normal * a.radius;
  } else if (b.IsRound()) {
    float coreGap;
    Vec3 coreClosest, boxClosest;
    RoundVsTiltedBox(b, a, coreGap, out.normal, coreClosest, boxClosest);
    out.normal = -out.normal;
    out.separation = coreGap - b.radius;
    out.point = boxClosest;
  } else {
    PolytopeContact(a, b, out);
  }
  return out.separation < maxSeparation;
}

}  // namespace platform
