/*
 * Fills an object's fields from JSON and writes the resulting values to a tape in visiting order.
 * The target's Fields() calls back a Visit method for each field; Lookup finds its node in the top
 * frame, the override layer before the base, and Record appends the value even when the file gave
 * none. Records and list elements push frames of their own, so the frame stack mirrors the nesting
 * in the file. Scene references and event bindings are only collected, with their tape positions,
 * to be resolved later. Bad content throws AssetError with the file and the location of the
 * offending key.
 */
#include "platform/assets/json_field_reader.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/loaded_template.h"
#include "platform/assets/strict_json_parser.h"
#include "platform/assets/type_registry.h"
#include "platform/core/animation_curve.h"

namespace platform {
namespace {

using nlohmann::json;

// Records nested deeper than this are refused (keeps hostile files from exhausting the stack).
constexpr size_t kMaxDepth = 64;

const char* KindOf(const json& node) {
  switch (node.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

std::string Expected(const char* what, const json& node) {
  return std::string("expected ") + what + ", found " + KindOf(node);
}

// A bound as a reader would write it ("0.001", "3600").
std::string FormatNumber(float value) {
  char text[32];
  // %g gives at most six significant digits, so the float nearest to 0.001 prints as 0.001 and not
  // with the long tail of its exact value.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// "Empty (0), Simple (1), ...", for messages.
std::string EnumChoices(const EnumInfo& info) {
  std::string names;
  for (size_t i = 0; i < info.count; ++i) {
    names += (i ? ", " : "") + std::string(info.entries[i].name) + " (" + std::to_string(info.entries[i].value) + ")";
  }
  return names;
}

// The usual, valid values are read without spelling out their pointer; anything else goes the
// checked way, which names the pointer in its error. Each takes exactly what the checked reader
// takes, with the same result.
bool PlainBool(const json& node, bool& value) {
  if (!node.is_boolean()) return false;
  value = node.get<bool>();
  return true;
}

bool PlainFloat(const json& node, float& value) {
  if (!node.is_number()) return false;
  const double number = node.get<double>();
  // The range is tested on the double, before narrowing: 1e39 is finite as a double but has no
  // float value. Returning false sends the caller to ReadFloat, which throws for it.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(number);
  return true;
}

bool PlainInt(const json& node, int32_t& value) {
  // The unsigned test comes first because is_number_integer() is also true for unsigned nodes.
  // Comparing as uint64_t keeps a value above the int64_t range from turning negative and passing
  // the check.
  if (node.is_number_unsigned()) {
    const uint64_t number = node.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    value = static_cast<int32_t>(number);
    return true;
  }
  // A float node such as 3.0 also returns false here and is left to ReadInt, which takes whole
  // values.
  if (!node.is_number_integer()) return false;
  const int64_t number = node.get<int64_t>();
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(number);
  return true;
}

bool PlainFloats(const json& node, float* out, size_t count, size_t optionalTail) {
  // With count 4 and optionalTail 1 this takes 3 or 4 numbers. The entries of `out` past the
  // array's size are not written, so the caller must have set them beforehand.
  if (!node.is_array() || node.size() < count - optionalTail || node.size() > count) return false;
  for (size_t i = 0; i < node.size(); ++i) {
    if (!PlainFloat(node[i], out[i])) return false;
  }
  return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(AssetLibrary& library, const std::string& file)
    : library_(library), file_(file) {}

JsonFieldReader::JsonFieldReader(AssetLibrary& library, const std::string& file, Collected collected)
    : library_(library), file_(file), collected_(collected) {}

std::string JsonFieldReader::Child(const std::string& location, std::string_view key) {
  std::string result = location;
  StrictJsonParser::AppendSegment(result, key);
  return result;
}

float JsonFieldReader::ReadFloat(const json& node, const std::string& file, const std::string& location) {
  if (!node.is_number()) throw AssetError(file, location, Expected("a number", node));
  const double value = node.get<double>();
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    throw AssetError(file, location, "number out of range");
  }
  return static_cast<float>(value);
}

int32_t JsonFieldReader::ReadInt(const json& node, const std::string& file, const std::string& location) {
  if (node.is_number_integer()) {
    if (node.is_number_unsigned()) {
      const uint64_t value = node.get<uint64_t>();
      if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        throw AssetError(file, location, "integer out of range");
      }
      return static_cast<int32_t>(value);
    }
    const int64_t value = node.get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
      throw AssetError(file, location, "integer out of range");
    }
    return static_cast<int32_t>(value);
  }
  if (node.is_number_float()) {
    // Writers that keep every number as a double still give whole values.
    const double value = node.get<double>();
    // 3.0 is taken as 3, while 3.5 is refused and shown as written. The range is tested before the
    // cast, since casting a double that does not fit an int32_t is undefined.
    if (std::isfinite(value) && std::trunc(value) == value && value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(value);
    }
    throw AssetError(file, location, "expected an integer, found " + node.dump());
  }
  throw AssetError(file, location, Expected("an integer", node));
}

bool JsonFieldReader::ReadBool(const json& node, const std::string& file, const std::string& location) {
  if (!node.is_boolean()) throw AssetError(file, location, Expected("true or false", node));
  return node.get<bool>();
}

std::string JsonFieldReader::ReadString(const json& node, const std::string& file, const std::string& location) {
  if (!node.is_string()) throw AssetError(file, location, Expected("a string", node));
  return node.get<std::string>();
}

// Reports a misfit by returning false instead of throwing. `out` may then be partly written,
// because the numbers before the bad one are already stored.
bool JsonFieldReader::TryFloats(const json& node, float* out, size_t count, size_t optionalTail) {
  return PlainFloats(node, out, count, optionalTail);
}

void JsonFieldReader::ReadFloats(const json& node, float* out, size_t count, size_t optionalTail,
                                 const std::string& file, const std::string& location) {
  const size_t least = count - optionalTail;
  if (!node.is_array() || node.size() < least || node.size() > count) {
    const std::string sizes = least == count ? std::to_string(count)
                                             : std::to_string(least) + " or " + std::to_string(count);
    throw AssetError(file, location, "expected an array of " + sizes + " numbers, found " +
                                         (node.is_array() ? "one of " + std::to_string(node.size())
                                                          : std::string(KindOf(node))));
  }
  for (size_t i = 0; i < node.size(); ++i) {
    // The location of an element is spelled out only when the quick read refuses it, so a good
    // array costs no string building. The error then names the element's index, not just the
    // array.
    if (!PlainFloat(node[i], out[i])) out[i] = ReadFloat(node[i], file, Child(location, std::to_string(i)));
  }
}

void JsonFieldReader::Read(Reflected& target, const json* fields, const std::string& location) {
  ReadFields(target, fields, location);
}

void JsonFieldReader::Read(Component& target, const json* fields, const std::string& location) {
  ReadFields(target, fields, location);
}

// Reads two layers in one pass over the fields: a key in `over` wins, a key found only in `base`
// is used next, and a field in neither keeps the value the target already has.
void JsonFieldReader::Read(Component& target, const Layer& base, const Layer& over) {
  PushObject(base, over);
  target.Fields(*this);
  PopObject();
}

void JsonFieldReader::PushObject(Layer base, Layer over) {
  // Errors about depth point at the override when it has content here, since its entry may be the
  // one that nests.
  const Layer& deepest = over.fields ? over : base;
  if (frames_.size() >= kMaxDepth) {
    throw AssetError(*deepest.file, deepest.location, "records nested more than " + std::to_string(kMaxDepth) + " deep");
  }
  // Both layers are checked before the frame is pushed, so Lookup and CheckKnown can treat any
  // non-null `fields` as an object. A null pointer means the layer gives nothing; a JSON null in
  // the file is refused.
  for (const Layer* layer : {&base, &over}) {
    if (layer->fields && !layer->fields->is_object()) {
      throw AssetError(*layer->file, layer->location, Expected("an object", *layer->fields));
    }
  }
  frames_.push_back({std::move(base), std::move(over), false, {}});
}

// `used` holds the names that Fields() asked for in this frame, so a key is known only if it was
// visited. A component that skips a field under some condition makes that key an error for files
// that give it.
void JsonFieldReader::CheckKnown(const Layer& layer, const std::vector<std::string>& used) const {
  if (!layer.fields) return;
  for (auto item = layer.fields->begin(); item != layer.fields->end(); ++item) {
    bool known = false;
    for (const std::string& name : used) known = known || name == item.key();
    if (!known) throw AssetError(*layer.file, Child(layer.location, item.key()), "unknown field '" + item.key() + "'");
  }
}

void JsonFieldReader::PopObject() {
  const Frame& frame = frames_.back();
  if (!frame.element) {
    // This can run only after Fields() has returned, when the list of asked names is complete. The
    // override is checked first, so its unknown key is the one reported when both layers have one.
    CheckKnown(frame.over, frame.used);
    CheckKnown(frame.base, frame.used);
  }
  frames_.pop_back();
}

// Spells the location on first use and keeps it, so a valid field builds no string. `parent`
// points into a frame or another live string, so the first call must come before that frame is
// popped or moved. Without a key, as for a list element, the parent's location is the answer.
const std::string& JsonFieldReader::Found::Location() const {
  if (!isSpelled) {
    spelled = key ? Child(*parent, key) : *parent;
    isSpelled = true;
  }
  return spelled;
}

JsonFieldReader::Found JsonFieldReader::Lookup(const char* name) {
  Frame& frame = frames_.back();
  // An element frame holds the element's own value rather than an object with keys, so the name is
  // ignored and the node is returned as it is. A default element has no node and gives an empty
  // result, which leaves its value unchanged.
  if (frame.element) {
    if (!frame.base.fields) return {};
    return {frame.base.fields, &frame.base.location, nullptr, frame.base.file, frame.base.scope};
  }
  // Noted even when no layer has the key, and before the search, so CheckKnown accepts it in
  // either layer.
  frame.used.emplace_back(name);
  for (const Layer* layer : {&frame.over, &frame.base}) {
    if (!layer->fields) continue;
    auto found = layer->fields->find(name);
    // A key holding null counts as found, so a null in the override hides the base value instead
    // of falling through to it.
    if (found != layer->fields->end()) return {&*found, &layer->location, name, layer->file, layer->scope};
  }
  return {};
}

// Keeps both layers, where Lookup picks one, so a record is merged field by field. With {"a": 1,
// "b": 2} in the base and {"b": 5} in the override, the record reads a = 1 and b = 5.
void JsonFieldReader::LookupRecord(const char* name, Layer& base, Layer& over) {
  Frame& frame = frames_.back();
  const auto step = [&](const Layer& from, Layer& to) {
    to.file = from.file;
    to.scope = from.scope;
    to.location = frame.element ? from.location : Child(from.location, name);
    if (!from.fields) return;
    if (frame.element) {
      to.fields = from.fields;
    } else if (auto found = from.fields->find(name); found != from.fields->end()) {
      to.fields = &*found;
    }
  };
  if (!frame.element) frame.used.emplace_back(name);
  step(frame.base, base);
  step(frame.over, over);
  // A record in the base layer is still read (its defaults recorded) when it gives nothing.
  if (!base.file) base.file = &file_;
}

// Each visited field must add its value here exactly once and in visiting order, because a build
// walks the tape with the same Fields() calls and matches values by position alone. Without a tape
// the value just stays in the target.
void JsonFieldReader::Record(FieldTape::Value value) {
  if (collected_.tape) collected_.tape->values.push_back(std::move(value));
}

void JsonFieldReader::Visit(const char* name, bool& value) {
  // When the file gives nothing, `value` still holds the target's default, and that is what gets
  // recorded.
  if (const Found found = Lookup(name); found && !PlainBool(*found.node, value)) {
    value = ReadBool(*found.node, *found.file, found.Location());
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, int32_t& value) {
  if (const Found found = Lookup(name); found && !PlainInt(*found.node, value)) {
    value = ReadInt(*found.node, *found.file, found.Location());
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, float& value) {
  if (const Found found = Lookup(name); found && !PlainFloat(*found.node, value)) {
    value = ReadFloat(*found.node, *found.file, found.Location());
  }
  Record(value);
}

void JsonFieldReader::VisitBounded(const char* name, int32_t& value, int32_t least, int32_t most) {
  if (const Found found = Lookup(name)) {
    if (!PlainInt(*found.node, value)) value = ReadInt(*found.node, *found.file, found.Location());
    // Both bounds are included. Only a value from the file is tested; a default outside the range
    // would be recorded without an error.
    if (value < least || value > most) {
      throw AssetError(*found.file, found.Location(), std::to_string(value) + " is out of range (" +
                                                        std::to_string(least) + " to " + std::to_string(most) + ")");
    }
  }
  Record(value);
}

void JsonFieldReader::VisitBounded(const char* name, float& value, float least, float most) {
  if (const Found found = Lookup(name)) {
    if (!PlainFloat(*found.node, value)) value = ReadFloat(*found.node, *found.file, found.Location());
    if (!(value >= least && value <= most)) {
      // The message dumps the node rather than the float, so the reader sees the number in the
      // file and not its rounded form.
      throw AssetError(*found.file, found.Location(), found.node->dump() + " is out of range (" +
                                                        FormatNumber(least) + " to " + FormatNumber(most) + ")");
    }
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, std::string& value) {
  if (const Found found = Lookup(name)) {
    if (found.node->is_string()) {
      value = found.node->get_ref<const std::string&>();
    } else {
      value = ReadString(*found.node, *found.file, found.Location());
    }
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, Vec2& value) {
  if (const Found found = Lookup(name); found && !PlainFloats(*found.node, &value.x, 2, 0)) {
    ReadFloats(*found.node, &value.x, 2, 0, *found.file, found.Location());
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, Vec3& value) {
  if (const Found found = Lookup(name); found && !PlainFloats(*found.node, &value.x, 3, 0)) {
    ReadFloats(*found.node, &value.x, 3, 0, *found.file, found.Location());
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, Vec4& value) {
  if (const Found found = Lookup(name); found && !PlainFloats(*found.node, &value.x, 4, 0)) {
    ReadFloats(*found.node, &value.x, 4, 0, *found.file, found.Location());
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, Quat& value) {
  if (const Found found = Lookup(name)) {
    // Rotations are written as three angles in degrees, not as four quaternion parts, so an array
    // of four is refused.
    Vec3 degrees{0.0f};
    if (!PlainFloats(*found.node, &degrees.x, 3, 0)) ReadFloats(*found.node, &degrees.x, 3, 0, *found.file, found.Location());
    value = math::FromEulerDegrees(degrees);
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, Color& value) {
  if (const Found found = Lookup(name)) {
    // Alpha starts at 1, so [1, 0, 0] gives an opaque red whatever alpha the field had before. A
    // color in the file replaces the default whole.
    float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!PlainFloats(*found.node, rgba, 4, 1)) ReadFloats(*found.node, rgba, 4, 1, *found.file, found.Location());
    value = {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, AnimationCurve& value) {
  if (const Found found = Lookup(name)) {
    const json& node = *found.node;
    const std::string& file = *found.file;
    if (!node.is_array()) throw AssetError(file, found.Location(), Expected("an array of keys", node));
    // The curve is replaced, not merged: an empty array gives a curve without keys. Parts left out
    // of a key keep the defaults of AnimationCurve::Key, and keys are passed on in file order.
    std::vector<AnimationCurve::Key> keys;
    for (size_t i = 0; i < node.size(); ++i) {
      const json& entry = node[i];
      const std::string keyAt = Child(found.Location(), std::to_string(i));
      if (!entry.is_object()) throw AssetError(file, keyAt, Expected("a key object", entry));
      AnimationCurve::Key key;
      for (auto item = entry.begin(); item != entry.end(); ++item) {
        const std::string itemAt = Child(keyAt, item.key());
        if (item.key() == "time") {
          key.time = ReadFloat(*item, file, itemAt);
        } else if (item.key() == "value") {
          key.value = ReadFloat(*item, file, itemAt);
        } else if (item.key() == "inTangent") {
          key.inTangent = ReadFloat(*item, file, itemAt);
        } else if (item.key() == "outTangent") {
          key.outTangent = ReadFloat(*item, file, itemAt);
        } else if (item.key() == "mode") {
          const std::string mode = ReadString(*item, file, itemAt);
          if (mode == "Linear") {
            key.mode = AnimationCurve::KeyMode::Linear;
          } else if (mode == "Hermite") {
            key.mode = AnimationCurve::KeyMode::Hermite;
          } else {
            throw AssetError(file, itemAt, "unknown key mode '" + mode + "' (Linear or Hermite)");
          }
        } else {
          throw AssetError(file, itemAt, "unknown key field '" + item.key() + "'");
        }
      }
      keys.push_back(key);
    }
    value = AnimationCurve(std::move(keys));
  }
  Record(value);
}

void JsonFieldReader::VisitEnum(const char* name, int& value, const EnumInfo& info) {
  if (const Found found = Lookup(name)) {
    const json& node = *found.node;
    const std::string& file = *found.file;
    // Only listed values are taken, by name or by number: code indexes tables with them.
    const EnumEntry* entry = nullptr;
    if (node.is_string()) {
      const std::string& text = node.get_ref<const std::string&>();
      for (size_t i = 0; i < info.count && !entry; ++i) {
        if (text == info.entries[i].name) entry = &info.entries[i];
      }
      if (!entry) throw AssetError(file, found.Location(), "unknown value '" + text + "' (one of: " + EnumChoices(info) + ")");
    } else if (node.is_number()) {
      // Going through ReadInt means a whole float such as 1.0 picks the entry with value 1, while
      // 1.5 is refused.
      const int32_t number = ReadInt(node, file, found.Location());
      for (size_t i = 0; i < info.count && !entry; ++i) {
        if (number == info.entries[i].value) entry = &info.entries[i];
      }
      if (!entry) {
        throw AssetError(file, found.Location(), "value " + std::to_string(number) + " is out of range (one of: " +
                                                   EnumChoices(info) + ")");
      }
    } else {
      throw AssetError(file, found.Location(), Expected("a name or a number", node));
    }
    // `entry` cannot be null here, since each branch above has either found one or thrown.
    value = entry->value;
  }
  Record(FieldTape::EnumValue{value});
}

std::string JsonFieldReader::ReferencedFile(const Found& found, const char* key) const {
  const json& node = *found.node;
  // Null means "no file" and comes back as an empty string, which the callers test for before
  // loading anything.
  if (node.is_null()) return {};
  // The size test refuses additional keys, so a misspelled or leftover key beside the right one is
  // reported instead of ignored.
  if (!node.is_object() || node.size() != 1 || !node.contains(key)) {
    throw AssetError(*found.file, found.Location(),
                     std::string("expected {\"") + key + "\": \"<file>\"} or null, found " + KindOf(node));
  }
  const std::string at = Child(found.Location(), key);
  const std::string written = ReadString(node.at(key), *found.file, at);
  std::string normalized;
  std::string error;
  if (!NormalizeAssetPath(written, normalized, error)) throw AssetError(*found.file, at, error);
  return normalized;
}

void JsonFieldReader::VisitRef(const char* name, RefSlot& slot) {
  const Found found = Lookup(name);
  if (found && !found.node->is_null()) {
    const json& node = *found.node;
    const std::string& file = *found.file;
    if (!collected_.refs) throw AssetError(file, found.Location(), "data assets cannot refer to scene objects");
    if (!node.is_object() || node.size() != 1 || !node.contains("ref")) {
      throw AssetError(file, found.Location(),
                       std::string("expected {\"ref\": \"<object path>\"} or null, found ") + KindOf(node));
    }
    const std::string at = Child(found.Location(), "ref");
    const std::string path = ReadString(node.at("ref"), file, at);
    if (path.empty()) throw AssetError(file, at, "empty object path");
    // The tape's current size is the index the RefValue recorded below will get, so nothing may be
    // recorded in between. With 7 values on the tape, the reference is noted for slot 7. The tape
    // is used without a check, so a reader given `refs` needs a tape too.
    collected_.refs->push_back(
        {collected_.tape->values.size(), path, at, slot.TargetMatcher(), slot.TargetType(), found.scope});
  }
  // The reference is wired when a copy is built; the prototype's own stays empty.
  slot.Clear();
  Record(FieldTape::RefValue{});
}

void JsonFieldReader::VisitAsset(const char* name, AssetSlot& slot) {
  if (const Found found = Lookup(name)) {
    const std::string path = ReferencedFile(found, "asset");
    std::shared_ptr<DataAsset> asset;
    // An empty path skips the load and leaves `asset` null, so an explicit null in the file
    // replaces a default asset.
    if (!path.empty()) asset = LoadReferenced(found, [&] { return library_.LoadAsset(path); });
    if (!slot.Assign(asset)) {
      const AssetType* wanted = library_.Registry().FindAssetType(slot.Type());
      throw AssetError(*found.file, found.Location(),
                       path + " holds a " + std::string(library_.Registry().NameOf(*asset)) + "; this field takes a " +
                           (wanted ? wanted->name : std::string(slot.AssetType())));
    }
  }
  Record(slot.Current());
}

void JsonFieldReader::VisitTemplate(const char* name, TemplateRef& value) {
  if (const Found found = Lookup(name)) {
    const std::string path = ReferencedFile(found, "template");
    if (path.empty()) {
      // Handle and path are set together in both branches, because the tape value below records
      // the two side by side.
      value.Reset(nullptr);
      value.SetPath({});
    } else {
      value.Reset(LoadReferenced(found, [&] { return library_.LoadTemplate(path); }));
      value.SetPath(path);
    }
  }
  Record(FieldTape::TemplateValue{value.Shared(), value.SharedPath()});
}

void JsonFieldReader::VisitEvent(const char* name, EventSlot& event) {
  const Found found = Lookup(name);
  FieldTape::EventValue range;
  // Taken before any binding is added: with 5 listeners on the tape and 2 bindings here, the event
  // records first = 5 and count = 2.
  if (collected_.tape) range.first = static_cast<uint32_t>(collected_.tape->listeners.size());
  std::vector<EventBinding>& bindings = event.Event().Bindings();
  // Runs even when the file has no entry, so bindings the event held beforehand do not survive the
  // read.
  bindings.clear();
  if (found && !found.node->is_null()) {
    const json& node = *found.node;
    const std::string& file = *found.file;
    if (!collected_.bindings) throw AssetError(file, found.Location(), "data assets cannot bind events");
    if (!node.is_array()) throw AssetError(file, found.Location(), Expected("an array of bindings", node));
    for (size_t i = 0; i < node.size(); ++i) {
      const json& entry = node[i];
      const std::string entryAt = Child(found.Location(), std::to_string(i));
      if (!entry.is_object()) throw AssetError(file, entryAt, Expected("a binding {target, component, method}", entry));
      EventBinding binding;
      for (auto item = entry.begin(); item != entry.end(); ++item) {
        const std::string itemAt = Child(entryAt, item.key());
        if (item.key() == "target") {
          binding.target = ReadString(*item, file, itemAt);
        } else if (item.key() == "component") {
          binding.component = ReadString(*item, file, itemAt);
        } else if (item.key() == "method") {
          binding.method = ReadString(*item, file, itemAt);
        } else {
          throw AssetError(file, itemAt, "unknown binding field '" + item.key() + "'");
        }
      }
      if (binding.target.empty()) throw AssetError(file, entryAt, "binding has no target");
      const TypeRegistry& registry = library_.Registry();
      const ComponentType* type = registry.FindComponentType(binding.component);
      if (!type) throw AssetError(file, Child(entryAt, "component"), "unknown component type '" + binding.component + "'");
      const BindableMethod* method = registry.FindMethod(binding.component, binding.method);
      if (!method) {
        throw AssetError(file, Child(entryAt, "method"),
                         binding.component + " has no bindable operation '" + binding.method + "'");
      }
      // An operation without an argument fits any event, which then drops what it passes;
      // otherwise the two kinds must be equal, with no conversion between them.
      if (method->argument != ArgKind::None && method->argument != event.Argument()) {
        throw AssetError(file, Child(entryAt, "method"),
                         binding.component + "." + binding.method + " takes " + ArgKindName(method->argument) +
                             " but the event passes " + ArgKindName(event.Argument()));
      }
      // Must come before the listener is added, so that the size noted is the new listener's own
      // index.
      collected_.bindings->push_back({collected_.tape->listeners.size(), entryAt, found.scope});
      collected_.tape->listeners.push_back({binding, -1, type, method});
      // Moved only now, after the tape's listener has taken its copy; moving earlier would give
      // the tape emptied strings.
      bindings.push_back(std::move(binding));
      ++range.count;
    }
  }
  Record(range);
}

void JsonFieldReader::VisitRecord(const char* name, Reflected& record) {
  Layer base;
  Layer over;
  LookupRecord(name, base, over);
  // The record gets its own frame, so its keys are checked against its own field names and not
  // those of the object around it.
  PushObject(std::move(base), std::move(over));
  record.Fields(*this);
  PopObject();
}

void JsonFieldReader::VisitList(const char* name, ListSlot& list) {
  // A list comes from one layer only: an override's array replaces the base array whole, and [] in
  // the override empties the list.
  Found found = Lookup(name);
  if (!found) {
    // No value given: the list keeps its default elements, placed (for messages) in the base layer.
    const Frame& frame = frames_.back();
    found.parent = &frame.base.location;
    found.key = name;
    found.file = frame.base.file ? frame.base.file : &file_;
    found.scope = frame.base.scope;
  }
  // Spelled out before the element frames are pushed, which may move the frame it lies in.
  const std::string& location = found.Location();
  if (found && !found.node->is_array()) throw AssetError(*found.file, location, Expected("an array", *found.node));
  if (found) list.Resize(found.node->size());
  const size_t size = list.Size();
  // The size goes on the tape before the elements, so a build can size its list before it reads
  // them.
  Record(FieldTape::ListValue{static_cast<uint32_t>(size)});
  // One test covers the loop, since each element's frame is popped before the next is pushed. An
  // element that is itself a record takes two of the 64 levels, one pushed here and one in
  // VisitRecord.
  if (frames_.size() >= kMaxDepth) {
    throw AssetError(*found.file, location, "lists nested more than " + std::to_string(kMaxDepth) + " deep");
  }
  for (size_t i = 0; i < size; ++i) {
    const std::string elementAt = Child(location, std::to_string(i));
    // Without an array in the file the element has no node, so it is still visited and its default
    // values reach the tape.
    Layer element{found ? &(*found.node)[i] : nullptr, elementAt, found.file, found.scope};
    frames_.push_back({std::move(element), {}, true, {}});
    list.VisitElement(*this, i);
    frames_.pop_back();
  }
}

}  // namespace platform
