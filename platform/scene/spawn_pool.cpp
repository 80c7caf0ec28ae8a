#include "platform/scene/spawn_pool.h"

#include <algorithm>

#include "platform/scene/object_recycler.h"
#include "platform/scene/scene.h"
#include "platform/scene/left_over_copies.h"

namespace platform {

SceneObject& SpawnPool::Spawn(Scene& scene, const SceneTemplate& source, Transform* parent) {
  return scene.System<SpawnPool>().Spawn(source, parent);
}

SceneObject& SpawnPool::Spawn(Scene& scene, const SceneTemplate& source, const Vec3& position, const Quat& rotation,
                              Transform* parent) {
  const Placement placement{position, rotation};
  return scene.System<SpawnPool>().SpawnPlaced(source, parent, &placement);
}

SceneObject& SpawnPool::Spawn(const SceneTemplate& source, Transform* parent) {
  return SpawnPlaced(source, parent, nullptr);
}

SceneObject& SpawnPool::SpawnPlaced(const SceneTemplate& source, Transform* parent, const Placement* placement) {
  const auto spawnAnew = [&]() -> SceneObject& {
    return placement ? scene_.Spawn(source, placement->position, placement->rotation, parent)
                     : scene_.Spawn(source, parent);
  };
  if (!source.Rebuilds()) return spawnAnew();
  Copy* copy = TakeSpare(source);
  if (!copy) copy = TakeLeftOver(source);
  SceneObject* root = nullptr;
  if (copy) {
    if (!copy->swept) {
      // The old components may still be listed in creation order; a sweep drops them before
      // their storage is listed again (and frees every other spare copy too).
      (void)scene_.LiveComponents();
      for (Copy* spare : spare_) spare->swept = true;
    }
    // As Scene::Spawn: one build batch around the build.
    scene_.BeginBatch();
    try {
      root = &source.Rebuild(scene_, parent, copy->storage);
      if (placement) root->GetTransform().SetPositionAndRotation(placement->position, placement->rotation);
    } catch (...) {
      scene_.EndBatch();
      copy->storage.objects.clear();
      copy->storage.components.clear();
      unused_.push_back(copy);
      throw;
    }
    scene_.EndBatch();
  } else {
    copy = NewRecord();
    try {
      root = &spawnAnew();
    } catch (...) {
      unused_.push_back(copy);
      throw;
    }
  }
  copy->source = &source;
  copy->objects.clear();
  ListObjects(*root, copy->objects);
  // Room for taking the copy back, made now while spawning allocates anyway.
  size_t components = 0;
  for (const SceneObject* object : copy->objects) components += object->Components().size();
  copy->storage.objects.reserve(copy->objects.size());
  copy->storage.components.reserve(components);
  spawned_.push_back(copy);
  return *root;
}

void SpawnPool::Provide(Scene& scene, const SceneTemplate& source, size_t copies) {
  scene.System<SpawnPool>().Provide(source, copies);
}

void SpawnPool::Provide(const SceneTemplate& source, size_t copies) {
  if (!source.Rebuilds()) return;
  size_t& wanted = WantedOf(source);
  wanted += copies;
  for (size_t have = CopiesOf(source); have < wanted; ++have) {
    Copy* copy = TakeLeftOver(source);
    if (!copy) {
      copy = NewRecord();
      // Storage of a type that cannot be made anew in place is no use: such copies spawn anew.
      if (!source.MakeStorage(scene_, copy->storage) || !source.FitsStorage(copy->storage)) {
        copy->storage.objects.clear();
        copy->storage.components.clear();
        unused_.push_back(copy);
        return;
      }
      copy->swept = true;  // its components were never listed
    }
    copy->source = &source;
    copy->objects.reserve(copy->storage.objects.size());
    spare_.push_back(copy);
  }
}

size_t SpawnPool::CopiesOf(const SceneTemplate& source) const {
  size_t count = SpareCopies(source);
  for (const Copy* copy : spawned_) count += copy->source == &source ? 1 : 0;
  return count;
}

size_t& SpawnPool::WantedOf(const SceneTemplate& source) {
  for (Wanted& entry : wanted_) {
    if (entry.source == &source) return entry.copies;
  }
  wanted_.push_back({&source, 0});
  return wanted_.back().copies;
}

size_t SpawnPool::SpareCopies(const SceneTemplate& source) const {
  size_t count = 0;
  for (const Copy* copy : spare_) count += copy->source == &source ? 1 : 0;
  return count;
}

SpawnPool::~SpawnPool() {
  auto& leftOver = EngineContext::Current().Part<LeftOverCopies>().copies;
  for (Copy* copy : spawned_) {
    if (ObjectRecycler::TakeBackAtEnd(scene_, *copy->source, copy->objects, copy->storage)) spare_.push_back(copy);
  }
  // Whole records go, so the next scene's pool makes none for them.
  for (auto& record : copies_) {
    if (std::find(spare_.begin(), spare_.end(), record.get()) == spare_.end()) continue;
    record->source = nullptr;  // templates may not outlive the scene; storage is matched by shape
    record->objects.clear();
    leftOver.push_back(std::move(record));
  }
}

SpawnPool::Copy* SpawnPool::NewRecord() {
  if (!unused_.empty()) {
    Copy* copy = unused_.back();
    unused_.pop_back();
    return copy;
  }
  copies_.push_back(std::make_unique<Copy>());
  ReserveLists();
  return copies_.back().get();
}

void SpawnPool::ReserveLists() {
  // Every record fits in every list, so moving records between them never allocates.
  if (spare_.capacity() < copies_.size()) {
    spawned_.reserve(copies_.capacity());
    spare_.reserve(copies_.capacity());
    unused_.reserve(copies_.capacity());
  }
}

SpawnPool::SpawnPool(Scene& scene) : scene_(scene) {
  // Room for the records earlier scenes left, taken over as spawns need them.
  const size_t leftOver = EngineContext::Current().Part<LeftOverCopies>().copies.size();
  copies_.reserve(leftOver);
  spawned_.reserve(leftOver);
  spare_.reserve(leftOver);
  unused_.reserve(leftOver);
}

SpawnPool::Copy* SpawnPool::TakeLeftOver(const SceneTemplate& source) {
  auto& leftOver = EngineContext::Current().Part<LeftOverCopies>().copies;
  for (size_t i = leftOver.size(); i-- > 0;) {
    if (!source.FitsStorage(leftOver[i]->storage)) continue;
    copies_.push_back(std::move(leftOver[i]));
    if (i != leftOver.size() - 1) leftOver[i] = std::move(leftOver.back());
    leftOver.pop_back();
    ReserveLists();
    Copy* copy = copies_.back().get();
    copy->swept = true;  // never listed in this scene
    return copy;
  }
  return nullptr;
}

SpawnPool::Copy* SpawnPool::TakeSpare(const SceneTemplate& source) {
  for (size_t i = spare_.size(); i-- > 0;) {
    if (spare_[i]->source != &source) continue;
    Copy* copy = spare_[i];
    spare_[i] = spare_.back();
    spare_.pop_back();
    return copy;
  }
  return nullptr;
}

void SpawnPool::ListObjects(SceneObject& root, std::vector<SceneObject*>& out) {
  // Depth first, parents before children: the order a template builds its objects in.
  out.push_back(&root);
  for (Transform* child : root.GetTransform().Children()) ListObjects(child->GetSceneObject(), out);
}

void SpawnPool::EndFrame() {
  if (ObjectRecycler::ParkedCount(scene_) != parkedSeen_ || waiting_) TakeBackDestroyed();
  if (!ObjectRecycler::DeadComponentsListed(scene_)) {
    for (Copy* spare : spare_) spare->swept = true;
  }
}

void SpawnPool::TakeBackDestroyed() {
  waiting_ = false;
  for (size_t i = 0; i < spawned_.size();) {
    Copy* copy = spawned_[i];
    if (copy->objects.front()->IsAlive()) {
      ++i;
      continue;
    }
    const ObjectRecycler::Verdict verdict = ObjectRecycler::Check(scene_, copy->objects);
    if (verdict == ObjectRecycler::Verdict::NotYet) {
      waiting_ = true;
      ++i;
      continue;
    }
    if (verdict == ObjectRecycler::Verdict::Ready && copy->source->Fits(copy->objects)) {
      ObjectRecycler::TakeBack(scene_, copy->objects, copy->storage);
      copy->swept = false;
      spare_.push_back(copy);
    } else {
      unused_.push_back(copy);  // the scene keeps it parked, as any destroyed object
    }
    copy->objects.clear();
    spawned_[i] = spawned_.back();
    spawned_.pop_back();
  }
  parkedSeen_ = ObjectRecycler::ParkedCount(scene_);
}

}  // namespace platform
