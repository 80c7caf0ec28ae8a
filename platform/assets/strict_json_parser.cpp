#include "platform/assets/strict_json_parser.h"

#include <vector>

#include "platform/assets/asset_limits.h"

namespace platform {
namespace {

using nlohmann::json;

// Builds the document from the parser's events (as the library's own builder does), checking
// each event against the limits. A check that fails stops the parse.
class CheckingBuilder : public nlohmann::json_sax<json> {
 public:
  CheckingBuilder(json& root, StrictJsonParser::Failure& failure) : root_(root), failure_(failure) {}

  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override { return Add(value); }
  bool number_float(number_float_t value, const string_t&) override { return Add(value); }
  bool string(string_t& value) override {
    if (!FitsLength(value, "string", true)) return false;
    return Add(std::move(value));
  }
  bool binary(binary_t& value) override { return Add(std::move(value)); }

  bool start_object(std::size_t) override { return Open(json::object()); }
  bool key(string_t& name) override {
    if (!FitsLength(name, "key", false)) return false;
    Level& level = levels_.back();
    // One look-up both finds a repeated key and makes the new key's place (a repeated key is
    // left in `name`, which only a new key gives up).
    const auto [slot, added] = level.node->get_ref<json::object_t&>().try_emplace(std::move(name));
    if (!added) {
      std::string at = Pointer();
      StrictJsonParser::AppendSegment(at, name);
      return Fail(std::move(at), "duplicate key '" + name + "'");
    }
    level.key = &slot->first;
    level.slot = &slot->second;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
    // The library's message reads "[json.exception.parse_error.101] parse error at line 1, ...".
    std::string reason = error.what();
    const size_t tail = reason.find("] ");
    if (tail != std::string::npos) reason = reason.substr(tail + 2);
    return Fail("byte " + std::to_string(position), std::move(reason));
  }

 private:
  struct Level {
    json* node;
    const std::string* key = nullptr;  // the key being filled, for objects (the object's own)
    json* slot = nullptr;  // where that key's value goes
  };

  // Places a value where the parse stands; returns where it went.
  json* Place(json&& value) {
    if (levels_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Level& level = levels_.back();
    if (level.node->is_array()) {
      level.node->push_back(std::move(value));
      return &level.node->back();
    }
    *level.slot = std::move(value);
    return level.slot;
  }
  bool Add(json&& value) {
    Place(std::move(value));
    return true;
  }
  bool Open(json&& container) {
    if (levels_.size() >= AssetLimits::kMaxJsonDepth) {
      return Fail(Pointer(true), "nested more than " + std::to_string(AssetLimits::kMaxJsonDepth) + " levels deep");
    }
    json* placed = Place(std::move(container));
    levels_.push_back({placed, nullptr, nullptr});
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return true;
  }
  bool FitsLength(const std::string& text, const char* what, bool isValue) {
    if (text.size() <= AssetLimits::kMaxStringBytes) return true;
    return Fail(Pointer(isValue), std::string("a ") + what + " of " + std::to_string(text.size()) +
                               " bytes is longer than the limit of " +
                               std::to_string(AssetLimits::kMaxStringBytes));
  }
  // Pointer of the innermost open container, or with `next` of the value about to be placed in it.
  std::string Pointer(bool next = false) const {
    std::string pointer;
    for (size_t i = 0; i < levels_.size(); ++i) {
      const Level& level = levels_[i];
      const bool last = i + 1 == levels_.size();
      if (last && !next) break;
      if (level.node->is_array()) {
        // An open child container is the array's last element; a new value comes after it.
        StrictJsonParser::AppendSegment(pointer, std::to_string(level.node->size() - (last ? 0 : 1)));
      } else {
        StrictJsonParser::AppendSegment(pointer, level.key ? *level.key : std::string());
      }
    }
    return pointer;
  }
  bool Fail(std::string location, std::string reason) {
    // A pointer into deep nesting is as long as the nesting; its start says where it is.
    constexpr size_t kShownPointer = 160;
    if (location.size() > kShownPointer) {
      location.resize(location.rfind('/', kShownPointer));
      location += "/...";
    }
    failure_ = {std::move(location), std::move(reason)};
    return false;
  }

  json& root_;
  StrictJsonParser::Failure& failure_;
  std::vector<Level> levels_;
};

}  // namespace

void StrictJsonParser::AppendSegment(std::string& pointer, std::string_view key) {
  pointer += '/';
  // The part before the first character that needs escaping (for most keys, all of it) goes in
  // whole.
  size_t plain = 0;
  while (plain < key.size() && key[plain] != '~' && key[plain] != '/') ++plain;
  pointer.append(key.data(), plain);
  for (char c : key.substr(plain)) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
}

bool StrictJsonParser::Parse(std::string_view text, json& document, Failure& failure) {
  json built;
  CheckingBuilder builder(built, failure);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) return false;
  document = std::move(built);
  return true;
}

}  // namespace platform
