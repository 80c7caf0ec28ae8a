/*
 * Keeps a parsed scene in a form that can be built again without parsing. Keep turns the library's
 * load order into items and finds, by address, each place where a tape holds a loaded file; those
 * places become patches. Build makes the items in order, points the patches at them, instantiates
 * the scene and empties the asset and scene tapes again. A build changes made_, built_ and the
 * tapes, so two builds of one ParsedScene must not overlap.
 */
#include "platform/assets/parsed_scene.h"

#include <typeindex>
#include <unordered_map>
#include <variant>

#include "platform/assets/asset_library.h"
#include "platform/assets/loaded_template.h"
#include "platform/assets/tape_player.h"
#include "platform/assets/type_registry.h"

namespace platform {
namespace {

using ItemIndex = std::unordered_map<const void*, uint32_t>;

// The asset or template a tape value holds; nullptr for any other value.
const void* HeldFile(const FieldTape::Value& value) {
  if (const auto* asset = std::get_if<std::shared_ptr<DataAsset>>(&value)) return asset->get();
  if (const auto* loaded = std::get_if<FieldTape::TemplateValue>(&value)) return loaded->source.get();
  return nullptr;
}

// Notes where `tape` holds a loaded file; false when it holds one the load did not make.
template <typename Patches>
bool FindPatches(const FieldTape& tape, const ItemIndex& index, Patches& patches) {
  for (size_t v = 0; v < tape.values.size(); ++v) {
    const void* held = HeldFile(tape.values[v]);
    // A field that holds a null asset or template needs no patch: it stays null in every build.
    if (!held) continue;
    const auto found = index.find(held);
    if (found == index.end()) return false;
    patches.push_back({static_cast<uint32_t>(v), found->second});
  }
  return true;
}

}  // namespace

std::unique_ptr<ParsedScene> ParsedScene::Keep(HierarchyPrototype scene, AssetLibrary& library) {
  std::vector<AssetLibrary::Loaded> order = library.TakeLoadOrder();
  ItemIndex index;
  for (size_t i = 0; i < order.size(); ++i) {
    // Templates are cast to SceneTemplate first, since an address is compared as a plain void
    // pointer and must come from the same base type as the one HeldFile returns.
    const void* file = order[i].asset ? static_cast<const void*>(order[i].asset.get())
                                      : static_cast<const void*>(static_cast<const SceneTemplate*>(order[i].loadedTemplate.get()));
    index.emplace(file, static_cast<uint32_t>(i));
  }
  std::unique_ptr<ParsedScene> kept(new ParsedScene());
  kept->items_.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    Item& item = kept->items_[i];
    item.path = std::move(order[i].path);
    if (order[i].asset) {
      const DataAsset& asset = *order[i].asset;
      // typeid on the reference gives the asset's concrete type, and that type's create function
      // is what makes a new one in each build.
      const AssetType* type = library.Registry().FindAssetType(std::type_index(typeid(asset)));
      if (!type || !type->create) return nullptr;
      item.createAsset = type->create;
      item.assetFields = std::move(order[i].fields);
      if (!FindPatches(item.assetFields, index, item.patches)) return nullptr;
      // Clearing comes after FindPatches, which matches the held pointers by address. `order`
      // still owns the assets here, so no address in `index` goes stale while the search runs.
      kept->Fill(item.assetFields, item.patches, true);
    } else {
      item.loadedTemplate = std::move(order[i].loadedTemplate);
      // The kept template is const, so its own tape is left as the load filled it; MakeItem
      // repoints a copy.
      if (!FindPatches(item.loadedTemplate->Prototype().Tape(), index, item.patches)) return nullptr;
    }
  }
  kept->scene_ = std::move(scene);
  if (!FindPatches(kept->scene_.Tape(), index, kept->scenePatches_)) return nullptr;
  kept->Fill(kept->scene_.Tape(), kept->scenePatches_, true);
  return kept;
}

void ParsedScene::Fill(FieldTape& tape, const std::vector<Patch>& patches, bool clear) const {
  // A cleared value keeps its variant type and only loses its pointer, so the next fill takes the
  // same branch. For example, patch {7, 2} sets tape.values[7] from made_[2], which must have been
  // made by then.
  for (const Patch& patch : patches) {
    FieldTape::Value& value = tape.values[patch.value];
    if (auto* asset = std::get_if<std::shared_ptr<DataAsset>>(&value)) {
      *asset = clear ? nullptr : made_[patch.item].asset;
    } else {
      std::get<FieldTape::TemplateValue>(value).source = clear ? nullptr : made_[patch.item].loadedTemplate;
    }
  }
}

void ParsedScene::MakeItem(Item& item, Made& made) {
  if (item.createAsset) {
    made.asset = item.createAsset();
    made.asset->SetSourcePath(item.path);
    // Field values go in as a load reads them in, in visiting order; assets name no objects.
    static const std::vector<SceneObject*> kNoObjects;
    // The tape must be filled before Fields() runs, because the player hands the asset whatever
    // pointers the tape holds at that moment.
    Fill(item.assetFields, item.patches, false);
    TapePlayer player(item.assetFields, 0, kNoObjects);
    made.asset->Fields(player);
    Fill(item.assetFields, item.patches, true);
    return;
  }
  HierarchyPrototype prototype = item.loadedTemplate->Prototype();
  Fill(prototype.Tape(), item.patches, false);
  made.loadedTemplate = std::make_shared<const LoadedTemplate>(item.path, std::move(prototype));
}

void ParsedScene::Build(Scene& scene) {
  // Sized once up front, so the reference MakeItem gets into made_ stays valid and an item's index
  // is also its slot here.
  made_.assign(items_.size(), Made{});
  try {
    // Load order: every item a file names is made before that file.
    for (size_t i = 0; i < items_.size(); ++i) MakeItem(items_[i], made_[i]);
    Fill(scene_.Tape(), scenePatches_, false);
    scene_.Instantiate(scene, nullptr, built_);
  } catch (...) {
    Fill(scene_.Tape(), scenePatches_, true);
    // MakeItem may have thrown between its own fill and clear, so every asset tape is cleared
    // again. Template items need nothing, as only copies of their prototypes were filled.
    for (Item& item : items_) {
      if (item.createAsset) Fill(item.assetFields, item.patches, true);
    }
    made_.clear();
    built_.clear();
    throw;
  }
  // The scene's components hold what they use; the kept tapes hold nothing of this build.
  Fill(scene_.Tape(), scenePatches_, true);
  made_.clear();
  built_.clear();
}

}  // namespace platform
