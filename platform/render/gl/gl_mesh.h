#pragma once

#include "platform/render/gl/gl_api.h"

#include <vector>

#include "platform/render/mesh_data.h"

namespace platform {

// Vertex attribute locations shared by the mesh shaders.
namespace mesh_attribute {
inline constexpr GLuint kPosition = 0;
inline constexpr GLuint kNormal = 1;
inline constexpr GLuint kTint = 2;
inline constexpr GLuint kOutlineNormal = 3;
inline constexpr GLuint kWorld = 4;  // four columns: 4 … 7
inline constexpr GLuint kColor = 8;
inline constexpr GLuint kParams = 9;
}  // namespace mesh_attribute

// A mesh on the GPU: its vertex array, vertex and index buffers and slot ranges. Instances come
// from a shared buffer attached per batch (WebGL2 has no base-instance draw).
class GlMesh {
 public:
  explicit GlMesh(const MeshData& mesh);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Bind() const { glBindVertexArray(vertexArray_); }
  // Points the per-instance attributes at GpuInstances starting at `byteOffset` of `buffer`.
  void AttachInstances(GLuint buffer, size_t byteOffset) const;
  // Draws one slot (or every slot for −1) for `instances` instances; returns the triangles drawn.
  long long Draw(int slot, int instances) const;

  int SlotCount() const { return static_cast<int>(slots_.size()); }
  bool DoubleSided() const { return doubleSided_; }

 private:
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  std::vector<MeshSlot> slots_;
  uint32_t indexCount_ = 0;
  bool doubleSided_ = false;
};

}  // namespace platform
