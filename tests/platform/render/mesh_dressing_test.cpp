/*
 * Checks that pieces held by one dressing component behave as separate child objects would,
 * without being objects themselves. The fixture tests build a scene, change its pieces, turn it
 * into a render frame with Fill() and look at the mesh instances that come out. The file test
 * needs no renderer: it loads templates from memory, spawns them into a scene and reads the pieces
 * of the copy.
 */
#include "platform/render/components/mesh_dressing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/presentation/game_look.h"
#include "game/presentation/game_meshes.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/loaded_template.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/assets/type_registry.h"
#include "platform/core/screen.h"
#include "platform/platform_types.h"
#include "platform/render/components/highlight_effect.h"
#include "platform/render/components/material_asset.h"
#include "platform/render/components/mesh_filter.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/render_settings.h"
#include "platform/render/scene_view/scene_renderer.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace platform {
namespace {

const Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
const Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};

AssetRef<MaterialAsset> MakeMaterial(const Color& color) {
  auto material = std::make_shared<MaterialAsset>();
  material->color = color;
  return AssetRef<MaterialAsset>(material);
}

// A tile-like object with a grass piece and a tree piece, both hidden.
MeshDressing& AddDressing(SceneObject& object) {
  MeshDressing& dressing = object.AddComponent<MeshDressing>();
  // The count comes first: Piece() gives null for an index past it, and the lines below
  // dereference the result.
  dressing.SetPieceCount(2);
  dressing.Piece(0)->mesh = "GrassTufts";
  dressing.Piece(1)->mesh = "Tree";
  for (size_t index = 0; index < 2; ++index) dressing.Piece(index)->visible = false;
  return dressing;
}

class MeshDressingTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // These settings are static, so they are reset both before and after each test to keep one
    // test's values out of the next.
    RenderSettings::Reset();
    Screen::SetSize(180, 320);
    game::GameLook::Install(view_);
  }
  void TearDown() override { RenderSettings::Reset(); }

  // Refills the same frame_ on each call, so a pointer from InstanceOf() must be fetched again
  // after the next Fill().
  const RenderFrame& Fill() {
    view_.Fill(ActiveScene(), 180, 320, frame_);
    return frame_;
  }
  // Gives the first instance with that mesh, or null when none was drawn; check for null before
  // reading from it.
  const MeshInstance* InstanceOf(game::GameMesh mesh) const {
    for (const MeshInstance& instance : frame_.meshes) {
      if (instance.mesh == game::ToMeshId(mesh)) return &instance;
    }
    return nullptr;
  }

  SceneRenderer view_;
  RenderFrame frame_;
};

