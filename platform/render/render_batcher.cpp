/*
 * Turns a frame's instances into one GpuInstance array plus batches that index ranges of it.
 * Meshes are registered first, which sizes the per-bucket tables; Build then counts visible
 * instances per bucket, turns the counts into offsets, and writes each instance through a moving
 * cursor. The counting and writing passes must sort an instance the same way, because the ranges
 * are sized by the first and filled by the second. The geometric tests feed the counting pass and
 * err towards keeping an instance.
 */
#include "platform/render/render_batcher.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/render_frame.h"

namespace platform {
namespace {

constexpr uint32_t kGlossinessId = MaterialPropertyId(material_property::kGlossiness);
constexpr uint32_t kEmissionId = MaterialPropertyId(material_property::kEmission);
// An alpha of 0.9995 still counts as opaque, while 0.99 is blended.
constexpr float kOpaqueAlpha = 0.999f;
// Bounds are widened by this much (world units) before the plane test, so interpolated fragment
// positions a rounding error outside the bounds still count as on the mesh.
constexpr float kPlaneMargin = 1e-3f;

// The six planes of the frustum, each as (normal, distance) with the inside positive.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  // GLM indexes matrices by column first, so each row is gathered across the four columns. A point
  // is inside when -w <= x <= w (likewise y and z), which makes row3 plus or minus another row a
  // plane that is positive inside.
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<Vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1,
                                row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& plane : planes) {
    const float length = glm::length(Vec3(plane));
    // A unit normal makes the plane's result a world distance that can be compared with a radius;
    // a zero-length normal is left alone to avoid dividing by zero.
    if (length > 0.0f) plane /= length;
  }
  return planes;
}

bool SphereVisible(const std::array<Vec4, 6>& planes, const Vec3& center, float radius) {
  for (const Vec4& plane : planes) {
    // Drops the sphere only when it is wholly behind one plane, so one near a frustum corner may
    // be kept although it is outside.
    if (glm::dot(Vec3(plane), center) + plane.w < -radius) return false;
  }
  return true;
}

float MaxAxisScale(const Mat4& world) {
  // Compares squared lengths and takes a single root; scales of 1, 2 and 3 give 3, so a sphere
  // grown by it covers the most stretched axis.
  return std::sqrt(std::max({glm::dot(Vec3(world[0]), Vec3(world[0])),
                             glm::dot(Vec3(world[1]), Vec3(world[1])),
                             glm::dot(Vec3(world[2]), Vec3(world[2]))}));
}

}  // namespace

void RenderBatcher::SetMesh(MeshId id, const MeshData& mesh) {
  const MeshBounds bounds = mesh.Bounds();
  SetMesh(id, BatchMeshInfo{std::min(mesh.SlotCount(), kMaxMaterialSlots), bounds.Center(), mesh.BoundingRadius(),
                            bounds.Size() * 0.5f});
}

void RenderBatcher::SetMesh(MeshId id, const BatchMeshInfo& info) {
  if (id >= meshes_.size()) meshes_.resize(id + 1);
  meshes_[id] = info;
  meshes_[id].slotCount = std::clamp(info.slotCount, 0, kMaxMaterialSlots);
  slotBase_.resize(meshes_.size());
  // Any registration can shift later meshes, so all bases are recomputed: slot counts 2, 1 and 3
  // give bases 0, 2 and 3 and a total of 6. The bucket tables follow that total.
  slotTotal_ = 0;
  for (size_t i = 0; i < meshes_.size(); ++i) {
    slotBase_[i] = slotTotal_;
    slotTotal_ += static_cast<uint32_t>(meshes_[i].slotCount);
  }
  counts_.assign(slotTotal_ * static_cast<size_t>(Bucket::Count), 0);
  cursors_.assign(slotTotal_ * static_cast<size_t>(Bucket::Count), 0);
  bucketAcross_.assign(slotTotal_ * static_cast<size_t>(Bucket::Count), 0);
  outlineCounts_.assign(meshes_.size(), 0);
  outlineCursors_.assign(meshes_.size(), 0);
}

size_t RenderBatcher::BucketIndex(MeshId mesh, int slot, Bucket bucket) const {
  // Buckets are grouped by kind first, then by mesh and slot. With 6 slots in total, slot 1 of a
  // mesh based at 3 has its transparent bucket at 2 * 6 + 3 + 1 = 16.
  return static_cast<size_t>(bucket) * slotTotal_ + slotBase_[mesh] + static_cast<uint32_t>(slot);
}

