/*
 * Turns preference text into a map of integers and back. Parse checks size first, then syntax and
 * depth, then the root and version, then each entry of "ints". It empties the caller's map at the
 * start and fills it only after the last entry has passed, so a failure at any step leaves it
 * empty. Serialize writes the two members that Parse requires.
 */
#include "platform/services/preferences_file.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

// Root object at depth 0, its members at 1, the integers at 2: anything deeper is malformed, and
// discarding it while parsing keeps a hostile file from building a deep tree.
constexpr int kMaxDepth = 2;

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// Non-negative literals are stored as unsigned, so they are compared before any signed conversion:
// 18446744073709551615 read as int64_t would become -1 and pass the range test below. Floats such
// as 3.0 are refused, not rounded.
bool ReadInt(const json& value, int32_t& out) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(number);
    return true;
  }
  if (!value.is_number_integer()) return false;
  const auto number = value.get<int64_t>();
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(number);
  return true;
}

}  // namespace

bool PreferencesFile::Parse(std::string_view text, Values& values, std::string& error) {
  values.clear();
  if (text.size() > kMaxBytes)
    return Fail(error, "file is larger than " + std::to_string(kMaxBytes) + " bytes");
  bool tooDeep = false;
  const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t, json&) {
    // Returning false only drops the value and parsing goes on, so the flag is what rejects the
    // whole text afterwards.
    if (depth > kMaxDepth) tooDeep = true;
    return depth <= kMaxDepth;
  };
  json root;
  try {
    root = json::parse(text.begin(), text.end(), limitDepth);
  } catch (const json::exception& parseError) {
    return Fail(error, parseError.what());
  }
  if (tooDeep) return Fail(error, "values nested deeper than the format allows");
  if (!root.is_object()) return Fail(error, "top level is not an object");
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer() ||
      version->get<int64_t>() != kVersion) {
    return Fail(error,
                "missing or unsupported \"version\" (expected " + std::to_string(kVersion) + ")");
  }
  const auto ints = root.find("ints");
  if (ints == root.end() || !ints->is_object()) return Fail(error, "missing \"ints\" object");
  Values parsed;
  for (const auto& [key, value] : ints->items()) {
    int32_t number = 0;
    if (!ReadInt(value, number)) return Fail(error, "\"ints\"." + key + " is not a 32-bit integer");
    parsed.emplace(key, number);
  }
  values = std::move(parsed);
  return true;
}

std::string PreferencesFile::Serialize(const Values& values) {
  // An explicit object makes an empty map come out as {} and not null, which Parse would refuse.
  json ints = json::object();
  for (const auto& [key, value] : values) ints[key] = value;
  const json root = {{"version", kVersion}, {"ints", std::move(ints)}};
  // Bytes that are not UTF-8 in a key are replaced rather than failing the write.
  return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace platform