// A piece turned to a world rotation stands exactly (bit for bit) where a child object turned to
// it would, under parents placed, turned and scaled in any way: pictures of boards that had
// such children stay the same.
TEST_F(MeshDressingTest, APieceIsPlacedExactlyAsAChildTurnedToTheSameRotationWouldBe) {
  struct Case {
    const char* what;
    Vec3 position;
    Vec3 eulerDegrees;
    Vec3 scale;
    // Degrees about the world's y axis, not relative to the tile.
    float pieceYaw;
  };
  const Case cases[] = {
      {"board tile", {3.0f, 0.0f, 5.196f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, -17.0f},
      {"turned parent", {-1.5f, 0.2f, 2.0f}, {0.0f, 33.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 41.0f},
      {"tilted and scaled", {0.25f, -3.0f, 7.0f}, {12.0f, -70.0f, 5.0f}, {1.2f, 0.8f, 1.2f}, 180.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshDressing* dressing = nullptr;
    Transform* child = nullptr;
    // Each case loads its own scene, so both pointers are set again inside the callback.
    LoadScene([&](Scene& scene) {
      Transform& board = scene.CreateObject("board").GetTransform();
      // The offset board adds a second level of parents, so the whole chain has to enter the
      // piece's matrix.
      board.SetLocalPosition(Vec3(0.5f, 0.0f, -0.25f));
      SceneObject& tile = scene.CreateObject("tile", &board);
      tile.GetTransform().SetLocalPosition(c.position);
      tile.GetTransform().SetLocalEulerAngles(c.eulerDegrees);
      tile.GetTransform().SetLocalScale(c.scale);
      dressing = &AddDressing(tile);
      child = &scene.CreateObject("grass", &tile.GetTransform()).GetTransform();
    });
    // For the turned parent, a tile at 33 degrees and a world turn of 41 leave about 8 degrees for
    // the piece's own rotation.
    const Quat turn = math::FromEulerDegrees(Vec3(0.0f, c.pieceYaw, 0.0f));
    child->SetRotation(turn);
    dressing->SetPieceWorldRotation(0, turn);
    // Compared with ==, not within a tolerance: a formula that is equal on paper but rounds
    // differently can fail here.
    EXPECT_EQ(dressing->PieceToWorld(0), child->LocalToWorld());
    EXPECT_EQ(dressing->PieceWorldRotation(0), child->Rotation());
    EXPECT_EQ(dressing->PieceToWorld(1), dressing->GetTransform().LocalToWorld()) << "an unturned piece";
  }
}

// Shown pieces are drawn with their own slots, under their object's outline; hidden pieces,
// pieces of an inactive object or a disabled dressing, and pieces naming no mesh are not.
TEST_F(MeshDressingTest, ShownPiecesDrawWithTheirSlotsUnderTheirObjectsOutline) {
  SceneObject* tile = nullptr;
  MeshDressing* dressing = nullptr;
  LoadScene([&](Scene& scene) {
    tile = &scene.CreateObject("tile");
    tile->GetTransform().SetLocalPosition(Vec3(2.0f, 0.0f, 1.0f));
    tile->AddComponent<MeshFilter>().mesh = "HexTile";
    tile->AddComponent<MeshRenderer>();
    tile->AddComponent<HighlightEffect>();
    dressing = &AddDressing(*tile);
  });
  DressingPiece& grass = *dressing->Piece(0);
  // Three slots but only two materials: the last one stays empty to show the fallback to the
  // mesh's default material.
  grass.SetSlotCount(3);
  grass.materials[0] = MakeMaterial(kRed);
  grass.materials[1] = MakeMaterial(kBlue);
  // The turn makes the piece's matrix differ from the tile's, so drawing it with the tile's own
  // matrix would be noticed.
  dressing->SetPieceWorldRotation(0, math::FromEulerDegrees(Vec3(0.0f, 20.0f, 0.0f)));

  Fill();
  EXPECT_EQ(frame_.meshes.size(), 1u) << "both pieces hidden: the tile alone";

  grass.visible = true;
  Fill();
  ASSERT_EQ(frame_.meshes.size(), 2u);
  const MeshInstance* drawn = InstanceOf(game::GameMesh::GrassTufts);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->world, dressing->PieceToWorld(0));
  EXPECT_TRUE(drawn->outline) << "the tile's outline takes in its dressing";
  EXPECT_EQ(drawn->materials[0].color, kRed);
  EXPECT_EQ(drawn->materials[1].color, kBlue);
  const MeshId grassMesh = game::ToMeshId(game::GameMesh::GrassTufts);
  EXPECT_EQ(drawn->materials[2].color, view_.Meshes().DefaultMaterial(grassMesh, 2).color) << "an empty slot";

  dressing->Piece(1)->visible = true;
  Fill();
  EXPECT_EQ(frame_.meshes.size(), 3u);
  EXPECT_NE(InstanceOf(game::GameMesh::Tree), nullptr);

  // Disabling the dressing leaves the tile's own mesh, while deactivating the object removes that
  // too. Each switch is turned back on before the next step, so that every count has a single
  // cause.
  dressing->SetEnabled(false);
  Fill();
  EXPECT_EQ(frame_.meshes.size(), 1u) << "a disabled dressing";
  dressing->SetEnabled(true);
  tile->SetActive(false);
  Fill();
  EXPECT_EQ(frame_.meshes.size(), 0u) << "an inactive object";
  tile->SetActive(true);

  // Matches no registered mesh: the tile and the grass remain, and the still visible piece is
  // counted as unknown instead of failing the frame.
  dressing->Piece(1)->mesh = "Trea";
  Fill();
  EXPECT_EQ(frame_.meshes.size(), 2u);
  EXPECT_EQ(view_.Stats().unknownMeshes, 1);
}

// Files give the pieces as records; a spawned copy keeps them, slots past the drawn ones are
// dropped, more pieces than a dressing holds are refused rather than lost without a word, and
// a headless scene keeps none.
TEST(MeshDressingFileTest, PiecesLoadFromATemplateAndTooManyAreRefused) {
  TypeRegistry registry;
  // Done before anything loads, because the files name their types by strings such as
  // "MeshDressing".
  RegisterPlatformTypes(registry);
  MemoryAssetSource files;
  files.Add("data/red.json", R"({"type": "Material", "fields": {"color": [0.9, 0.1, 0.1]}})");
  const std::string red = R"({"asset": "data/red.json"})";
  // Wraps piece records in a whole template; the argument is the inside of the JSON array, records
  // joined by commas without the outer brackets.
  const auto dressed = [&](const std::string& pieces) {
    return R"({"name": "Tile", "components": [{"type": "MeshDressing", "fields": {"pieces": [)" + pieces + "]}}]}";
  };
  // The first record sets values that differ from the defaults, while the second gives only a mesh
  // and so shows what a piece gets when the file is silent.
  files.Add("templates/tile.json",
            dressed(R"({"mesh": "GrassTufts", "visible": false, "rotation": [0, 90, 0], "materials": [)" + red + "," +
                    red + "," + red + "," + red + R"(]}, {"mesh": "Tree"})"));
  // One piece more than the template above, which loads with two.
  files.Add("templates/crowded.json", dressed(R"({"mesh": "Tree"}, {"mesh": "Tree"}, {"mesh": "Tree"})"));
  AssetLibrary library(files, registry);

  Scene scene("dressing");
  const std::shared_ptr<const LoadedTemplate> tile = library.LoadTemplate("templates/tile.json");
  // The checks below read the spawned copy, not the template, so they cover loading and copying
  // together.
  SceneObject& copy = scene.Spawn(*tile);
  const MeshDressing* dressing = copy.GetComponent<MeshDressing>();
  ASSERT_NE(dressing, nullptr);
  ASSERT_EQ(dressing->PieceCount(), 2u);
  const DressingPiece& grass = *dressing->Piece(0);
  EXPECT_EQ(grass.mesh.Str(), "GrassTufts");
  EXPECT_FALSE(grass.visible);
  EXPECT_EQ(grass.slotCount, DressingPiece::kMaxSlots) << "the fourth material is dropped";
  // Compares only the size of the turn, 90 degrees or about 1.5708 radians, not its axis.
  EXPECT_NEAR(glm::angle(grass.localRotation), glm::radians(90.0f), 1e-4f);
  // The file gives three colour numbers and kRed has an alpha of 1, so a missing alpha must load
  // as 1.
  EXPECT_EQ(grass.materials[2]->color, kRed);
  const DressingPiece& tree = *dressing->Piece(1);
  EXPECT_EQ(tree.mesh.Str(), "Tree");
  EXPECT_TRUE(tree.visible) << "shown unless the file hides it";
  EXPECT_EQ(tree.slotCount, 0u);
  EXPECT_EQ(dressing->Piece(2), nullptr);

  // The refusal comes at loading, before any spawn; which exception is thrown is left open.
  EXPECT_ANY_THROW(library.LoadTemplate("templates/crowded.json"));

  // A headless scene draws nothing, so its copies keep no pieces, and turning one is harmless.
  Scene headless("headless");
  // Set before spawning, since it decides whether the copy keeps its pieces.
  headless.SetHeadless(true);
  // The same template gave two pieces above, so a count of zero here comes from the scene and not
  // from the file.
  MeshDressing* bare = headless.Spawn(*tile).GetComponent<MeshDressing>();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->PieceCount(), 0u);
  EXPECT_EQ(bare->Piece(0), nullptr);
  bare->SetPieceWorldRotation(0, math::Identity());
}

}  // namespace
}  // namespace platform
