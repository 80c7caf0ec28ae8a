// A spawn pool builds a copy of a template into the storage of a destroyed one: the copy must be
// the one a plain spawn would have made (handles, collider, list places), and making it must
// allocate nothing.
#include "platform/scene/spawn_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "app/game_setup.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/assets/loaded_template.h"
#include "platform/core/scoped_engine_context.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/physics/components/collider.h"
#include "platform/scene/scene.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

// What tells one copy from another: every handle of its objects and components, in build order,
// and the collision world's id for its collider.
struct Identity {
  std::vector<std::pair<uint32_t, uint32_t>> handles;
  ColliderId collider;
  bool operator==(const Identity&) const = default;
};

void ListObjects(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.GetTransform().Children()) ListObjects(child->GetSceneObject(), out);
}

Identity IdentityOf(SceneObject& root) {
  Identity identity;
  std::vector<SceneObject*> objects;
  ListObjects(root, objects);
  for (SceneObject* object : objects) {
    identity.handles.emplace_back(object->Handle().index, object->Handle().generation);
    identity.handles.emplace_back(object->GetTransform().Handle().index, object->GetTransform().Handle().generation);
  }
  for (SceneObject* object : objects) {
    for (const auto& component : object->Components()) {
      identity.handles.emplace_back(component->Handle().index, component->Handle().generation);
    }
    if (auto* collider = object->GetComponent<Collider>()) identity.collider = collider->Id();
  }
  return identity;
}

// Stands for the board: enough components that a destroyed gallon's few stay listed in creation
// order until the scene sweeps that list.
class Ballast : public Component {};

// A headless scene with the game's gallon template and a board's worth of ballast, two frames in.
class GallonScene {
 public:
  GallonScene() {
    scenes_.SetHeadless(true);
    scenes_.AddScene("pool", [](Scene& scene) {
      for (int i = 0; i < 100; ++i) scene.CreateObject("ballast").AddComponent<Ballast>();
    });
    scenes_.LoadNow(0);
    loop_ = std::make_unique<FrameLoop>(scenes_);
    loop_->RunFrames(2, kFrame);
  }
  Scene& Active() { return *scenes_.ActiveScene(); }
  const SceneTemplate& Gallon() const { return *gallon_; }
  void RunFrames(int frames) { loop_->RunFrames(frames, kFrame); }

 private:
  FolderAssetSource source_{app::GameSetup::DefaultAssetFolder()};
  AssetLibrary library_{source_, app::GameSetup::Types()};
  std::shared_ptr<const LoadedTemplate> gallon_ = library_.LoadTemplate("templates/gallon.json");
  SceneManager scenes_;
  std::unique_ptr<FrameLoop> loop_;
};

struct Outcome {
  Identity third;                 // the last copy spawned
  bool reusedFirst = false;       // it lies where the first one did
  bool firstRefPresent = true;    // a Ref taken to the first copy
  size_t thirdAllocations = 0;    // while spawning it
  size_t componentCount = 0;      // of the scene, a few frames later
  bool thirdListedOnce = false;   // each of its components once in the scene's creation order
};

// Spawns two gallons, destroys the first, spawns and destroys one more and then a third, with or
// without the pool.
Outcome Play(bool pooled) {
  ScopedEngineContext context;
  GallonScene world;
  Scene& scene = world.Active();
  const auto spawn = [&]() -> SceneObject& {
    return pooled ? SpawnPool::Spawn(scene, world.Gallon()) : scene.Spawn(world.Gallon());
  };
  SceneObject& first = spawn();
  spawn();
  world.RunFrames(2);
  const Ref<SceneObject> firstRef(&first);
  scene.Destroy(first);
  world.RunFrames(2);
  // One round more, so every list of the scene has grown to fit a third copy.
  scene.Destroy(spawn());
  world.RunFrames(2);

  Outcome outcome;
  alloc_test::AllocationCounter::SetTracing(pooled);
  alloc_test::AllocationWindow window;
  SceneObject& third = spawn();
  outcome.thirdAllocations = window.Allocations();
  alloc_test::AllocationCounter::SetTracing(false);
  outcome.third = IdentityOf(third);
  outcome.reusedFirst = &third == &first;
  outcome.firstRefPresent = static_cast<bool>(firstRef);
  world.RunFrames(3);
  outcome.componentCount = scene.ComponentCount();
  const std::vector<Component*>& listed = scene.LiveComponents();
  std::vector<SceneObject*> objects;
  ListObjects(third, objects);
  outcome.thirdListedOnce = true;
  for (SceneObject* object : objects) {
    for (const auto& component : object->Components()) {
      outcome.thirdListedOnce &= std::count(listed.begin(), listed.end(), component.get()) == 1;
    }
  }
  return outcome;
}

TEST(SpawnPool, ACopyBuiltIntoADestroyedOnesStorageIsTheCopyASpawnMakesWithoutAllocating) {
  const Outcome fresh = Play(false);
  const Outcome pooled = Play(true);
  EXPECT_TRUE(pooled.reusedFirst) << "the pool took the destroyed copy's storage";
  EXPECT_EQ(pooled.third, fresh.third) << "same handles and collider id as a plain spawn";
  EXPECT_FALSE(pooled.firstRefPresent) << "a Ref to the destroyed copy stays absent";
  EXPECT_EQ(pooled.componentCount, fresh.componentCount);
  EXPECT_TRUE(pooled.thirdListedOnce);
  EXPECT_GT(fresh.thirdAllocations, 0u);
  EXPECT_EQ(pooled.thirdAllocations, 0u);
}

