/*
 * Feeds lists of mesh instances to a batcher and checks the batches and per-instance records it
 * makes. A batch names a mesh and a slot and covers a range of Instances() starting at its first,
 * so records are looked up through that offset. Meshes have to be set before Build, and each Build
 * replaces the results of the one before. One fixture uses the game's meshes under a tilted
 * camera; the other uses a single slab to study planes and a hiding floor. The last test covers
 * the small property store inside a material.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/presentation/game_meshes.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/render_batcher.h"
#include "platform/render/render_frame.h"

namespace platform {
namespace {

class RenderBatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ids are cast straight to the enum, so its values must run from 0 to Count without gaps.
    for (MeshId id = 0; id < game::ToMeshId(game::GameMesh::Count); ++id) {
      batcher_.SetMesh(id, game::GameMeshes::Build(static_cast<game::GameMesh>(id)));
    }
    CameraView view;
    view.position = Vec3(0, 20, -20);
    // From (0, 20, -20) this direction passes through the origin, so anything placed there is in
    // the middle of the view.
    view.rotation = math::LookRotation(Vec3(0, -20, 20));
    viewProjection_ = CameraMatrices(view, 100, 100).ViewProjection();
  }

  static MeshInstance At(game::GameMesh mesh, const Vec3& position, const Color& color) {
    MeshInstance instance;
    instance.mesh = game::ToMeshId(mesh);
    instance.world = glm::translate(Mat4(1.0f), position);
    // Every slot gets the colour, used by the mesh or not; a test that needs a different slot
    // changes it afterwards.
    for (Material& material : instance.materials) material.color = color;
    return instance;
  }

  RenderBatcher batcher_;
  Mat4 viewProjection_{1.0f};
};

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// 144 and 10,000 tiles must give the same four batches, so the number of draws depends on meshes
// and slots, not on instances.
TEST_F(RenderBatcherTest, ABoardOfAnySizeIsOneBatchPerMeshSlot) {
  for (int size : {12, 100}) {
    SCOPED_TRACE(size);
    std::vector<MeshInstance> frame;
    for (int i = 0; i < size * size; ++i) {
      frame.push_back(At(game::GameMesh::HexTile, Vec3(0.0f), i % 2 ? kRed : kBlue));
      // Grass is mixed in between the tiles, so merging only neighbouring instances would give far
      // more than four batches.
      if (i % 3 == 0) frame.push_back(At(game::GameMesh::GrassTufts, Vec3(0.0f), kBlue));
    }
    batcher_.Build(frame, viewProjection_, false);
    ASSERT_EQ(batcher_.OpaqueBatches().size(), 4u);  // tiles (both colours together) + 3 grass slots
    const InstanceBatch& tiles = batcher_.OpaqueBatches()[0];
    EXPECT_EQ(tiles.mesh, game::ToMeshId(game::GameMesh::HexTile));
    // The first tile (i = 0) is blue and the second red, which is the order the two colour checks
    // below expect.
    EXPECT_EQ(tiles.count, static_cast<uint32_t>(size * size));
    // The colours travel per instance, in frame order.
    EXPECT_EQ(batcher_.Instances()[tiles.first].color, Vec4(0, 0, 1, 1));
    EXPECT_EQ(batcher_.Instances()[tiles.first + 1].color, Vec4(1, 0, 0, 1));
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(batcher_.OpaqueBatches()[1 + static_cast<size_t>(slot)].slot, slot);
  }
}

// One instance is split by slot: slot 0 with alpha 0.5 is blended while slot 1 keeps alpha 1 and
// stays opaque. Both lists refer to the same Instances() array.
TEST_F(RenderBatcherTest, SeeThroughSlotsGoToTheBlendedBatches) {
  MeshInstance gallon = At(game::GameMesh::Gallon, Vec3(0.0f), kRed);
  gallon.materials[0].color.a = 0.5f;  // the jug is see-through, the cap is not
  const std::vector<MeshInstance> frame = {gallon};
  batcher_.Build(frame, viewProjection_, false);
  ASSERT_EQ(batcher_.OpaqueBatches().size(), 1u);
  EXPECT_EQ(batcher_.OpaqueBatches()[0].slot, 1);
  ASSERT_EQ(batcher_.TransparentBatches().size(), 1u);
  EXPECT_EQ(batcher_.TransparentBatches()[0].slot, 0);
  EXPECT_FLOAT_EQ(batcher_.Instances()[batcher_.TransparentBatches()[0].first].color.a, 0.5f);
}

TEST_F(RenderBatcherTest, CullsWhatTheCameraCannotSee) {
  const std::vector<MeshInstance> frame = {
      At(game::GameMesh::HexTile, Vec3(0, 0, 0), kRed),        // in view
      At(game::GameMesh::HexTile, Vec3(0, 0, -40), kRed),      // behind the camera
      At(game::GameMesh::HexTile, Vec3(500, 0, 0), kRed),      // far to the side
      At(game::GameMesh::HexTile, Vec3(0, 0, 5000), kRed),     // past the far plane
  };
  // Culling is on when the third argument is left out; the tests that pass false keep everything.
  batcher_.Build(frame, viewProjection_);
  EXPECT_EQ(batcher_.VisibleCount(), 1);
  EXPECT_EQ(batcher_.CulledCount(), 3);
  // Scale widens the bounds: a huge tile whose centre is off screen still reaches into view.
  MeshInstance huge = At(game::GameMesh::HexTile, Vec3(60, 0, 0), kRed);
  // The scale is multiplied on the right, so it acts before the translation: the centre stays at x
  // = 60 while the tile grows a hundredfold around it.
  huge.world = huge.world * glm::scale(Mat4(1.0f), Vec3(100.0f));
  batcher_.Build(std::vector<MeshInstance>{huge}, viewProjection_);
  EXPECT_EQ(batcher_.VisibleCount(), 1);
}

TEST_F(RenderBatcherTest, SkipsUnknownMeshesAndCountsThem) {
  std::vector<MeshInstance> frame = {At(game::GameMesh::Box, Vec3(0.0f), kRed)};
  // push_back accepts an element of its own vector even when it has to reallocate, so this is a
  // true copy of the box; only its mesh id is then changed to one never passed to SetMesh.
  frame.push_back(frame.back());
  frame.back().mesh = 999;
  batcher_.Build(frame, viewProjection_);
  EXPECT_EQ(batcher_.UnknownMeshCount(), 1);
  EXPECT_EQ(batcher_.VisibleCount(), 1);
  // The unknown mesh leaves no record, so the ranges of the known batches are not disturbed.
  EXPECT_EQ(batcher_.Instances().size(), 1u);
}

TEST_F(RenderBatcherTest, OutlinedInstancesGetAWholeMeshBatchToo) {
  std::vector<MeshInstance> frame(5, At(game::GameMesh::CharacterBody, Vec3(0.0f), kRed));
  frame[1].outline = true;
  frame[3].outline = true;
  frame[3].world = glm::translate(Mat4(1.0f), Vec3(1, 0, 0));
  batcher_.Build(frame, viewProjection_);
  ASSERT_EQ(batcher_.OutlineBatches().size(), 1u);
  const InstanceBatch& outline = batcher_.OutlineBatches()[0];
  // Slot -1 stands for the whole mesh, as an outline is drawn around all slots at once.
  EXPECT_EQ(outline.slot, -1);
  EXPECT_EQ(outline.count, 2u);
  // The outline records keep frame order: frame[1] comes first, then frame[3], which was moved so
  // that it can be recognised.
  EXPECT_EQ(batcher_.Instances()[outline.first + 1].world, frame[3].world);
  EXPECT_EQ(batcher_.OpaqueBatches().size(), 3u);  // the three slots still draw every instance
  // Five bodies with three slots each give 15 records, and the two outlined ones add one each, 17
  // in all.
  EXPECT_EQ(batcher_.Instances().size(), 5u * 3u + 2u);
}

TEST_F(RenderBatcherTest, MaterialPropertiesReachTheInstance) {
  MeshInstance shiny = At(game::GameMesh::Box, Vec3(0.0f), kRed);
  shiny.materials[0].SetFloat(material_property::kGlossiness, 0.9f);
  shiny.materials[0].SetFloat(material_property::kEmission, 0.25f);
  batcher_.Build(std::vector<MeshInstance>{shiny}, viewProjection_);
  // Glossiness travels in x and emission in y; the two remaining components stay 0 here.
  EXPECT_EQ(batcher_.Instances()[0].params, Vec4(0.9f, 0.25f, 0.0f, 0.0f));
}

TEST_F(RenderBatcherTest, SteadyFramesReuseTheirStorage) {
  std::vector<MeshInstance> frame(300, At(game::GameMesh::HexTile, Vec3(0.0f), kRed));
  batcher_.Build(frame, viewProjection_);
  // Taken after the first Build has grown the storage for 300 records; an equal address later
  // shows that no further Build of the same size moved it.
  const GpuInstance* storage = batcher_.Instances().data();
  for (int i = 0; i < 3; ++i) batcher_.Build(frame, viewProjection_);
  EXPECT_EQ(batcher_.Instances().data(), storage);
}

// A slab 2 wide and 0.4 tall (y from -0.4 to 0), under a horizontal plane test: only instances
// reaching to the far side of a plane from the viewer are marked.
class PlaneSideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MeshBuilder builder;
    builder.AddBox(Vec3(0.0f, -0.2f, 0.0f), Vec3(2.0f, 0.4f, 2.0f));
    batcher_.SetMesh(0, builder.Build());
  }
  // An alpha below 1 sends the slab to the blended batches. Setting slot 0 is enough, as the mesh
  // has only that one.
  static MeshInstance Slab(const Mat4& world, float alpha = 1.0f) {
    MeshInstance instance;
    instance.mesh = 0;
    instance.world = world;
    instance.materials[0].color = {1.0f, 1.0f, 1.0f, alpha};
    return instance;
  }
  RenderBatcher batcher_;
};

TEST_F(PlaneSideTest, OpaqueInstancesReachingPastAPlaneGetBatchesOfTheirOwn) {
  // After the quarter turn y runs from -1 to 1 instead of -0.4 to 0, so the plane at -0.45 is now
  // crossed.
  const Mat4 tipped = glm::rotate(Mat4(1.0f), kPi / 2.0f, Vec3(0, 0, 1));  // the 2-wide side now spans y
  struct Case {
    const char* name;
    Mat4 world;
    float viewer;
    std::vector<float> planes;
    bool across;
  };
  // The far side depends on the viewer. Seen from 10, the plane at -0.45 lies under the slab's
  // bottom at -0.4, so nothing is across; seen from -5, the whole slab is beyond that same plane.
  // Scaling y by 2 lowers the bottom to -0.8 and crosses it from above.
  const std::vector<Case> cases = {
      {"no planes", Mat4(1.0f), 10.0f, {}, false},
      {"above the plane, seen from above", Mat4(1.0f), 10.0f, {-0.45f}, false},
      {"bottom just above the plane", Mat4(1.0f), 10.0f, {-0.41f}, false},
      {"dips into the plane", Mat4(1.0f), 10.0f, {-0.3f}, true},
      {"wholly below the plane", glm::translate(Mat4(1.0f), Vec3(0, -3, 0)), 10.0f, {-0.45f}, true},
      {"seen from below the plane", Mat4(1.0f), -5.0f, {-0.45f}, true},
      {"below the plane, seen from below", Mat4(1.0f), -5.0f, {1.0f}, false},
      {"viewer on the plane sees nothing of it", Mat4(1.0f), -0.3f, {-0.3f}, false},
      {"one of two planes crossed", Mat4(1.0f), 10.0f, {-5.0f, -0.1f}, true},
      {"rotated: the tall side reaches down", tipped, 10.0f, {-0.45f}, true},
      {"scaled: twice as tall reaches down", glm::scale(Mat4(1.0f), Vec3(1, 2, 1)), 10.0f, {-0.45f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MeshInstance> frame = {Slab(c.world)};
    // Under an identity matrix only the cube from -1 to 1 would be in view, so culling is off;
    // otherwise the slab moved down by 3 would make no batch.
    batcher_.Build(frame, Mat4(1.0f), false, HorizontalPlanes{c.viewer, c.planes});
    ASSERT_EQ(batcher_.OpaqueBatches().size(), 1u);
    EXPECT_EQ(batcher_.OpaqueBatches()[0].acrossPlanes, c.across);
  }

  // Mixed: the clear ones form one batch, drawn just before the batch of those across.
  const std::vector<float> plane = {-0.45f};
  const Mat4 sunk = glm::translate(Mat4(1.0f), Vec3(0, -1, 0));
  // Sunk slabs span y -1.4 to -1, wholly past the plane, and alternate with clear ones, so the
  // batcher has to regroup them.
  const std::vector<MeshInstance> frame = {Slab(sunk), Slab(Mat4(1.0f)), Slab(sunk), Slab(Mat4(1.0f))};
  batcher_.Build(frame, Mat4(1.0f), false, HorizontalPlanes{10.0f, plane});
  ASSERT_EQ(batcher_.OpaqueBatches().size(), 2u);
  EXPECT_FALSE(batcher_.OpaqueBatches()[0].acrossPlanes);
  EXPECT_EQ(batcher_.OpaqueBatches()[0].count, 2u);
  EXPECT_TRUE(batcher_.OpaqueBatches()[1].acrossPlanes);
  // The two clear records take places 0 and 1, so the batch across the plane starts at 2 with the
  // first sunk slab.
  EXPECT_EQ(batcher_.OpaqueBatches()[1].first, 2u);
  EXPECT_EQ(batcher_.Instances()[2].world, sunk);
}

// Blending depends on draw order, so see-through instances are not regrouped as the opaque ones
// are. One instance past the plane marks the whole batch.
TEST_F(PlaneSideTest, BlendedInstancesStayInFrameOrderInOneMarkedBatch) {
  const std::vector<float> plane = {-0.45f};
  const Mat4 sunk = glm::translate(Mat4(1.0f), Vec3(0, -1, 0));
  const Mat4 raised = glm::translate(Mat4(1.0f), Vec3(0, 1, 0));
  const std::vector<MeshInstance> frame = {Slab(raised, 0.5f), Slab(sunk, 0.5f), Slab(raised, 0.5f)};
  batcher_.Build(frame, Mat4(1.0f), false, HorizontalPlanes{10.0f, plane});
  ASSERT_EQ(batcher_.TransparentBatches().size(), 1u);
  EXPECT_TRUE(batcher_.TransparentBatches()[0].acrossPlanes);
  for (size_t i = 0; i < frame.size(); ++i) EXPECT_EQ(batcher_.Instances()[i].world, frame[i].world);
  const std::vector<MeshInstance> clear = {Slab(raised, 0.5f)};
  // Without the sunk slab the same kind of batch is unmarked, so the mark does not carry over from
  // the previous Build.
  batcher_.Build(clear, Mat4(1.0f), false, HorizontalPlanes{10.0f, plane});
  EXPECT_FALSE(batcher_.TransparentBatches()[0].acrossPlanes);
}

// The floor hides what lies below it, so a plane under the floor cannot show on the part of a
// slab beyond it; a plane above the floor, or a slab reaching past the floor's edge, still can.
TEST_F(PlaneSideTest, APlaneUnderAHidingFloorShowsOnNothingAboveIt) {
  const Mat4 straddling = glm::translate(Mat4(1.0f), Vec3(0, 0.2f, 0));  // y from -0.2 to 0.2
  // At x = 9.5 the 2-wide slab reaches 10.5, past the floor's radius of 10, where the floor no
  // longer hides the plane.
  const auto at = [](float x) { return glm::translate(Mat4(1.0f), Vec3(x, 0.2f, 0)); };
  const HidingFloor floor{0.0f, Vec2(0.0f), 10.0f};
  struct Case {
    const char* name;
    Mat4 world;
    float plane;
    HidingFloor floor;
    bool across;
  };
  // The cases at 0 and -0.002 fix the tolerance: a plane level with the floor still counts, one
  // 0.002 below it no longer does.
  const std::vector<Case> cases = {
      {"plane under the floor", straddling, -0.1f, floor, false},
      {"plane just under the floor", straddling, -0.002f, floor, false},
      {"plane on the floor: a rounding error may lift it above", straddling, 0.0f, floor, true},
      {"plane above the floor", straddling, 0.1f, floor, true},
      {"no floor", straddling, -0.1f, HidingFloor{}, true},
      {"reaches past the floor's edge", at(9.5f), -0.1f, floor, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> planes = {c.plane};
    const std::vector<MeshInstance> frame = {Slab(c.world)};
    batcher_.Build(frame, Mat4(1.0f), false, HorizontalPlanes{10.0f, planes}, c.floor);
    ASSERT_EQ(batcher_.OpaqueBatches().size(), 1u);
    EXPECT_EQ(batcher_.OpaqueBatches()[0].acrossPlanes, c.across);
  }
  // Of two planes, the one above the floor still counts.
  const std::vector<float> two = {-0.1f, 0.1f};
  const std::vector<MeshInstance> frame = {Slab(straddling)};
  batcher_.Build(frame, Mat4(1.0f), false, HorizontalPlanes{10.0f, two}, floor);
  EXPECT_TRUE(batcher_.OpaqueBatches()[0].acrossPlanes);
}

TEST_F(PlaneSideTest, InstancesWhollyUnderAHidingFloorAreDropped) {
  // The scale maps x = 50 to 0.5, well inside the view, so whatever is dropped below is dropped
  // because of the floor.
  const Mat4 seesAll = glm::scale(Mat4(1.0f), Vec3(0.01f));  // a view box 200 units wide
  const HidingFloor floor{-1.0f, Vec2(0.0f), 10.0f};
  const auto at = [](float x, float y) { return glm::translate(Mat4(1.0f), Vec3(x, y, 0.0f)); };
  struct Case {
    const char* name;
    Mat4 world;
    bool outline;
    HidingFloor floor;
    bool hidden;
  };
  // The slab hangs 0.4 down from its given y, so that y is its top: -0.995 shows above the floor
  // at -1, and -1.01 does not. Hiding also needs the whole slab within the radius, and an outlined
  // one is kept in any case.
  const std::vector<Case> cases = {
      {"wholly below, well inside", at(0, -2), false, floor, true},
      {"above the floor", at(0, 0), false, floor, false},
      {"top just above the floor", at(0, -0.995f), false, floor, false},
      {"top just below the floor", at(0, -1.01f), false, floor, true},
      {"below, but its corner reaches past the radius", at(9.5f, -2), false, floor, false},
      {"below, far outside", at(50, -2), false, floor, false},
      {"outlined: its shell reaches further", at(0, -2), true, floor, false},
      {"no floor", at(0, -2), false, HidingFloor{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<MeshInstance> frame = {Slab(c.world)};
    frame[0].outline = c.outline;
    // No planes are passed, so hiding by the floor works without them.
    batcher_.Build(frame, seesAll, true, {}, c.floor);
    EXPECT_EQ(batcher_.VisibleCount(), c.hidden ? 0 : 1);
    EXPECT_EQ(batcher_.CulledCount(), c.hidden ? 1 : 0);
  }
}

TEST(Material, NamedPropertiesFillAFewInlineSlots) {
  Material material;
  // The fallback of -1 comes back as long as the property is not set.
  EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness", -1.0f), -1.0f);
  EXPECT_TRUE(material.SetFloat("_Glossiness", 0.5f));
  EXPECT_TRUE(material.SetFloat("_Glossiness", 0.7f));  // overwrites, takes no new slot
  EXPECT_EQ(material.PropertyCount(), 1);
  EXPECT_TRUE(material.SetFloat("_Emission", 1.0f));
  EXPECT_TRUE(material.SetFloat("_IntersectionThresholdMax", 2.0f));
  // Three names fill the material; a fourth is turned down, but names already present could still
  // be overwritten.
  EXPECT_FALSE(material.SetFloat("_Extra", 3.0f));  // full: refused, nothing overwritten
  EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness", 0.0f), 0.7f);
  EXPECT_FLOAT_EQ(material.GetFloat("_IntersectionThresholdMax", 0.0f), 2.0f);
  EXPECT_FALSE(material.HasFloat("_Extra"));
}

}  // namespace
}  // namespace platform
