#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/field_tape.h"
#include "platform/assets/hierarchy_prototype.h"

namespace platform {

class AssetLibrary;
class DataAsset;
class LoadedTemplate;
class Scene;
class SceneObject;
class SceneTemplate;

// A scene file as one load read it: the scene's prototype and every data asset and template the
// load made, each asset as the field values read for it. Building from it makes fresh assets and
// templates in load order and then the scene, exactly as a new load of the same files would, but
// reads and parses nothing. Only for files that do not change while it is kept.
class ParsedScene {
 public:
  // Takes the prototype of the scene `library` parsed. Null when the load holds an asset or a
  // template that the files did not name (a default made in code), which a build could not make
  // anew; such a scene is loaded from its files every time.
  // Takes over the library's record of what it loaded.
  static std::unique_ptr<ParsedScene> Keep(HierarchyPrototype scene, AssetLibrary& library);

  // Builds the scene into `scene` with data assets and templates of its own.
  void Build(Scene& scene);

  size_t ItemCount() const { return items_.size(); }

 private:
  // A tape value that holds a loaded asset or template: the index of that item.
  struct Patch {
    uint32_t value = 0;
    uint32_t item = 0;
  };
  // One loaded file, in load order (the files an item names come before it).
  struct Item {
    std::string path;
    std::shared_ptr<DataAsset> (*createAsset)() = nullptr;  // set for a data asset
    FieldTape assetFields;
    // For a template: the first load's, whose prototype every build copies.
    std::shared_ptr<const LoadedTemplate> loadedTemplate;
    std::vector<Patch> patches;  // into assetFields or the template prototype's tape
  };
  // What one build made of each item.
  struct Made {
    std::shared_ptr<DataAsset> asset;
    std::shared_ptr<const SceneTemplate> loadedTemplate;
  };

  void MakeItem(Item& item, Made& made);
  // Points the patched values of `tape` at this build's items, or (`clear`) at nothing, so a
  // kept tape holds no build's assets between builds.
  void Fill(FieldTape& tape, const std::vector<Patch>& patches, bool clear) const;

  HierarchyPrototype scene_;
  std::vector<Patch> scenePatches_;
  std::vector<Item> items_;
  std::vector<Made> made_;            // this build's, emptied when it ends
  std::vector<SceneObject*> built_;  // reused by every build
};

}  // namespace platform