RenderBatcher::Bucket RenderBatcher::BucketOf(const Material& material, bool acrossPlanes) {
  // Transparency is tested first, so blended instances share one bucket whether or not they cross
  // a plane; splitting them would break their frame order.
  if (material.color.a < kOpaqueAlpha) return Bucket::Transparent;
  return acrossPlanes ? Bucket::OpaqueAcrossPlanes : Bucket::Opaque;
}

void RenderBatcher::WorldBox(const MeshInstance& instance, Vec3& center, Vec3& halfSize) const {
  const BatchMeshInfo& mesh = meshes_[instance.mesh];
  const Mat4& world = instance.world;
  center = Vec3(world * Vec4(mesh.boundsCenter, 1.0f));
  if (mesh.boundsHalfSize == Vec3(0.0f)) {
    halfSize = Vec3(mesh.boundingRadius * MaxAxisScale(world));
    return;
  }
  // Along each world axis, every local axis adds its half size times its reach on that axis.
  for (int axis = 0; axis < 3; ++axis) {
    // Absolute values keep rotated axes from cancelling out. Half sizes (2, 1, 0.5) turned 90
    // degrees about y become (0.5, 1, 2).
    halfSize[axis] = std::abs(world[0][axis]) * mesh.boundsHalfSize.x + std::abs(world[1][axis]) * mesh.boundsHalfSize.y +
                     std::abs(world[2][axis]) * mesh.boundsHalfSize.z;
  }
}

bool RenderBatcher::HiddenUnder(const MeshInstance& instance, const HidingFloor& floor) const {
  // An outline's shell reaches past the mesh, so outlined instances are kept.
  if (floor.radius <= 0.0f || instance.outline) return false;
  Vec3 center, halfSize;
  WorldBox(instance, center, halfSize);
  // The box's top, margin included, must be strictly below the floor; touching it is enough to
  // keep the instance.
  if (center.y + halfSize.y + kPlaneMargin >= floor.height) return false;
  return WithinFloorRadius(center, halfSize, floor);
}

bool RenderBatcher::WithinFloorRadius(const Vec3& center, const Vec3& halfSize, const HidingFloor& floor) {
  if (floor.radius <= 0.0f) return false;
  // Distance to the box centre plus the box's half diagonal bounds its farthest corner. A centre 3
  // away with half sizes 3 and 4 reaches 3 + 5 = 8, so a radius of 8 fails and 9 passes.
  const float reach = glm::length(Vec2(center.x, center.z) - floor.center) + glm::length(Vec2(halfSize.x, halfSize.z));
  return reach < floor.radius;
}

bool RenderBatcher::ReachesAcross(const MeshInstance& instance, const HorizontalPlanes& planes,
                                  const HidingFloor& floor) const {
  if (planes.heights.empty()) return false;
  Vec3 center, halfSize;
  WorldBox(instance, center, halfSize);
  const float centerY = center.y;
  const float halfY = halfSize.y + kPlaneMargin;
  // The floor hides from the viewer above it whatever of the instance lies below it, so a plane
  // no higher than the floor cannot show on any of the instance's pixels.
  const bool overFloor = WithinFloorRadius(center, halfSize, floor);
  for (const float height : planes.heights) {
    const bool hiddenBeyond = overFloor && height + kPlaneMargin <= floor.height;
    // A viewer above the plane needs the box's bottom below it, and a viewer below needs the top
    // above it. For a viewer at 10 and a plane at 0, a box from -1 to 1 reaches across, but one
    // from 1 to 2 does not. The floor exemption applies only to the first case.
    if (planes.viewerHeight > height && centerY - halfY < height && !hiddenBeyond) return true;
    if (planes.viewerHeight < height && centerY + halfY > height) return true;
  }
  return false;
}

