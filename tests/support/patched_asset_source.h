#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "platform/assets/folder_asset_source.h"

namespace testing_support {

// The shipped asset folder with some files changed, as a reproducer file describes:
//   {"patch": {"<asset path>": [<JSON Patch operations>]},   applied to the shipped file
//    "text":  {"<asset path>": "<whole new contents>"},       for what JSON cannot hold (duplicate keys)
//    "nest":  {"<asset path>": {"at": "<pointer>", "depth": N}},  the value at `at` becomes N nested arrays
//    "longString": {"file": "<asset path>", "at": "<pointer>", "bytes": N}}  a string of N bytes
class PatchedAssetSource : public platform::AssetSource {
 public:
  PatchedAssetSource(const std::string& root, const nlohmann::json& edits) : inner_(root) {
    if (edits.contains("text")) {
      for (const auto& [path, text] : edits["text"].items()) texts_[path] = text.get<std::string>();
    }
    if (edits.contains("patch")) {
      for (const auto& [path, operations] : edits["patch"].items()) patches_[path] = operations;
    }
    if (edits.contains("longString")) {
      const nlohmann::json& edit = edits["longString"];
      longFile_ = edit["file"].get<std::string>();
      longAt_ = edit["at"].get<std::string>();
      longBytes_ = edit["bytes"].get<size_t>();
    }
    if (edits.contains("nest")) {
      for (const auto& [path, nest] : edits["nest"].items()) nests_[path] = nest;
    }
  }

  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    if (const auto text = texts_.find(path); text != texts_.end()) {
      contents = text->second;
      return true;
    }
    if (!inner_.Read(path, contents, error)) return false;
    if (const auto patch = patches_.find(path); patch != patches_.end()) {
      contents = nlohmann::json::parse(contents).patch(patch->second).dump();
    }
    if (path == longFile_) {
      nlohmann::json document = nlohmann::json::parse(contents);
      document[nlohmann::json::json_pointer(longAt_)] = std::string(longBytes_, 'x');
      contents = document.dump();
    }
    if (const auto nest = nests_.find(path); nest != nests_.end()) contents = Nest(contents, nest->second);
    return true;
  }

 private:
  // Writes the deep value as text: a document that deep cannot be built and dumped in memory.
  static std::string Nest(const std::string& contents, const nlohmann::json& nest) {
    nlohmann::json document = nlohmann::json::parse(contents);
    const std::string marker = "\"@@nest@@\"";
    document[nlohmann::json::json_pointer(nest["at"].get<std::string>())] = "@@nest@@";
    std::string text = document.dump();
    const size_t depth = nest["depth"].get<size_t>();
    text.replace(text.find(marker), marker.size(), std::string(depth, '[') + std::string(depth, ']'));
    return text;
  }

  platform::FolderAssetSource inner_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, nlohmann::json> patches_;
  std::map<std::string, nlohmann::json> nests_;
  std::string longFile_;
  std::string longAt_;
  size_t longBytes_ = 0;
};

}  // namespace testing_support
