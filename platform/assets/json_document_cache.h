#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/assets/strict_json_parser.h"

namespace platform {

// Parsed asset files, kept by their text for the life of the process. Every scene load makes a
// fresh asset library, and without this each reload would parse the same files again. The key is
// the text itself, not the path, so a file rewritten between loads (as tests do) is parsed anew,
// and two sources holding the same text share one document. A text is kept once a second scene
// load reads it, so a process that loads its scene once (a single match, however many times that
// load reads a file) holds no documents beyond it. Documents are never changed once parsed;
// readers share them.
class JsonDocumentCache {
 public:
  // Texts held at most; the oldest are let go first. Asset files come to well under a tenth of
  // this, so only a stream of new texts (fuzzing) ever evicts.
  static constexpr size_t kMaxTextBytes = 4u << 20;
  // Texts read by one scene load that are remembered (by hash) at most; beyond this the memory
  // starts over.
  static constexpr size_t kMaxSeenTexts = 4096;

  static JsonDocumentCache& Shared();

  // The document `text` parses to, parsed unless kept. A text the strict parser refuses gives
  // nullptr with where and why in `failure`, and is not kept.
  std::shared_ptr<const nlohmann::json> Parse(const std::string& text, StrictJsonParser::Failure& failure);

  // Brackets one scene load (they nest); reads outside any load are parsed and neither kept nor
  // counted.
  void BeginSceneLoad();
  void EndSceneLoad();

  size_t Entries() const;
  size_t TextBytes() const;
  void Clear();

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Documents =
      std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>, TextHash, std::equal_to<>>;

  // Keeps the document when an earlier scene load read `text`; else notes that this one has.
  void KeepIfSeen(const std::string& text, std::shared_ptr<const nlohmann::json> document);
  void Keep(const std::string& text, std::shared_ptr<const nlohmann::json> document);

  mutable std::mutex mutex_;
  Documents documents_;
  std::deque<std::string_view> order_;  // keys of documents_, oldest first
  std::unordered_map<size_t, uint64_t> seen_;  // text hash -> the scene load that first read it
  uint64_t sceneLoads_ = 0;                    // scene loads begun so far
  int openLoads_ = 0;
  size_t textBytes_ = 0;
};

}  // namespace platform