void RenderBatcher::Build(std::span<const MeshInstance> instances, const Mat4& viewProjection,
                          bool cull, const HorizontalPlanes& planes, const HidingFloor& floor) {
  opaque_.clear();
  transparent_.clear();
  outline_.clear();
  visibleCount_ = 0;
  culled_ = 0;
  unknownMesh_ = 0;
  std::fill(counts_.begin(), counts_.end(), 0u);
  std::fill(outlineCounts_.begin(), outlineCounts_.end(), 0u);
  std::fill(bucketAcross_.begin(), bucketAcross_.end(), uint8_t{0});
  // Only the flags and counters are cleared here; cursors are set again in pass 2, and across_ is
  // read only for instances marked visible in this call.
  visible_.resize(instances.size());
  across_.resize(instances.size());
  const std::array<Vec4, 6> frustum = FrustumPlanes(viewProjection);

  // Pass 1: visibility and bucket sizes.
  for (size_t i = 0; i < instances.size(); ++i) {
    const MeshInstance& instance = instances[i];
    visible_[i] = 0;
    if (!HasMesh(instance.mesh)) {
      ++unknownMesh_;
      continue;
    }
    const BatchMeshInfo& mesh = meshes_[instance.mesh];
    if (cull) {
      const Vec3 center = Vec3(instance.world * Vec4(mesh.boundsCenter, 1.0f));
      if (!SphereVisible(frustum, center, mesh.boundingRadius * MaxAxisScale(instance.world)) ||
          HiddenUnder(instance, floor)) {
        ++culled_;
        continue;
      }
    }
    visible_[i] = 1;
    ++visibleCount_;
    const bool across = ReachesAcross(instance, planes, floor);
    across_[i] = across ? 1 : 0;
    for (int slot = 0; slot < mesh.slotCount; ++slot) {
      const size_t index = BucketIndex(instance.mesh, slot, BucketOf(instance.materials[static_cast<size_t>(slot)], across));
      // An instance adds one entry for each slot of its mesh, so a mesh with two slots takes two
      // GpuInstances.
      ++counts_[index];
      if (across) bucketAcross_[index] = 1;
    }
    if (instance.outline) ++outlineCounts_[instance.mesh];
  }

  // Pass 2: place the buckets one after another and name the batches. A slot's opaque instances
  // clear of the planes come just before those across them, so opaque batches stay in mesh order.
  uint32_t offset = 0;
  const auto place = [&](MeshId mesh, int slot, Bucket bucket) {
    const size_t index = BucketIndex(mesh, slot, bucket);
    // Counts become start offsets: with 3 clear and 2 crossing instances, the runs start at 0 and
    // 3 and the next bucket at 5. Empty buckets yield no batch and take no space.
    cursors_[index] = offset;
    if (counts_[index] == 0) return;
    (bucket == Bucket::Transparent ? transparent_ : opaque_)
        .push_back({mesh, slot, offset, counts_[index], bucketAcross_[index] != 0});
    offset += counts_[index];
  };
  for (MeshId mesh = 0; mesh < meshes_.size(); ++mesh) {
    for (int slot = 0; slot < meshes_[mesh].slotCount; ++slot) {
      place(mesh, slot, Bucket::Opaque);
      place(mesh, slot, Bucket::OpaqueAcrossPlanes);
    }
  }
  for (MeshId mesh = 0; mesh < meshes_.size(); ++mesh) {
    for (int slot = 0; slot < meshes_[mesh].slotCount; ++slot) place(mesh, slot, Bucket::Transparent);
  }
  for (MeshId mesh = 0; mesh < meshes_.size(); ++mesh) {
    outlineCursors_[mesh] = offset;
    if (outlineCounts_[mesh] == 0) continue;
    // Slot -1 stands for the whole mesh, and acrossPlanes keeps its default of false.
    outline_.push_back({mesh, -1, offset, outlineCounts_[mesh]});
    offset += outlineCounts_[mesh];
  }
  // By now offset is the sum of all counts, so every cursor in pass 3 stays inside the array.
  gpuInstances_.resize(offset);

  // Pass 3: write the instances into their buckets, in frame order.
  for (size_t i = 0; i < instances.size(); ++i) {
    if (!visible_[i]) continue;
    const MeshInstance& instance = instances[i];
    for (int slot = 0; slot < meshes_[instance.mesh].slotCount; ++slot) {
      const Material& material = instance.materials[static_cast<size_t>(slot)];
      GpuInstance& out =
          gpuInstances_[cursors_[BucketIndex(instance.mesh, slot, BucketOf(material, across_[i] != 0))]++];
      out.world = instance.world;
      out.color = Vec4(material.color.r, material.color.g, material.color.b, material.color.a);
      out.params = Vec4(material.GetFloat(kGlossinessId, 0.0f), material.GetFloat(kEmissionId, 0.0f),
                        0.0f, 0.0f);
    }
    if (instance.outline) {
      GpuInstance& out = gpuInstances_[outlineCursors_[instance.mesh]++];
      out.world = instance.world;
      // Outline entries carry neutral white and zero params, since they belong to no material
      // slot.
      out.color = Vec4(1.0f);
      out.params = Vec4(0.0f);
    }
  }
}

}  // namespace platform
