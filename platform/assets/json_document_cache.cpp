/*
 * Looks a text up, parses it on a miss and decides whether the result is kept. Parse does the
 * look-up and the parsing, KeepIfSeen checks whether an earlier scene load noted the text's hash,
 * and Keep inserts and evicts. Each takes the mutex anew and it is not recursive, so KeepIfSeen
 * must release it before calling Keep. Begin and end calls must pair up, since a text is noted or
 * kept only while a load is open.
 */
#include "platform/assets/json_document_cache.h"

namespace platform {

JsonDocumentCache& JsonDocumentCache::Shared() {
  static JsonDocumentCache cache;
  return cache;
}

std::shared_ptr<const nlohmann::json> JsonDocumentCache::Parse(const std::string& text,
                                                               StrictJsonParser::Failure& failure) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto found = documents_.find(std::string_view(text)); found != documents_.end()) return found->second;
  }
  // Parsed outside the lock: a slow file holds up no other reader.
  auto document = std::make_shared<nlohmann::json>();
  if (!StrictJsonParser::Parse(text, *document, failure)) return nullptr;
  std::shared_ptr<const nlohmann::json> parsed = std::move(document);
  KeepIfSeen(text, parsed);
  return parsed;
}

void JsonDocumentCache::KeepIfSeen(const std::string& text, std::shared_ptr<const nlohmann::json> document) {
  if (text.size() > kMaxTextBytes) return;
  const size_t hash = TextHash{}(text);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (openLoads_ == 0) return;
    const auto seen = seen_.find(hash);
    if (seen == seen_.end()) {
      if (seen_.size() >= kMaxSeenTexts) seen_.clear();
      seen_.emplace(hash, sceneLoads_);
      return;
    }
    if (seen->second == sceneLoads_) return;  // read again by the same load
    seen_.erase(seen);
  }
  Keep(text, std::move(document));
}

void JsonDocumentCache::BeginSceneLoad() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the outermost load gets a new number, so a text read twice within nested loads counts as
  // read by one load.
  if (openLoads_++ == 0) ++sceneLoads_;
}

void JsonDocumentCache::EndSceneLoad() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (openLoads_ > 0) --openLoads_;
}

void JsonDocumentCache::Keep(const std::string& text, std::shared_ptr<const nlohmann::json> document) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto [slot, added] = documents_.try_emplace(text, std::move(document));
  if (!added) return;  // another reader parsed the same text meanwhile
  // The view points into the map's own key, which rehashing does not move; a view of `text` would
  // dangle once the caller's string is gone.
  order_.push_back(slot->first);
  textBytes_ += text.size();
  while (textBytes_ > kMaxTextBytes) {
    const auto oldest = documents_.find(order_.front());
    textBytes_ -= oldest->first.size();
    order_.pop_front();
    documents_.erase(oldest);
  }
}

size_t JsonDocumentCache::Entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return documents_.size();
}

size_t JsonDocumentCache::TextBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return textBytes_;
}

void JsonDocumentCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  order_.clear();
  documents_.clear();
  seen_.clear();
  textBytes_ = 0;
}

}  // namespace platform
