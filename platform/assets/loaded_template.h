#pragma once

#include <string>
#include <vector>

#include "platform/assets/hierarchy_prototype.h"
#include "platform/scene/scene_template.h"

namespace platform {

// A template file, parsed once. Each Build makes a fresh copy whose references point inside the
// copy; no JSON is read again.
class LoadedTemplate final : public SceneTemplate {
 public:
  LoadedTemplate(std::string path, HierarchyPrototype prototype)
      : path_(std::move(path)), prototype_(std::move(prototype)) {
    scratch_.reserve(prototype_.Objects().size());  // room for a copy's objects, made once
  }

  SceneObject& Build(Scene& scene, Transform* parent) const override;
  bool Rebuilds() const override { return true; }
  bool Fits(std::span<SceneObject* const> objects) const override { return prototype_.Fits(objects); }
  bool FitsStorage(const RecycledCopy& storage) const override { return prototype_.FitsStorage(storage); }
  SceneObject& Rebuild(Scene& scene, Transform* parent, RecycledCopy& storage) const override;
  bool MakeStorage(Scene& scene, RecycledCopy& into) const override {
    prototype_.MakeStorage(scene, into);
    return true;
  }

  const std::string& Path() const { return path_; }
  const HierarchyPrototype& Prototype() const { return prototype_; }

 private:
  // Runs `instantiate(built)` with the reused list and hands back the root it built.
  template <typename Instantiate>
  SceneObject& BuildWithScratch(Instantiate instantiate) const;

  std::string path_;
  HierarchyPrototype prototype_;
  mutable std::vector<SceneObject*> scratch_;  // reused by every build
};

}  // namespace platform
