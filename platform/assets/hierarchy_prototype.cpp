#include "platform/assets/hierarchy_prototype.h"

#include <typeinfo>

#include "platform/assets/tape_player.h"
#include "platform/assets/type_registry.h"
#include "platform/scene/object_recycler.h"
#include "platform/scene/recycled_copy.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// Scratch list of the components a build made, reused across builds. One list for every kind of
// build: a first build into recycled storage finds it grown by the scene's loading.
std::vector<Component*>& CreatedScratch() {
  static std::vector<Component*> created;
  return created;
}

// Builds a copy of `prototype`, making each object with `makeObject(entry, parent)` and each
// component with `makeComponent(index)`: a new build and a build into recycled storage take
// the very same steps in the same order.
template <typename MakeObject, typename MakeComponent>
void BuildCopy(const HierarchyPrototype& prototype, Transform* parent, std::vector<SceneObject*>& built,
               MakeObject makeObject, MakeComponent makeComponent) {
  const auto& objects = prototype.Objects();
  const auto& components = prototype.Components();
  built.reserve(objects.size());
  for (const HierarchyPrototype::ObjectEntry& entry : objects) {
    Transform* under = entry.parent < 0 ? parent : &built[static_cast<size_t>(entry.parent)]->GetTransform();
    SceneObject& object = makeObject(entry, under);
    built.push_back(&object);
    object.SetLayer(entry.layer);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(entry.position);
    transform.SetLocalRotation(entry.rotation);
    transform.SetLocalScale(entry.scale);
    if (!entry.active) object.SetActive(false);
  }
  // Every component exists before any field is copied, so references across objects resolve.
  std::vector<Component*>& created = CreatedScratch();
  const size_t createdBase = created.size();
  for (size_t i = 0; i < objects.size(); ++i) {
    const HierarchyPrototype::ObjectEntry& entry = objects[i];
    built[i]->ReserveComponents(entry.componentCount);
    for (uint32_t c = entry.firstComponent; c < entry.firstComponent + entry.componentCount; ++c) {
      std::unique_ptr<Component> made = makeComponent(c);
      made->SetEnabled(components[c].enabled);
      created.push_back(&built[i]->AddComponent(std::move(made)));
    }
  }
  try {
    for (size_t c = 0; c < components.size(); ++c) {
      TapePlayer player(prototype.Tape(), components[c].firstValue, built);
      created[createdBase + c]->Fields(player);
    }
  } catch (...) {
    created.resize(createdBase);
    throw;
  }
  created.resize(createdBase);
}

// Walks a component's values on the tape as a build would, only sizing its lists: a build into
// the component later fills them without growing them (types that keep their list room across
// a rebuild hand it on). Every other value is passed over.
class ListRoomVisitor final : public FieldVisitor {
 public:
  ListRoomVisitor(const FieldTape& tape, size_t first) : tape_(tape), next_(first) {}

  void Visit(const char*, bool&) override { ++next_; }
  void Visit(const char*, int32_t&) override { ++next_; }
  void Visit(const char*, float&) override { ++next_; }
  void Visit(const char*, std::string&) override { ++next_; }
  void Visit(const char*, Vec2&) override { ++next_; }
  void Visit(const char*, Vec3&) override { ++next_; }
  void Visit(const char*, Vec4&) override { ++next_; }
  void Visit(const char*, Quat&) override { ++next_; }
  void Visit(const char*, Color&) override { ++next_; }
  void Visit(const char*, AnimationCurve&) override { ++next_; }
  void VisitEnum(const char*, int&, const EnumInfo&) override { ++next_; }
  void VisitRef(const char*, RefSlot&) override { ++next_; }
  void VisitAsset(const char*, AssetSlot&) override { ++next_; }
  void VisitTemplate(const char*, TemplateRef&) override { ++next_; }
  void VisitEvent(const char*, EventSlot&) override { ++next_; }
  void VisitRecord(const char*, Reflected& record) override { record.Fields(*this); }
  void VisitList(const char*, ListSlot& list) override {
    const auto* size = next_ < tape_.values.size() ? std::get_if<FieldTape::ListValue>(&tape_.values[next_]) : nullptr;
    ++next_;
    if (!size) return;  // the build itself reports a tape that does not match
    list.Resize(size->size);
    for (uint32_t i = 0; i < size->size; ++i) list.VisitElement(*this, i);
  }

 private:
  const FieldTape& tape_;
  size_t next_;
};

}  // namespace

