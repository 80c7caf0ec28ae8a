/*
 * Checks mesh validation, outline normals and bounds, and the builder that produces meshes. The
 * container tests either damage a known-good triangle or build a box whose answers can be worked
 * out by hand. The builder tests make a few shapes, call Build and read back the slot ranges or
 * transformed vertices.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_data.h"

namespace platform {
namespace {

MeshData Triangle() {
  MeshData mesh;
  mesh.vertices = {{Vec3(0, 0, 0)}, {Vec3(1, 0, 0)}, {Vec3(0, 0, 1)}};
  mesh.indices = {0, 1, 2};
  // One slot covers the whole index list; the damage cases rely on there being exactly one slot
  // with a count of 3.
  mesh.slots = {{0, 3}};
  return mesh;
}

TEST(MeshData, ValidateRejectsMalformedMeshes) {
  struct Case {
    const char* name;
    void (*damage)(MeshData&);
  };
  const Case cases[] = {
      {"index past the vertices", [](MeshData& m) { m.indices[2] = 3; }},
      {"index count not a multiple of 3", [](MeshData& m) { m.indices.push_back(0); }},
      {"slot past the indices", [](MeshData& m) { m.slots[0].indexCount = 6; }},
      {"slot splitting a triangle", [](MeshData& m) { m.slots[0].indexCount = 2; }},
      {"no slot", [](MeshData& m) { m.slots.clear(); }},
  };
  // The undamaged triangle must pass first, or a throw in the loop would prove nothing about the
  // damage.
  ASSERT_NO_THROW(Triangle().Validate());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh mesh for each case keeps one kind of damage from hiding the next.
    MeshData mesh = Triangle();
    c.damage(mesh);
    EXPECT_THROW(mesh.Validate(), std::invalid_argument);
  }
}

TEST(MeshData, OutlineNormalsAverageTheFacesAtACorner) {
  MeshBuilder builder;
  // AddBox takes a centre and a full size, so the corners lie at ±1 and a corner's normalized
  // position is its diagonal.
  builder.AddBox(Vec3(0.0f), Vec3(2.0f));
  const MeshData box = builder.Build();
  const std::vector<Vec3> normals = box.OutlineNormals();
  ASSERT_EQ(normals.size(), box.vertices.size());
  for (size_t i = 0; i < normals.size(); ++i) {
    // Every box vertex is a corner: the shell pushes it out along the diagonal, so the three
    // faces meeting there stay joined.
    const Vec3 expected = glm::normalize(box.vertices[i].position);
    EXPECT_NEAR(glm::dot(normals[i], expected), 1.0f, 1e-5f);
  }
}

TEST(MeshData, BoundsAndRadiusCoverEveryVertex) {
  MeshBuilder builder;
  builder.AddBox(Vec3(1.0f, 2.0f, 3.0f), Vec3(2.0f, 4.0f, 6.0f));
  const MeshData box = builder.Build();
  const MeshBounds bounds = box.Bounds();
  EXPECT_EQ(bounds.min, Vec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(bounds.max, Vec3(2.0f, 4.0f, 6.0f));
  // The radius is measured from the centre of the bounds: half extents 1, 2, 3 give √14, about
  // 3.74, where measuring from the origin would give √56.
  EXPECT_NEAR(box.BoundingRadius(), std::sqrt(1.0f + 4.0f + 9.0f), 1e-5f);
  EXPECT_EQ(MeshData{}.Bounds().Size(), Vec3(0.0f));
}

TEST(MeshBuilder, SlotsSplitTheIndexListInOrder) {
  MeshBuilder builder;
  builder.AddBox(Vec3(0.0f), Vec3(1.0f));
  builder.NextSlot();
  builder.NextSlot();
  builder.AddSphere(Vec3(0.0f), 1.0f, 4, 6);
  const MeshData mesh = builder.Build();
  ASSERT_EQ(mesh.SlotCount(), 3);
  EXPECT_EQ(mesh.slots[0].firstIndex, 0u);
  // Six faces of two triangles with three indices each make 36.
  EXPECT_EQ(mesh.slots[0].indexCount, 36u);
  EXPECT_EQ(mesh.slots[1].indexCount, 0u);  // an empty slot is kept, so slot numbers hold
  EXPECT_EQ(mesh.slots[2].firstIndex, 36u);
  EXPECT_EQ(mesh.slots[2].firstIndex + mesh.slots[2].indexCount, mesh.indices.size());
}

TEST(MeshBuilder, TransformMovesPointsAndTurnsNormals) {
  MeshBuilder builder;
  // Squash along y: the normals of the slanted cone side must lean as the inverse transpose says.
  builder.SetTransform(glm::translate(Mat4(1.0f), Vec3(5.0f, 0.0f, 0.0f)) *
                       glm::scale(Mat4(1.0f), Vec3(1.0f, 0.5f, 1.0f)));
  builder.AddFrustum(Vec3(0.0f), 1.0f, 0.0f, 1.0f, 8, false);
  const MeshData cone = builder.Build();
  for (const MeshVertex& v : cone.vertices) {
    EXPECT_NEAR(v.position.x, 5.0f, 1.0001f);
    EXPECT_LE(v.position.y, 0.5f + 1e-6f);
    // Untransformed side normals are (radial + (0, 1, 0)) / √2; squashing y by 0.5 doubles it.
    const float radial = std::sqrt(v.normal.x * v.normal.x + v.normal.z * v.normal.z);
    // The ratio is compared, not the components, because renormalizing the normal leaves it
    // unchanged.
    EXPECT_NEAR(v.normal.y / radial, 2.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace platform
