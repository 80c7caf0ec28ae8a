/*
 * Uploads a mesh into GL buffers once, then draws it with instancing. The constructor interleaves
 * the vertex data and records its layout in a vertex array, where the per-instance attributes are
 * enabled but not yet given a source. AttachInstances supplies that source and Draw issues the
 * call. Neither binds the vertex array, so it must already be bound, and AttachInstances has to
 * come before the first Draw.
 */
#include "platform/render/gl/gl_mesh.h"

#if defined(HEXGROVE_HAS_GL)

#include <cstddef>

#include "platform/render/render_batcher.h"

namespace platform {
namespace {

// Layout of one vertex in the buffer. Offsets are taken with offsetof, so fields may be reordered,
// but each must stay three floats to suit the attribute setup.
struct PackedVertex {
  Vec3 position;
  Vec3 normal;
  Vec3 tint;
  Vec3 outlineNormal;
};

// GL takes buffer offsets through a pointer parameter, so the number is cast and never
// dereferenced.
const void* ByteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GlMesh::GlMesh(const MeshData& mesh)
    : slots_(mesh.slots), indexCount_(static_cast<uint32_t>(mesh.indices.size())), doubleSided_(mesh.doubleSided) {
  // Runs before any GL object is created, so an exception here would leave none behind.
  mesh.Validate();
  const std::vector<Vec3> outlineNormals = mesh.OutlineNormals();
  std::vector<PackedVertex> packed;
  packed.reserve(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const MeshVertex& v = mesh.vertices[i];
    packed.push_back({v.position, v.normal, v.tint, outlineNormals[i]});
  }
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
               packed.data(), GL_STATIC_DRAW);
  // The vertex array remembers its index buffer, so this must be bound while the array is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint location, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), ByteOffset(offset));
  };
  attribute(mesh_attribute::kPosition, offsetof(PackedVertex, position));
  attribute(mesh_attribute::kNormal, offsetof(PackedVertex, normal));
  attribute(mesh_attribute::kTint, offsetof(PackedVertex, tint));
  attribute(mesh_attribute::kOutlineNormal, offsetof(PackedVertex, outlineNormal));
  // A divisor of 1 advances these once per instance instead of once per vertex. The range from
  // kWorld to kParams must therefore hold only instance attributes.
  for (GLuint location = mesh_attribute::kWorld; location <= mesh_attribute::kParams; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
}

GlMesh::~GlMesh() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

// byteOffset is where the first instance starts, so several batches can share one buffer. The
// pointers are recorded in whichever vertex array is bound.
void GlMesh::AttachInstances(GLuint buffer, size_t byteOffset) const {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // The world matrix takes four consecutive locations, one per column; column 2 starts 32 bytes
  // into it.
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(mesh_attribute::kWorld + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                          ByteOffset(byteOffset + offsetof(GpuInstance, world) + column * sizeof(Vec4)));
  }
  glVertexAttribPointer(mesh_attribute::kColor, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                        ByteOffset(byteOffset + offsetof(GpuInstance, color)));
  glVertexAttribPointer(mesh_attribute::kParams, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                        ByteOffset(byteOffset + offsetof(GpuInstance, params)));
}

long long GlMesh::Draw(int slot, int instances) const {
  uint32_t first = 0;
  uint32_t count = indexCount_;
  // A negative slot draws the whole index range, and a slot past the end draws nothing.
  if (slot >= 0) {
    if (slot >= SlotCount()) return 0;
    first = slots_[static_cast<size_t>(slot)].firstIndex;
    count = slots_[static_cast<size_t>(slot)].indexCount;
  }
  if (count == 0 || instances <= 0) return 0;
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                          ByteOffset(first * sizeof(uint32_t)), instances);
  // Returns the number of triangles drawn: 36 indices and 10 instances give 120. The cast comes
  // before the multiplication so that large products fit.
  return static_cast<long long>(count / 3) * instances;
}

}  // namespace platform

#endif
