#include "platform/scene/object_recycler.h"

#include <algorithm>
#include <new>

#include "platform/scene/scene.h"

namespace platform {
namespace {

// Where `object` lies among the parked ones; they were parked by this frame's destroys, so the
// search starts at the end.
std::vector<std::unique_ptr<SceneObject>>::iterator FindParked(std::vector<std::unique_ptr<SceneObject>>& parked,
                                                               const SceneObject* object) {
  auto found = std::find_if(parked.rbegin(), parked.rend(),
                            [object](const std::unique_ptr<SceneObject>& entry) { return entry.get() == object; });
  return found == parked.rend() ? parked.end() : std::prev(found.base());
}

}  // namespace

ObjectRecycler::Verdict ObjectRecycler::Check(const Scene& scene, std::span<SceneObject* const> objects) {
  auto& parked = const_cast<Scene&>(scene).parked_;
  const std::vector<Transform*>& moved = const_cast<Scene&>(scene).MovedTransforms();
  Verdict verdict = Verdict::Ready;
  for (const SceneObject* object : objects) {
    if (object->IsAlive() || FindParked(parked, object) == parked.end()) return Verdict::Never;
    for (const auto& component : object->components_) {
      if (component->alive_) return Verdict::Never;
      // Made but never started: the start queue drops it at its next pass.
      if (component->queuedToStart_) verdict = Verdict::NotYet;
      // A tick list drops a dead component (and clears its bit) when it next walks.
      if (component->inTickLists_ != 0) verdict = Verdict::NotYet;
    }
    // The collision layer drops dead moved transforms at its next sync.
    if (std::find(moved.begin(), moved.end(), &object->transform_) != moved.end()) verdict = Verdict::NotYet;
  }
  return verdict;
}

void ObjectRecycler::TakeBack(Scene& scene, std::span<SceneObject* const> objects, RecycledCopy& into) {
  into.objects.clear();
  into.components.clear();
  for (SceneObject* object : objects) {
    auto parked = FindParked(scene.parked_, object);
    std::unique_ptr<SceneObject> storage = std::move(*parked);
    *parked = std::move(scene.parked_.back());
    scene.parked_.pop_back();
    MoveIntoStorage(std::move(storage), into);
  }
}

void ObjectRecycler::MoveIntoStorage(std::unique_ptr<SceneObject> object, RecycledCopy& into) {
  object->handle_ = {};
  object->transform_.handle_ = {};
  // Parked storage may outlive the scene; its cache entries serve other transforms meanwhile.
  object->transform_.ReleaseCaches();
  for (auto& component : object->components_) {
    component->handle_ = {};
    into.components.push_back(std::move(component));
  }
  object->components_.clear();
  into.objects.push_back(std::move(object));
}

bool ObjectRecycler::TakeBackAtEnd(Scene& scene, const SceneTemplate& source, std::span<SceneObject* const> objects,
                                   RecycledCopy& into) {
  // Found by address alone: nothing of the copy is read before it is known to be there.
  const auto owner = [&scene](const SceneObject* object) -> std::vector<std::unique_ptr<SceneObject>>* {
    for (auto* list : {&scene.objects_, &scene.parked_}) {
      for (const auto& entry : *list) {
        if (entry.get() == object) return list;
      }
    }
    return nullptr;
  };
  for (const SceneObject* object : objects) {
    if (!owner(object)) return false;
  }
  if (!source.Fits(objects)) return false;
  into.objects.clear();
  into.components.clear();
  for (SceneObject* object : objects) {
    auto& list = *owner(object);
    auto found = std::find_if(list.begin(), list.end(), [object](const auto& entry) { return entry.get() == object; });
    std::unique_ptr<SceneObject> storage = std::move(*found);
    *found = std::move(list.back());
    list.pop_back();
    if (&list == &scene.objects_ && found != list.end()) (*found)->sceneIndex_ = static_cast<size_t>(found - list.begin());
    object->transform_.children_.clear();  // the links of a scene being freed
    object->transform_.parent_ = nullptr;
    MoveIntoStorage(std::move(storage), into);
  }
  return true;
}

size_t ObjectRecycler::ParkedCount(const Scene& scene) { return scene.parked_.size(); }

bool ObjectRecycler::DeadComponentsListed(const Scene& scene) { return scene.deadComponents_ > 0; }

std::unique_ptr<SceneObject> ObjectRecycler::BlankObject(Scene& scene, const std::string& name, const std::string& tag,
                                                         size_t components, size_t children) {
  std::unique_ptr<SceneObject> object(new SceneObject(scene, name));
  // Made last, given back first: the handle table ends as it began.
  HandleTable::GiveBack(object->transform_.handle_);
  HandleTable::GiveBack(object->handle_);
  object->transform_.handle_ = {};
  object->handle_ = {};
  object->SetTag(tag);
  object->components_.reserve(components);
  object->transform_.children_.reserve(children);
  return object;
}

void ObjectRecycler::GiveBackHandle(Component& made) {
  HandleTable::GiveBack(made.handle_);
  made.handle_ = {};
}

SceneObject& ObjectRecycler::Recreate(Scene& scene, std::unique_ptr<SceneObject> storage, const std::string& name,
                                      const std::string& tag, Transform* parent) {
  SceneObject& object = *storage;
  // The lists keep their room; their contents are those of a new object.
  std::vector<std::unique_ptr<Component>> keptComponents = std::move(object.components_);
  keptComponents.clear();
  std::vector<Transform*> keptChildren = std::move(object.transform_.children_);
  keptChildren.clear();
  // A new object in the old one's place takes its handles in the order a new one would.
  object.~SceneObject();
  new (&object) SceneObject(scene, name);
  object.SetTag(tag);
  object.components_ = std::move(keptComponents);
  object.transform_.children_ = std::move(keptChildren);
  // From here on as Scene::CreateObject.
  object.sceneIndex_ = scene.objects_.size();
  scene.objects_.push_back(std::move(storage));
  if (parent) object.transform_.SetParent(parent, false);
  return object;
}

}  // namespace platform
