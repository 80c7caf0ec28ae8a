/*
 * Loads scene files from the fixture folder and checks that the running scene matches them: field
 * values, placement, references, bound events, and what a dump or a reload preserves. The
 * SceneFileTest cases share a fixture that registers two scenes and loads the first, so each test
 * starts with live objects and finds them by name. The SceneListTest cases build their own manager
 * and cover list files: registration order, refusals, the error for a missing scene, and the
 * after-load hook.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/asset_library.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/assets/hierarchy_prototype.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/assets/scene_dumper.h"
#include "platform/assets/scene_list.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/ui/components/button.h"
#include "platform/render/components/mesh_renderer.h"
#include "support/scene_fixture.h"
#include "tests/platform/assets/asset_test_types.h"

namespace platform {
namespace {

using asset_test::Journal;
using asset_test::Marker;
using asset_test::Probe;
using asset_test::TestRegistry;

// Checks each root and then its direct children before moving to the next root, and returns the
// first match or null. Anything deeper is not found, so an object looked up by name has to sit on
// one of the first two levels.
SceneObject* Find(Scene& scene, const std::string& name) {
  for (SceneObject* root : scene.Roots()) {
    if (root->Name() == name) return root;
    for (Transform* child : root->GetTransform().Children()) {
      if (child->GetSceneObject().Name() == name) return &child->GetSceneObject();
    }
  }
  return nullptr;
}

class SceneFileTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Entries left by an earlier test would otherwise fail the test that compares the whole
    // journal.
    Journal().clear();
    list_.Add(scenes_, "scenes/arena.json");
    list_.Add(scenes_, "scenes/small.json");
    // Index 0 is the arena, the first scene added. The small scene gets index 1, which the reload
    // test relies on.
    scenes_.LoadNow(0);
  }

  // Looks the scene up on each call, so after a reload it gives the new scene. It needs a loaded
  // scene, which SetUp provides.
  Scene& scene() { return *scenes_.ActiveScene(); }
  // The named object must exist and carry a Probe, since the result is dereferenced. A missing
  // name is reported with EXPECT because ASSERT can only be used in a function that returns void.
  Probe& ProbeOn(const std::string& name) {
    SceneObject* object = Find(scene(), name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<Probe>();
  }

  // Declared before list_, whose initializer uses it: members are initialized in the order of
  // their declaration.
  std::shared_ptr<FolderAssetSource> source_ = std::make_shared<FolderAssetSource>(HEXGROVE_FIXTURE_DIR);
  SceneList list_{source_, TestRegistry()};
};

TEST_F(SceneFileTest, LoadsEveryKindOfField) {
  Probe& manager = ProbeOn("Manager");
  EXPECT_TRUE(manager.flag);
  EXPECT_EQ(manager.count, -12);
  EXPECT_FLOAT_EQ(manager.speed, 0.25f);
  EXPECT_EQ(manager.label, "manager");
  EXPECT_EQ(manager.size, Vec2(3, 4));
  EXPECT_EQ(manager.offset, Vec3(1, 2, 3));
  EXPECT_EQ(manager.weights, Vec4(0.1f, 0.2f, 0.3f, 0.4f));
  // Rotations are compared by the angle between them, with a tolerance, so rounding in the
  // conversion from degrees does not matter.
  EXPECT_NEAR(math::AngleBetween(manager.turn, math::FromEulerDegrees({0, 90, 0})), 0.0f, 0.01f);
  // The extra parentheses keep the preprocessor from splitting the braced value at its commas into
  // several macro arguments.
  EXPECT_EQ(manager.tint, (Color{1, 0.5f, 0.25f, 0.75f}));
  // ASSERT stops the test here if the size is wrong, because the next line indexes into the list.
  // The route and material checks below guard their reads the same way.
  ASSERT_EQ(manager.curve.Keys().size(), 2u);
  EXPECT_EQ(manager.curve.Keys()[0].mode, AnimationCurve::KeyMode::Linear);
  EXPECT_FLOAT_EQ(manager.curve.Evaluate(1.0f), 2.0f);
  EXPECT_EQ(manager.mood, asset_test::Mood::Angry);
  EXPECT_EQ(manager.numbers, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(manager.route.size(), 2u);
  EXPECT_EQ(manager.route[0].label, "a");
  EXPECT_FLOAT_EQ(manager.route[0].wait, 0.5f);  // left out: construction default
  EXPECT_FLOAT_EQ(manager.route[1].wait, 2.0f);
  EXPECT_EQ(manager.home.label, "home");
  ASSERT_TRUE(manager.material);
  EXPECT_EQ(manager.material->shader, "Water");
  EXPECT_EQ(manager.material->GetInt("_Waves"), 3);
  EXPECT_TRUE(manager.spawn);
  EXPECT_EQ(manager.spawn.Path(), "templates/tile.json");

  // Defaults stay where the file says nothing.
  Probe& reload = ProbeOn("Reload");
  EXPECT_EQ(reload.count, 7);
  EXPECT_EQ(reload.size, Vec2(1, 2));
}

TEST_F(SceneFileTest, BuildsObjectsWithTheirPlacementAndState) {
  SceneObject* manager = Find(scene(), "Manager");
  SceneObject* board = Find(scene(), "Board");
  SceneObject* tiles = Find(scene(), "Tiles");
  SceneObject* walls = Find(scene(), "Walls");
  ASSERT_TRUE(manager && board && tiles && walls);
  EXPECT_EQ(manager->Tag(), "GameController");
  EXPECT_EQ(tiles->Layer(), Layers::NameToLayer("Tiles"));
  EXPECT_EQ(tiles->GetTransform().Parent(), &board->GetTransform());
  EXPECT_EQ(tiles->GetTransform().Position(), Vec3(0, -1, 0));
  EXPECT_EQ(tiles->GetTransform().LocalScale(), Vec3(2, 1, 2));
  EXPECT_FALSE(walls->ActiveSelf());
  EXPECT_FALSE(tiles->GetComponent<Marker>()->Enabled());
  // Every creation step ran before any first activation; the inactive object did neither.
  StepFrames(1);
  // The exact comparison covers order and absence at once: both creations come before either
  // start, and an entry from the inactive Walls would fail it.
  ASSERT_EQ(Journal(), (std::vector<std::string>{"create:Manager", "create:Reload", "start:Manager", "start:Reload"}));
}

// Manager and Reload refer to each other, so neither could be resolved fully while it is being
// built first. References have to be bound once both objects exist.
TEST_F(SceneFileTest, ReferencesPointAtTheNamedObjects) {
  Probe& manager = ProbeOn("Manager");
  EXPECT_EQ(manager.target.Get(), Find(scene(), "Tiles"));
  EXPECT_EQ(manager.peer.Get(), &ProbeOn("Reload"));
  EXPECT_EQ(manager.anchor.Get(), &Find(scene(), "Board")->GetTransform());
  EXPECT_EQ(ProbeOn("Reload").peer.Get(), &manager);
  // One file, one shared asset, wherever it is named.
  auto* renderer = Find(scene(), "Tiles")->GetComponent<MeshRenderer>();
  ASSERT_EQ(renderer->SlotCount(), 2u);
  // Compares addresses, not contents: an equal material loaded a second time would fail.
  EXPECT_EQ(renderer->SharedMaterial(1), manager.material.Get());
  EXPECT_EQ(renderer->SharedMaterial(0)->color, (Color{0.2f, 0.7f, 0.3f, 1.0f}));
}

TEST_F(SceneFileTest, BoundEventsCallTheirTargets) {
  Probe& manager = ProbeOn("Manager");
  Probe& reload = ProbeOn("Reload");
  Find(scene(), "Reload")->GetComponent<Button>()->Click();
  EXPECT_EQ(manager.pings, 1);

  manager.onPing.Invoke();
  EXPECT_EQ(reload.pings, 1);

  // An operation with one argument gets the event's value; one without ignores it.
  manager.onCount.Invoke(5);
  manager.onCount.Invoke(3);
  // Manager adds up the values, 5 + 3 = 8. Reload's operation takes no argument, so its count goes
  // from 1 to 3, one for each of the two calls.
  EXPECT_EQ(manager.total, 8);
  EXPECT_EQ(reload.pings, 3);

  // A destroyed target is skipped, not called.
  scene().Destroy(*Find(scene(), "Hud"));
  StepFrames(1);
  manager.onPing.Invoke();
  EXPECT_EQ(reload.pings, 3);
  // The binding outlives its target: the entry and the path it was written with stay in the
  // event's list.
  ASSERT_EQ(manager.onPing.Bindings().size(), 1u);
  EXPECT_EQ(manager.onPing.Bindings()[0].target, "Hud/Reload");
}

// Dumps the live scene, loads that dump into a second scene and dumps again. Comparing two dumps
// avoids comparing objects field by field, and the failure message prints both.
TEST_F(SceneFileTest, DumpLoadsBackToTheSameFields) {
  SceneDumper dumper(TestRegistry());
  const nlohmann::ordered_json first = dumper.DumpScene(scene());

  MemoryAssetSource dumped;
  FolderAssetSource fixtures(HEXGROVE_FIXTURE_DIR);
  // The dump names the fixture's assets and template; they come from the fixture folder.
  asset_test::LayeredSource layered(dumped, fixtures);
  // Added after the layered source was built but before the load, so the layered source has to
  // look in `dumped` at load time.
  dumped.Add("scenes/dumped.json", first.dump(2));

  Scene copy("copy");
  AssetLibrary library(layered, TestRegistry());
  library.LoadScene("scenes/dumped.json", copy);
  const nlohmann::ordered_json second = dumper.DumpScene(copy);
  EXPECT_EQ(first, second) << first.dump(2) << "\n----\n" << second.dump(2);
  // A dumper that left out an object would leave it out of both dumps, and they would still match.
  // The count is compared with the live scene to catch that.
  EXPECT_EQ(copy.ObjectCount(), scene().ObjectCount());
}

TEST_F(SceneFileTest, ReloadBuildsAFreshWorldWithFreshAssets) {
  Probe* before = &ProbeOn("Manager");
  // The Ref can tell that its target is gone, which the raw pointer `before` cannot. After the
  // reload only the Ref is looked at.
  Ref<Probe> oldManager(before);
  MaterialAsset* oldMaterial = before->material.Get();
  oldMaterial->color = Color::Black();  // a match that edits a shared asset

  scenes_.ReloadActive();
  StepFrames(1);
  // One load from SetUp and one from the reload.
  EXPECT_EQ(scenes_.LoadCount(), 2);
  EXPECT_FALSE(oldManager);
  Probe& after = ProbeOn("Manager");
  EXPECT_EQ(after.pings, 0);
  EXPECT_EQ(after.peer.Get(), &ProbeOn("Reload"));
  // The file's color, not the black set above: the reload read the material again instead of
  // reusing the edited one.
  EXPECT_EQ(after.material->color, (Color{0.1f, 0.4f, 0.9f, 0.8f}));

  scenes_.LoadNow(1);
  EXPECT_EQ(ProbeOn("Solo").label, "solo");
  EXPECT_EQ(Find(scene(), "Manager"), nullptr);
}

TEST(SceneListTest, RegistersTheScenesOfAListFileInOrder) {
  SceneManager manager;
  SceneList list(std::make_shared<FolderAssetSource>(HEXGROVE_FIXTURE_DIR), TestRegistry());
  const std::vector<int> indices = list.AddFromListFile(manager, "scenes/list.json");
  ASSERT_EQ(indices, (std::vector<int>{0, 1}));
  manager.LoadNow(1);
  EXPECT_EQ(manager.ActiveScene()->Name(), "small");
  EXPECT_EQ(manager.ActiveScene()->Roots().front()->Name(), "Solo");

  SceneManager other;
  // A scene file is valid JSON but not a scene list, so it is refused and `other` stays empty.
  EXPECT_THROW(list.AddFromListFile(other, "scenes/small.json"), AssetError);
  EXPECT_EQ(other.SceneCount(), 0);
}

TEST(SceneListTest, RefusesABadListFileAndRegistersNothing) {
  // `location` is the expected place of the error inside the list file. Entries count from zero,
  // so /scenes/1 is the second one.
  struct Case {
    const char* label;
    const char* list;
    const char* location;
  };
  const Case cases[] = {
      {"no scenes", R"({"scenes": []})", ""},
      {"not an object", R"(["scenes/small.json"])", ""},
      {"an extra key", R"({"scenes": ["scenes/small.json"], "more": 1})", ""},
      {"an entry that is no string", R"({"scenes": ["scenes/small.json", 3]})", "/scenes/1"},
      {"an entry outside the folder", R"({"scenes": ["../small.json"]})", "/scenes/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new source and manager for each case, so nothing registered by one case can hide a failure
    // in the next.
    auto files = std::make_shared<MemoryAssetSource>();
    files->Add("scenes/list.json", c.list);
    SceneManager manager;
    try {
      SceneList(files, TestRegistry()).AddFromListFile(manager, "scenes/list.json");
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& error) {
      EXPECT_EQ(error.File(), "scenes/list.json");
      EXPECT_EQ(error.Location(), c.location);
    }
    // In the case with the number 3, the first entry is a proper path and still must not be
    // registered: a list is taken whole or not at all.
    EXPECT_EQ(manager.SceneCount(), 0);
  }
}

TEST(SceneListTest, AMissingSceneNamesTheListEntryThatAskedForIt) {
  auto files = std::make_shared<MemoryAssetSource>();
  files->Add("scenes/list.json", R"({"scenes": ["scenes/a.json", "scenes/gone.json"]})");
  files->Add("scenes/a.json", R"({"objects": []})");
  SceneManager manager;
  // The SceneList is a temporary and is gone after this statement, while the loads come later.
  // What the manager was given must therefore keep the source and registry usable by itself.
  // Registering does not fail on the missing file; loading it does.
  SceneList(files, TestRegistry()).AddFromListFile(manager, "scenes/list.json");
  manager.LoadNow(0);
  try {
    manager.LoadNow(1);
    ADD_FAILURE() << "loaded a missing scene";
  } catch (const AssetError& error) {
    EXPECT_EQ(error.File(), "scenes/gone.json");
    EXPECT_NE(std::string(error.what()).find("referenced from scenes/list.json at /scenes/1"), std::string::npos)
        << error.what();
  }
}

TEST(SceneListTest, TheAfterLoadHookSeesEveryBuiltSceneAndCanRefuseIt) {
  std::vector<std::string> seen;
  // Captures `seen` by reference, so the vector must outlive every load. The root's name in the
  // entry shows that the scene was already built when the hook ran.
  auto hook = [&seen](Scene& scene, const std::string& path) {
    seen.push_back(path + ":" + (scene.Roots().empty() ? "" : scene.Roots().front()->Name()));
    // Thrown after the entry is recorded, so the last check can see that the hook was reached for
    // the refused scene.
    if (path == "scenes/arena.json") throw std::runtime_error("refused");
  };
  SceneManager manager;
  SceneList list(std::make_shared<FolderAssetSource>(HEXGROVE_FIXTURE_DIR), TestRegistry(), hook);
  list.AddFromListFile(manager, "scenes/list.json");
  manager.LoadNow(1);
  manager.LoadNow(1);
  // The same scene loaded twice gives two entries: the hook runs for each load, not once for each
  // file.
  EXPECT_EQ(seen, (std::vector<std::string>{"scenes/small.json:Solo", "scenes/small.json:Solo"}));
  EXPECT_THROW(manager.LoadNow(0), std::runtime_error);
  // rfind with position 0 can match only at the start, so a result of 0 means that the entry
  // begins with this path.
  EXPECT_EQ(seen.back().rfind("scenes/arena.json:", 0), 0u);
}

}  // namespace
}  // namespace platform