void HierarchyPrototype::MakeStorage(Scene& scene, RecycledCopy& into) const {
  into.objects.clear();
  into.components.clear();
  into.objects.reserve(objects_.size());
  into.components.reserve(components_.size());
  std::vector<size_t> children(objects_.size(), 0);
  for (const ObjectEntry& entry : objects_) {
    if (entry.parent >= 0) ++children[static_cast<size_t>(entry.parent)];
  }
  for (size_t i = 0; i < objects_.size(); ++i) {
    const ObjectEntry& entry = objects_[i];
    into.objects.push_back(ObjectRecycler::BlankObject(scene, entry.name, entry.tag, entry.componentCount, children[i]));
    for (uint32_t c = entry.firstComponent; c < entry.firstComponent + entry.componentCount; ++c) {
      std::unique_ptr<Component> made = components_[c].type->create();
      ObjectRecycler::GiveBackHandle(*made);
      ListRoomVisitor sizer(tape_, components_[c].firstValue);
      made->Fields(sizer);
      into.components.push_back(std::move(made));
    }
  }
}

void HierarchyPrototype::Instantiate(Scene& scene, Transform* parent, std::vector<SceneObject*>& built) const {
  InstantiateWith(scene, parent, built, nullptr);
}

void HierarchyPrototype::Reinstantiate(Scene& scene, Transform* parent, RecycledCopy& storage,
                                       std::vector<SceneObject*>& built) const {
  InstantiateWith(scene, parent, built, &storage);
}

bool HierarchyPrototype::Fits(std::span<SceneObject* const> objects) const {
  if (objects.size() != objects_.size()) return false;
  for (size_t i = 0; i < objects.size(); ++i) {
    const ObjectEntry& entry = objects_[i];
    const auto& attached = objects[i]->Components();
    if (attached.size() != entry.componentCount) return false;
    for (uint32_t c = 0; c < entry.componentCount; ++c) {
      const ComponentType* type = components_[entry.firstComponent + c].type;
      // Rebuilding makes each component anew as its exact type, in its own storage.
      const Component& component = *attached[c];
      if (!type->recreate || std::type_index(typeid(component)) != type->type) return false;
    }
  }
  return true;
}

bool HierarchyPrototype::FitsStorage(const RecycledCopy& storage) const {
  if (storage.objects.size() != objects_.size() || storage.components.size() != components_.size()) return false;
  // The storage holds the components object by object, as they were attached.
  size_t next = 0;
  for (const ObjectEntry& entry : objects_) {
    for (uint32_t c = entry.firstComponent; c < entry.firstComponent + entry.componentCount; ++c) {
      const ComponentType* type = components_[c].type;
      const Component& component = *storage.components[next++];
      if (!type->recreate || std::type_index(typeid(component)) != type->type) return false;
    }
  }
  return true;
}

void HierarchyPrototype::InstantiateWith(Scene& scene, Transform* parent, std::vector<SceneObject*>& built,
                                         RecycledCopy* storage) const {
  built.clear();
  scene.BeginBatch();
  try {
    if (storage) {
      BuildCopy(
          *this, parent, built,
          [&](const ObjectEntry& entry, Transform* under) -> SceneObject& {
            return ObjectRecycler::Recreate(scene, std::move(storage->objects[built.size()]), entry.name, entry.tag,
                                            under);
          },
          [&, next = size_t{0}](uint32_t index) mutable {
            // Components are made object by object, the order the storage holds them in.
            std::unique_ptr<Component> made = std::move(storage->components[next++]);
            components_[index].type->recreate(*made);
            return made;
          });
      storage->objects.clear();
      storage->components.clear();
    } else {
      BuildCopy(
          *this, parent, built,
          [&](const ObjectEntry& entry, Transform* under) -> SceneObject& {
            SceneObject& object = scene.CreateObject(entry.name, under);
            object.SetTag(entry.tag);
            return object;
          },
          [&](uint32_t index) { return components_[index].type->create(); });
    }
  } catch (...) {
    // Only a broken Fields() or an allocation failure gets here; leave nothing half-built.
    for (SceneObject* object : built) {
      if (object->GetTransform().Parent() == parent) {
        scene.DestroyImmediate(*object);
      }
    }
    built.clear();
    if (storage) {
      storage->objects.clear();
      storage->components.clear();
    }
    scene.EndBatch();
    throw;
  }
  scene.EndBatch();
}

}  // namespace platform
