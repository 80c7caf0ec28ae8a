/*
 * Turns asset paths into shared data assets and templates, and scene files into prototypes. A load
 * normalises its path, so different spellings of one file meet in one cache entry, and unless the
 * result is cached it puts the path on the `loading_` stack, reads the document and parses it. The
 * readers and parsers are handed this library, so files that a document names can be loaded while
 * it is still open. Data assets and templates are cached once complete; scenes are parsed anew on
 * each call.
 */
#include "platform/assets/asset_library.h"

#include "platform/assets/hierarchy_parser.h"
#include "platform/assets/hierarchy_prototype.h"
#include "platform/assets/json_document_cache.h"
#include "platform/assets/json_field_reader.h"
#include "platform/assets/loaded_template.h"
#include "platform/assets/strict_json_parser.h"
#include "platform/assets/type_registry.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

using nlohmann::json;

// Restores the loading stack however a load ends.
class LoadingScope {
 public:
  // Create one only right after Enter returns: the destructor pops an entry unconditionally, and
  // an Enter that throws has pushed nothing.
  explicit LoadingScope(std::vector<std::string>& stack) : stack_(stack) {}
  ~LoadingScope() { stack_.pop_back(); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  std::vector<std::string>& stack_;
};

}  // namespace

AssetLibrary::AssetLibrary(AssetSource& source) : AssetLibrary(source, TypeRegistry::Global()) {}

AssetLibrary::AssetLibrary(AssetSource& source, const TypeRegistry& registry) : source_(source), registry_(registry) {}

AssetLibrary::~AssetLibrary() = default;

std::string AssetLibrary::Normalize(const std::string& path) const {
  std::string normalized;
  std::string error;
  if (!NormalizeAssetPath(path, normalized, error)) throw AssetError(path, "", error);
  return normalized;
}

void AssetLibrary::Enter(const std::string& path) {
  for (const std::string& open : loading_) {
    if (open != path) continue;
    std::string chain;
    bool inCycle = false;
    // With a, b and c open, a request for b reports "b -> c -> b"; a led to the cycle but is not
    // part of it, so it is left out.
    for (const std::string& step : loading_) {
      inCycle = inCycle || step == path;
      if (inCycle) chain += step + " -> ";
    }
    throw AssetError(path, "", "files refer to each other in a cycle: " + chain + path);
  }
  loading_.push_back(path);
}

// Returns a deep copy, so the caller may edit it without touching the shared document.
json AssetLibrary::ReadJson(const std::string& path) { return *ReadDocument(path); }

std::shared_ptr<const json> AssetLibrary::ReadDocument(const std::string& path) {
  std::string text;
  std::string error;
  if (!source_.Read(path, text, error)) throw AssetError(path, "", error);
  StrictJsonParser::Failure failure;
  std::shared_ptr<const json> document = JsonDocumentCache::Shared().Parse(text, failure);
  if (!document) throw AssetError(path, failure.location, failure.reason);
  return document;
}

std::shared_ptr<DataAsset> AssetLibrary::LoadAsset(const std::string& requested) {
  const std::string path = Normalize(requested);
  // A finished asset returns here, before the cycle check, so two files may name the same third
  // one.
  if (auto cached = assets_.find(path); cached != assets_.end()) return cached->second;
  Enter(path);
  LoadingScope scope(loading_);
  const std::shared_ptr<const json> read = ReadDocument(path);
  const json& document = *read;
  if (!document.is_object()) throw AssetError(path, "", "expected a data asset {\"type\", \"fields\"}");
  // Points into `document`, which `read` keeps alive. Held until after the loop because "fields"
  // may come before "type", and the asset to fill cannot be created before its type is known.
  // Stays null when the file has no "fields".
  const json* fields = nullptr;
  std::string typeName;
  bool typed = false;
  for (auto item = document.begin(); item != document.end(); ++item) {
    const std::string at = JsonFieldReader::Child("", item.key());
    if (item.key() == "type") {
      typeName = JsonFieldReader::ReadString(*item, path, at);
      typed = true;
    } else if (item.key() == "fields") {
      fields = &*item;
    } else {
      throw AssetError(path, at, "unknown data asset entry '" + item.key() + "' (fields go under \"fields\")");
    }
  }
  if (!typed) throw AssetError(path, "", "data asset has no type");
  std::shared_ptr<DataAsset> asset = registry_.CreateAsset(typeName);
  if (!asset) throw AssetError(path, "/type", "unknown data asset type '" + typeName + "'");
  FieldTape tape;
  JsonFieldReader reader(*this, path, JsonFieldReader::Collected{&tape, nullptr, nullptr});
  reader.Read(*asset, fields, "/fields");
  asset->SetSourcePath(path);
  // Registered only after Read succeeded, so a load that throws leaves no half-filled asset for
  // the next request. Assets loaded during Read are already in `loadOrder_`, ahead of this one.
  assets_.emplace(path, asset);
  loadOrder_.push_back({path, asset, std::move(tape), nullptr});
  return asset;
}

std::shared_ptr<const LoadedTemplate> AssetLibrary::LoadTemplate(const std::string& requested) {
  const std::string path = Normalize(requested);
  if (auto cached = templates_.find(path); cached != templates_.end()) return cached->second;
  Enter(path);
  LoadingScope scope(loading_);
  std::shared_ptr<const json> document = ReadDocument(path);
  HierarchyParser parser(*this, path);
  parser.ParseObject(*document, "");
  auto loaded = std::make_shared<const LoadedTemplate>(path, parser.Finish());
  templates_.emplace(path, loaded);
  templateDocuments_.emplace(path, std::move(document));
  loadOrder_.push_back({path, nullptr, {}, loaded});
  return loaded;
}

std::shared_ptr<const json> AssetLibrary::TemplateDocument(const std::string& requested) {
  const std::string path = Normalize(requested);
  // Called for its effect: fresh or cached, the template has its document stored under the same
  // normalised path, so at() finds it.
  LoadTemplate(path);
  return templateDocuments_.at(path);
}

HierarchyPrototype AssetLibrary::ParseScene(const std::string& requested) {
  const std::string path = Normalize(requested);
  // Scenes go on the stack too, so a load that leads back to the scene's own path is refused as a
  // cycle.
  Enter(path);
  LoadingScope scope(loading_);
  const std::shared_ptr<const json> read = ReadDocument(path);
  const json& document = *read;
  if (!document.is_object()) throw AssetError(path, "", "expected a scene {\"objects\": [...]}");
  HierarchyParser parser(*this, path, true);
  bool hasObjects = false;
  for (auto item = document.begin(); item != document.end(); ++item) {
    const std::string at = JsonFieldReader::Child("", item.key());
    if (item.key() != "objects") throw AssetError(path, at, "unknown scene entry '" + item.key() + "'");
    if (!item->is_array()) throw AssetError(path, at, "expected an array of objects");
    for (size_t i = 0; i < item->size(); ++i) {
      parser.ParseObject((*item)[i], JsonFieldReader::Child(at, std::to_string(i)));
    }
    // An empty array counts as well: the entry is required, not an object in it.
    hasObjects = true;
  }
  if (!hasObjects) throw AssetError(path, "", "scene has no \"objects\"");
  return parser.Finish();
}

void AssetLibrary::LoadScene(const std::string& path, Scene& scene) {
  const HierarchyPrototype prototype = ParseScene(path);
  std::vector<SceneObject*> built;
  prototype.Instantiate(scene, nullptr, built);
}

}  // namespace platform
