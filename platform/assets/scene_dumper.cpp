/*
 * Walks object trees depth first and builds one JSON node per object, with its components and then
 * its children nested inside. The list of dumped roots travels down the whole recursion, because
 * it decides which objects a reference may name and where its path starts. Component fields go
 * through a field writer that calls back here for those paths. Whatever cannot be written throws,
 * so the caller gets a complete document or none.
 */
#include "platform/assets/scene_dumper.h"

#include <algorithm>
#include <stdexcept>

#include "platform/assets/json_field_writer.h"
#include "platform/assets/type_registry.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

using json = nlohmann::ordered_json;

// Objects that share a parent (or, at the top, the dumped roots) with `object`.
std::vector<SceneObject*> Siblings(const SceneObject& object, const std::vector<SceneObject*>& roots) {
  // Roots are tested first: a scene root has no parent to ask, and a dumped root that does have
  // one is compared only with the other roots.
  if (std::find(roots.begin(), roots.end(), &object) != roots.end()) return roots;
  std::vector<SceneObject*> siblings;
  for (Transform* child : object.GetTransform().Parent()->Children()) siblings.push_back(&child->GetSceneObject());
  return siblings;
}

// "Root/Child/Grandchild" from one of `roots`; throws when `target` is outside them or a name on
// the way is shared by a sibling (the path would name the wrong object when read back).
std::string PathWithin(const SceneObject& target, const std::vector<SceneObject*>& roots) {
  std::vector<const SceneObject*> chain;
  // Climbs from the target to the first dumped root. The parent is checked before the loop steps
  // to it, so running out of parents ends in the error below.
  for (const SceneObject* node = &target;; node = &node->GetTransform().Parent()->GetSceneObject()) {
    chain.push_back(node);
    if (std::find(roots.begin(), roots.end(), node) != roots.end()) break;
    if (!node->GetTransform().Parent()) {
      throw std::runtime_error("reference to '" + target.Name() + "', which is outside the dumped objects");
    }
  }
  std::string path;
  // The chain runs from target to root, so it is read backwards: Gun, Hand, Player becomes
  // "Player/Hand/Gun".
  for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
    int sameName = 0;
    // The count includes the node itself, so 1 means the name is unique. Each ancestor is checked
    // too, as a shared name higher up makes the path just as ambiguous.
    for (SceneObject* sibling : Siblings(**node, roots)) sameName += sibling->Name() == (*node)->Name() ? 1 : 0;
    if (sameName > 1) {
      throw std::runtime_error("reference to '" + target.Name() + "' cannot be written: several objects are named '" +
                               (*node)->Name() + "'");
    }
    if ((*node)->Name().find('/') != std::string::npos) {
      throw std::runtime_error("reference to '" + target.Name() + "' cannot be written: a name on its path holds '/'");
    }
    path += (path.empty() ? "" : "/") + (*node)->Name();
  }
  return path;
}

}  // namespace

SceneDumper::SceneDumper() : SceneDumper(TypeRegistry::Global()) {}

json SceneDumper::DumpScene(const Scene& scene) const { return {{"objects", DumpTrees(scene.Roots())}}; }

// The object is its own only root, so paths start at its name and a reference to anything outside
// its tree throws.
json SceneDumper::DumpObject(SceneObject& root) const { return DumpTree(root, {&root}); }

json SceneDumper::DumpTrees(const std::vector<SceneObject*>& roots) const {
  json objects = json::array();
  // Each tree gets the full root list, so a reference may lead from one tree into another.
  for (SceneObject* root : roots) objects.push_back(DumpTree(*root, roots));
  return objects;
}

json SceneDumper::DumpTree(SceneObject& object, const std::vector<SceneObject*>& roots) const {
  const Transform& transform = object.GetTransform();
  const Vec3 degrees = math::ToEulerDegrees(transform.LocalRotation());
  json node = {{"name", object.Name()},
               {"tag", object.Tag()},
               {"layer", std::string(Layers::LayerToName(object.Layer()))},
               {"active", object.ActiveSelf()},
               {"position", JsonFieldWriter::Numbers(&transform.LocalPosition().x, 3)},
               {"rotation", JsonFieldWriter::Numbers(&degrees.x, 3)},
               {"scale", JsonFieldWriter::Numbers(&transform.LocalScale().x, 3)}};
  json components = json::array();
  // Captures the root list by reference, which holds because the writer lives only as long as this
  // call.
  JsonFieldWriter writer([&roots](const SceneObject& target) { return PathWithin(target, roots); });
  for (const auto& component : object.Components()) {
    // Skipped before the type lookup, so a dead component of an unregistered type does not fail
    // the dump.
    if (!component->IsAlive()) continue;
    const std::string_view type = registry_.NameOf(*component);
    if (type.empty()) {
      throw std::runtime_error("'" + object.Name() + "' has a component of an unregistered type (" +
                               component->TypeName() + ")");
    }
    components.push_back({{"type", std::string(type)}, {"enabled", component->Enabled()}, {"fields", writer.Write(*component)}});
  }
  node["components"] = std::move(components);
  json children = json::array();
  for (Transform* child : transform.Children()) children.push_back(DumpTree(child->GetSceneObject(), roots));
  node["children"] = std::move(children);
  return node;
}

json SceneDumper::DumpAsset(DataAsset& asset) const {
  const std::string_view type = registry_.NameOf(asset);
  if (type.empty()) throw std::runtime_error(std::string("data asset of an unregistered type (") + asset.TypeName() + ")");
  // Without a path callback, a scene reference that is set makes the write throw.
  JsonFieldWriter writer;
  return {{"type", std::string(type)}, {"fields", writer.Write(asset)}};
}

}  // namespace platform
