#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace platform {

struct MeshInstance;
class Material;

// Per-instance data as the GPU reads it: world matrix, the slot's colour, and material
// properties (x = glossiness, y = emission).
struct GpuInstance {
  Mat4 world{1.0f};
  Vec4 color{1.0f};
  Vec4 params{0.0f};
};
static_assert(sizeof(GpuInstance) == 96, "GpuInstance is uploaded as is");

// A run of GpuInstances drawn with one instanced call: one slot of one mesh (slot −1 = the
// whole mesh, used by the outline passes).
struct InstanceBatch {
  MeshId mesh = 0;
  int slot = 0;
  uint32_t first = 0;
  uint32_t count = 0;
  // Some instance of the run reaches to the far side of a horizontal plane given to Build, so
  // the run needs the shader that blends those planes in.
  bool acrossPlanes = false;
};

// Horizontal planes (world heights) seen from a viewer at `viewerHeight`. Only what lies beyond a
// plane from the viewer can show it.
struct HorizontalPlanes {
  float viewerHeight = 0.0f;
  std::span<const float> heights;
};

// An opaque surface that hides, from the viewer above it, every point below `height` within
// `radius` of `center` (world x, z). A radius of 0 is no floor.
struct HidingFloor {
  float height = 0.0f;
  Vec2 center{0.0f};
  float radius = 0.0f;
};

// What the batcher needs to know of a registered mesh.
struct BatchMeshInfo {
  int slotCount = 0;
  Vec3 boundsCenter{0.0f};
  float boundingRadius = 0.0f;
  // Half the size of the mesh's bounding box (centred on boundsCenter); zero when unknown, and
  // then the bounding sphere stands in for it.
  Vec3 boundsHalfSize{0.0f};
};

// Sorts a frame's mesh instances into instanced batches: one per mesh and material slot (and
// blending), so a board of any size is a handful of draw calls. Instances outside the view
// frustum are dropped first. A counting sort keeps the cost linear in the instances; the arrays
// keep their capacity, so steady frames allocate nothing.
class RenderBatcher {
 public:
  // Registers mesh `id` (ids are dense, from 0).
  void SetMesh(MeshId id, const MeshData& mesh);
  void SetMesh(MeshId id, const BatchMeshInfo& info);
  bool HasMesh(MeshId id) const { return id < meshes_.size() && meshes_[id].slotCount > 0; }

  // Instances whose bounding sphere lies outside `viewProjection`'s frustum are dropped unless
  // `cull` is false. Opaque instances whose bounds cross one of `planes` (or lie beyond it) go
  // into batches of their own marked acrossPlanes, unless what lies beyond that plane is hidden
  // under `floor`; a blended batch is marked when any of its instances is, so blended instances
  // keep their frame order. With `cull`, instances hidden under `floor` are dropped too.
  void Build(std::span<const MeshInstance> instances, const Mat4& viewProjection, bool cull = true,
             const HorizontalPlanes& planes = {}, const HidingFloor& floor = {});

  std::span<const GpuInstance> Instances() const { return gpuInstances_; }
  std::span<const InstanceBatch> OpaqueBatches() const { return opaque_; }
  std::span<const InstanceBatch> TransparentBatches() const { return transparent_; }
  // Whole-mesh batches of the outlined instances (their GpuInstances follow the others).
  std::span<const InstanceBatch> OutlineBatches() const { return outline_; }
  int VisibleCount() const { return visibleCount_; }
  int CulledCount() const { return culled_; }
  int UnknownMeshCount() const { return unknownMesh_; }

 private:
  enum class Bucket : uint8_t { Opaque = 0, OpaqueAcrossPlanes = 1, Transparent = 2, Count = 3 };
  size_t BucketIndex(MeshId mesh, int slot, Bucket bucket) const;
  static Bucket BucketOf(const Material& material, bool acrossPlanes);
  // The instance's bounding box in world space, as centre and half size along the world axes.
  void WorldBox(const MeshInstance& instance, Vec3& center, Vec3& halfSize) const;
  bool ReachesAcross(const MeshInstance& instance, const HorizontalPlanes& planes, const HidingFloor& floor) const;
  bool HiddenUnder(const MeshInstance& instance, const HidingFloor& floor) const;
  // The box lies wholly within the floor's radius (seen from above, the floor is under all of it).
  static bool WithinFloorRadius(const Vec3& center, const Vec3& halfSize, const HidingFloor& floor);

  std::vector<BatchMeshInfo> meshes_;
  std::vector<uint32_t> slotBase_;  // first bucket of each mesh, for opaque; transparent follow
  uint32_t slotTotal_ = 0;

  std::vector<uint8_t> visible_;
  std::vector<uint8_t> across_;        // per instance: reaches across a plane
  std::vector<uint8_t> bucketAcross_;  // per bucket: holds such an instance
  std::vector<uint32_t> counts_;
  std::vector<uint32_t> cursors_;
  std::vector<uint32_t> outlineCounts_;
  std::vector<uint32_t> outlineCursors_;
  std::vector<GpuInstance> gpuInstances_;
  std::vector<InstanceBatch> opaque_;
  std::vector<InstanceBatch> transparent_;
  std::vector<InstanceBatch> outline_;
  int visibleCount_ = 0;
  int culled_ = 0;
  int unknownMesh_ = 0;
};

}  // namespace platform