TEST(SpawnPool, ACopyWithAPartStillInUseIsLeftToTheScene) {
  ScopedEngineContext context;
  GallonScene world;
  Scene& scene = world.Active();
  SceneObject& gallon = SpawnPool::Spawn(scene, world.Gallon());
  // Its model is taken out before the gallon goes: the copy is no longer whole.
  Transform& model = *gallon.GetTransform().Child(0);
  model.SetParent(nullptr);
  world.RunFrames(1);
  scene.Destroy(gallon);
  world.RunFrames(3);
  auto& pool = scene.System<SpawnPool>();
  EXPECT_EQ(pool.SpareCopies(world.Gallon()), 0u);
  EXPECT_TRUE(model.IsAlive());
  SceneObject& next = SpawnPool::Spawn(scene, world.Gallon());
  EXPECT_NE(&next, &gallon) << "built anew, not into the parked copy";
  EXPECT_NE(&next.GetTransform(), &model);
}

// A copy destroyed before its components ever started waits until the start queue has let go of
// them, then its storage serves the next spawn like any other destroyed copy's.
TEST(SpawnPool, ACopyDestroyedBeforeItStartedIsTakenBackOnceTheStartQueueDropsIt) {
  ScopedEngineContext context;
  GallonScene world;
  Scene& scene = world.Active();
  SceneObject& gallon = SpawnPool::Spawn(scene, world.Gallon());
  scene.DestroyImmediate(gallon);
  world.RunFrames(3);
  auto& pool = scene.System<SpawnPool>();
  EXPECT_EQ(pool.SpareCopies(world.Gallon()), 1u);
  SceneObject& next = SpawnPool::Spawn(scene, world.Gallon());
  EXPECT_EQ(&next, &gallon) << "built into the destroyed copy's storage";
  world.RunFrames(2);
  EXPECT_TRUE(next.IsAlive());
  EXPECT_EQ(pool.SpareCopies(world.Gallon()), 0u);
}

}  // namespace


namespace {

// Copies built into storage a pool made while the scene loaded: each is the copy a plain spawn
// makes, and the spawns allocate nothing. Room asked for twice adds up.
TEST(SpawnPool, ProvidedStorageServesSpawnsAsPlainCopiesWithoutAllocating) {
  constexpr size_t kCopies = 3;
  struct Spawned {
    std::vector<Identity> copies;
    size_t allocations = 0;
    size_t spareAfter = 0;
  };
  const auto spawnAll = [](bool provided) {
    ScopedEngineContext context;
    GallonScene world;
    Scene& scene = world.Active();
    // Plain copies made and destroyed first, twice, grow the scene's own lists to fit three.
    for (int round = 0; round < 2; ++round) {
      for (size_t i = 0; i < kCopies; ++i) scene.Destroy(scene.Spawn(world.Gallon()));
      world.RunFrames(3);
    }
    if (provided) {
      SpawnPool::Provide(scene, world.Gallon(), 1);
      SpawnPool::Provide(scene, world.Gallon(), kCopies - 1);
    }
    std::vector<SceneObject*> roots;
    roots.reserve(kCopies);
    alloc_test::AllocationWindow window;
    for (size_t i = 0; i < kCopies; ++i) roots.push_back(&SpawnPool::Spawn(scene, world.Gallon()));
    Spawned spawned;
    spawned.allocations = window.Allocations();
    for (SceneObject* root : roots) spawned.copies.push_back(IdentityOf(*root));
    world.RunFrames(2);
    spawned.spareAfter = scene.System<SpawnPool>().SpareCopies(world.Gallon());
    return spawned;
  };
  const Spawned fresh = spawnAll(false);
  const Spawned provided = spawnAll(true);
  ASSERT_EQ(provided.copies.size(), fresh.copies.size());
  for (size_t i = 0; i < fresh.copies.size(); ++i) {
    EXPECT_EQ(provided.copies[i].handles, fresh.copies[i].handles) << "copy " << i;
    EXPECT_EQ(provided.copies[i].collider, fresh.copies[i].collider) << "copy " << i;
  }
  EXPECT_GT(fresh.allocations, 0u);
  EXPECT_EQ(provided.allocations, 0u);
  EXPECT_EQ(provided.spareAfter, 0u) << "every provided copy was taken";
}

// The room asked for adds up across calls, and a copy already out counts toward it.
TEST(SpawnPool, ProvideCountsTheCopiesAlreadyOut) {
  ScopedEngineContext context;
  GallonScene world;
  Scene& scene = world.Active();
  SpawnPool::Spawn(scene, world.Gallon());
  SpawnPool::Provide(scene, world.Gallon(), 2);
  EXPECT_EQ(scene.System<SpawnPool>().SpareCopies(world.Gallon()), 1u) << "one out and one spare make two";
  SpawnPool::Provide(scene, world.Gallon(), 1);
  EXPECT_EQ(scene.System<SpawnPool>().SpareCopies(world.Gallon()), 2u) << "one out and two spare make three";
}

}  // namespace
