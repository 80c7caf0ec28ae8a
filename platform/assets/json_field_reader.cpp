/*
 * Fills the fields of components and data assets from JSON, acting as the visitor that their
 * Fields() methods call. A visit looks its name up in the top frame, checks and stores the value,
 * and appends the result to the tape if there is one. A field missing from the file usually keeps
 * its value and is still recorded, so tape positions depend on the visits and not on which keys
 * were written. Frames follow nested records and lists and note the names asked for, which lets
 * leftover keys be refused. Object references and event targets are queued for later; assets and
 * templates are loaded at once.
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

// Wording for error messages. The JSON library keeps signed and unsigned integers as separate
// kinds, which a reader of the message need not know about.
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
  // Six significant digits hide the noise of widening a float: 0.001f is about 0.00100000005 as a
  // double but prints as "0.001". The longest results, such as "-3.40282e+38", fit the buffer
  // easily.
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

}  // namespace

JsonFieldReader::JsonFieldReader(AssetLibrary& library, const std::string& file)
    : library_(library), file_(file) {}

// The collected pointers are not owned and must stay valid while reading. They go together:
// VisitRef uses the tape after testing just refs, and VisitEvent uses bindings after testing just
// the tape, so pass all three or none.
JsonFieldReader::JsonFieldReader(AssetLibrary& library, const std::string& file, Collected collected)
    : library_(library), file_(file), collected_(collected) {}

std::string JsonFieldReader::Child(const std::string& location, std::string_view key) {
  std::string result = location;
  StrictJsonParser::AppendSegment(result, key);
  return result;
}

// Does not return. Callers rely on that and use a value right after the check that would have
// failed, as VisitEnum does with found.
void JsonFieldReader::Fail(const std::string& location, const std::string& reason) const {
  throw AssetError(file_, location, reason);
}

float JsonFieldReader::ReadFloat(const json& node, const std::string& file, const std::string& location) {
  if (!node.is_number()) throw AssetError(file, location, Expected("a number", node));
  const double value = node.get<double>();
  // Checked as a double before narrowing, because converting a value outside the float range is
  // undefined: 1e39 is a fine double but exceeds the largest float, about 3.4e38. Precision may
  // still be lost, so 16777217 becomes 16777216.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    throw AssetError(file, location, "number out of range");
  }
  return static_cast<float>(value);
}

int32_t JsonFieldReader::ReadInt(const json& node, const std::string& file, const std::string& location) {
  if (node.is_number_integer()) {
    // The library counts unsigned numbers as integers too, so they are split off first. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range test below.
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
    // The range is tested before the cast, which would be undefined outside it. Thus 3.0 and 1e3
    // give 3 and 1000, while 3.5 and 3e9 are refused.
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

// Reads into count consecutive floats, of which the last optionalTail may be missing from the
// file. With count 4 and optionalTail 1, arrays of 3 or 4 numbers pass. Callers that hand in
// &value.x rely on the members lying next to each other.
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
  // Runs over the numbers given, not over count, so a missing tail keeps what the caller put in
  // out. If a number is refused, those before it have already been written.
  for (size_t i = 0; i < node.size(); ++i) out[i] = ReadFloat(node[i], file, Child(location, std::to_string(i)));
}

void JsonFieldReader::Read(Reflected& target, const json* fields, const std::string& location) {
  ReadFields(target, fields, location);
}

void JsonFieldReader::Read(Component& target, const json* fields, const std::string& location) {
  ReadFields(target, fields, location);
}

// A null node stands for a record the file leaves out: the frame is still pushed, lookups in it
// find nothing, and the defaults are visited and recorded. A JSON null is different, a node that
// is no object, and is refused.
void JsonFieldReader::PushObject(const json* node, std::string location) {
  // List elements occupy frames as well, so a record inside a list uses two of the 64 levels.
  if (frames_.size() >= kMaxDepth) Fail(location, "records nested more than " + std::to_string(kMaxDepth) + " deep");
  if (node && !node->is_object()) Fail(location, Expected("an object", *node));
  frames_.push_back({node, std::move(location), false, {}});
}

// Refuses keys that no visit asked for, which catches misspelt names. It must run after Fields()
// has finished, since the used names are gathered by Lookup; called earlier, it would report valid
// keys as unknown.
void JsonFieldReader::PopObject() {
  const Frame& frame = frames_.back();
  if (frame.node) {
    for (auto item = frame.node->begin(); item != frame.node->end(); ++item) {
      bool known = false;
      for (const std::string& used : frame.used) known = known || used == item.key();
      if (!known) Fail(Child(frame.location, item.key()), "unknown field '" + item.key() + "'");
    }
  }
  frames_.pop_back();
}

// Returns null if the file does not give the field, leaving location untouched, and the caller
// then keeps the current value. A field written as null is found and returned as a node, so the
// caller decides whether null is allowed.
const json* JsonFieldReader::Lookup(const char* name, std::string& location) {
  Frame& frame = frames_.back();
  if (!frame.node) return nullptr;
  // In a list element the node is the value itself and the name plays no part: for [4, 7] the
  // second frame holds 7, and a visit under whatever name gets 7.
  if (frame.element) {
    location = frame.location;
    return frame.node;
  }
  // Noted before the search, whether or not the key exists, because PopObject compares the file's
  // keys with the names the type knows.
  frame.used.emplace_back(name);
  auto found = frame.node->find(name);
  if (found == frame.node->end()) return nullptr;
  location = Child(frame.location, name);
  return &*found;
}

// Without a tape, as when a data asset is read, the values just stay in the target.
void JsonFieldReader::Record(FieldTape::Value value) {
  if (collected_.tape) collected_.tape->values.push_back(std::move(value));
}

void JsonFieldReader::Visit(const char* name, bool& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) value = ReadBool(*node, file_, at);
  // Recorded outside the if, so a default takes its place on the tape too. Skipping it would shift
  // the values that follow and playback would hand them to the wrong fields.
  Record(value);
}

void JsonFieldReader::Visit(const char* name, int32_t& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) value = ReadInt(*node, file_, at);
  Record(value);
}

void JsonFieldReader::Visit(const char* name, float& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) value = ReadFloat(*node, file_, at);
  Record(value);
}

// Both bounds are allowed values. The test applies to numbers from the file; a default set in code
// is recorded without it.
void JsonFieldReader::VisitBounded(const char* name, int32_t& value, int32_t least, int32_t most) {
  std::string at;
  if (const json* node = Lookup(name, at)) {
    value = ReadInt(*node, file_, at);
    if (value < least || value > most) {
      Fail(at, std::to_string(value) + " is out of range (" + std::to_string(least) + " to " + std::to_string(most) + ")");
    }
  }
  Record(value);
}

void JsonFieldReader::VisitBounded(const char* name, float& value, float least, float most) {
  std::string at;
  if (const json* node = Lookup(name, at)) {
    value = ReadFloat(*node, file_, at);
    // The comparison is made between floats on purpose: 0.001 in the file and a bound of 0.001f
    // narrow to the same float and match, whereas as a double the file's 0.001 would lie just
    // below the bound. The message dumps the node to show the number without float rounding.
    if (!(value >= least && value <= most)) {
      Fail(at, node->dump() + " is out of range (" + FormatNumber(least) + " to " + FormatNumber(most) + ")");
    }
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, std::string& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) value = ReadString(*node, file_, at);
  Record(value);
}

// Exactly two numbers are required; the vectors below ask for three and four in the same way.
void JsonFieldReader::Visit(const char* name, Vec2& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) ReadFloats(*node, &value.x, 2, 0, file_, at);
  Record(value);
}

void JsonFieldReader::Visit(const char* name, Vec3& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) ReadFloats(*node, &value.x, 3, 0, file_, at);
  Record(value);
}

void JsonFieldReader::Visit(const char* name, Vec4& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) ReadFloats(*node, &value.x, 4, 0, file_, at);
  Record(value);
}

void JsonFieldReader::Visit(const char* name, Quat& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) {
    // The file gives three angles in degrees, while the field and the tape hold the finished
    // quaternion, so the conversion is done once per file and not per copy.
    Vec3 degrees{0.0f};
    ReadFloats(*node, &degrees.x, 3, 0, file_, at);
    value = math::FromEulerDegrees(degrees);
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, Color& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) {
    // Alpha starts at 1 because the file may omit it: [1, 0.5, 0] gives 1, 0.5, 0, 1. An omitted
    // alpha therefore means opaque, not the alpha of the field's default colour.
    float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ReadFloats(*node, rgba, 4, 1, file_, at);
    value = {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  Record(value);
}

void JsonFieldReader::Visit(const char* name, AnimationCurve& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) {
    if (!node->is_array()) Fail(at, Expected("an array of keys", *node));
    // Keys are gathered apart and replace the whole curve at the end, so keys of the default curve
    // are not mixed in. An empty array gives a curve built from no keys.
    std::vector<AnimationCurve::Key> keys;
    for (size_t i = 0; i < node->size(); ++i) {
      const json& entry = (*node)[i];
      const std::string keyAt = Child(at, std::to_string(i));
      if (!entry.is_object()) Fail(keyAt, Expected("a key object", entry));
      // No entry is required; those left out keep the initial values of Key, and even {} adds a
      // key.
      AnimationCurve::Key key;
      for (auto item = entry.begin(); item != entry.end(); ++item) {
        const std::string itemAt = Child(keyAt, item.key());
        if (item.key() == "time") {
          key.time = ReadFloat(*item, file_, itemAt);
        } else if (item.key() == "value") {
          key.value = ReadFloat(*item, file_, itemAt);
        } else if (item.key() == "inTangent") {
          key.inTangent = ReadFloat(*item, file_, itemAt);
        } else if (item.key() == "outTangent") {
          key.outTangent = ReadFloat(*item, file_, itemAt);
        } else if (item.key() == "mode") {
          const std::string mode = ReadString(*item, file_, itemAt);
          if (mode == "Linear") {
            key.mode = AnimationCurve::KeyMode::Linear;
          } else if (mode == "Hermite") {
            key.mode = AnimationCurve::KeyMode::Hermite;
          } else {
            Fail(itemAt, "unknown key mode '" + mode + "' (Linear or Hermite)");
          }
        } else {
          Fail(itemAt, "unknown key field '" + item.key() + "'");
        }
      }
      keys.push_back(key);
    }
    value = AnimationCurve(std::move(keys));
  }
  Record(value);
}

void JsonFieldReader::VisitEnum(const char* name, int& value, const EnumInfo& info) {
  std::string at;
  if (const json* node = Lookup(name, at)) {
    // Only listed values are taken, by name or by number: code indexes tables with them.
    const EnumEntry* found = nullptr;
    if (node->is_string()) {
      const std::string& text = node->get_ref<const std::string&>();
      for (size_t i = 0; i < info.count && !found; ++i) {
        if (text == info.entries[i].name) found = &info.entries[i];
      }
      if (!found) Fail(at, "unknown value '" + text + "' (one of: " + EnumChoices(info) + ")");
    } else if (node->is_number()) {
      const int32_t number = ReadInt(*node, file_, at);
      // Starts from ReadInt, so 1.0 is taken as 1. The listed values need not be consecutive,
      // which is why the number is compared with the entries instead of with a range. The loop
      // stops at the first match.
      for (size_t i = 0; i < info.count && !found; ++i) {
        if (number == info.entries[i].value) found = &info.entries[i];
      }
      if (!found) Fail(at, "value " + std::to_string(number) + " is out of range (one of: " + EnumChoices(info) + ")");
    } else {
      Fail(at, Expected("a name or a number", *node));
    }
    value = found->value;
  }
  // The wrapper keeps an enum distinct from a plain integer on the tape.
  Record(FieldTape::EnumValue{value});
}

std::string JsonFieldReader::ReferencedFile(const json& node, const char* key, const std::string& location) const {
  if (node.is_null()) return {};
  if (!node.is_object() || node.size() != 1 || !node.contains(key)) {
    Fail(location, std::string("expected {\"") + key + "\": \"<file>\"} or null, found " + KindOf(node));
  }
  const std::string at = Child(location, key);
  const std::string written = ReadString(node.at(key), file_, at);
  std::string normalized;
  std::string error;
  if (!NormalizeAssetPath(written, normalized, error)) Fail(at, error);
  return normalized;
}

void JsonFieldReader::VisitRef(const char* name, RefSlot& slot) {
  std::string at;
  const json* node = Lookup(name, at);
  if (node && !node->is_null()) {
    // A reader without a refs list has no hierarchy to resolve against, so a reference is refused
    // here; null or a missing field is still fine.
    if (!collected_.refs) Fail(at, "data assets cannot refer to scene objects");
    if (!node->is_object() || node->size() != 1 || !node->contains("ref")) {
      Fail(at, std::string("expected {\"ref\": \"<object path>\"} or null, found ") + KindOf(*node));
    }
    const std::string path = ReadString(node->at("ref"), file_, Child(at, "ref"));
    if (path.empty()) Fail(Child(at, "ref"), "empty object path");
    // The index is the place the Record call below is about to fill, so nothing may be recorded in
    // between. With 5 values on the tape, 5 is stored, the empty RefValue lands there, and
    // HierarchyParser::Finish later replaces it with the object's index.
    collected_.refs->push_back(
        {collected_.tape->values.size(), path, Child(at, "ref"), slot.TargetMatcher(), slot.TargetType()});
  }
  // The reference is wired when a copy is built; the prototype's own stays empty.
  slot.Clear();
  Record(FieldTape::RefValue{});
}

void JsonFieldReader::VisitAsset(const char* name, AssetSlot& slot) {
  std::string at;
  if (const json* node = Lookup(name, at)) {
    const std::string path = ReferencedFile(*node, "asset", at);
    std::shared_ptr<DataAsset> asset;
    if (!path.empty()) {
      try {
        // The asset is loaded while this field is being read, so an error in that file surfaces
        // here. It is passed on with this file and field attached, which shows where the faulty
        // file was asked for.
        asset = library_.LoadAsset(path);
      } catch (const AssetError& error) {
        throw error.ReferencedFrom(file_, at);
      }
    }
    if (!slot.Assign(asset)) {
      // Names the expected type as the registry knows it, and falls back on the slot's own name
      // for a type that is not registered.
      const AssetType* wanted = library_.Registry().FindAssetType(slot.Type());
      Fail(at, path + " holds a " + std::string(library_.Registry().NameOf(*asset)) + "; this field takes a " +
                   (wanted ? wanted->name : std::string(slot.AssetType())));
    }
  }
  // Takes what the slot holds now, which is the loaded asset or, if the field was missing, the one
  // it had before.
  Record(slot.Current());
}

void JsonFieldReader::VisitTemplate(const char* name, TemplateRef& value) {
  std::string at;
  if (const json* node = Lookup(name, at)) {
    const std::string path = ReferencedFile(*node, "template", at);
    if (path.empty()) {
      // The template and its path are changed as a pair here and below, since both go onto the
      // tape and would otherwise disagree.
      value.Reset(nullptr);
      value.SetPath({});
    } else {
      try {
        value.Reset(library_.LoadTemplate(path));
      } catch (const AssetError& error) {
        throw error.ReferencedFrom(file_, at);
      }
      value.SetPath(path);
    }
  }
  Record(FieldTape::TemplateValue{value.Shared(), value.Path()});
}

// Turns an event's bindings into a run of listeners on the tape and records where the run starts
// and how long it is. With 3 listeners present and 2 bindings read, the value is first 3, count 2.
// Component and method are checked now; the target object waits for HierarchyParser::Finish, as it
// may not have been read yet.
void JsonFieldReader::VisitEvent(const char* name, EventSlot& event) {
  std::string at;
  const json* node = Lookup(name, at);
  FieldTape::EventValue range;
  if (collected_.tape) range.first = static_cast<uint32_t>(collected_.tape->listeners.size());
  std::vector<EventBinding>& bindings = event.Event().Bindings();
  // Unlike other fields, an event drops its existing bindings even if the file does not mention
  // it.
  bindings.clear();
  if (node && !node->is_null()) {
    if (!collected_.tape) Fail(at, "data assets cannot bind events");
    if (!node->is_array()) Fail(at, Expected("an array of bindings", *node));
    for (size_t i = 0; i < node->size(); ++i) {
      const json& entry = (*node)[i];
      const std::string entryAt = Child(at, std::to_string(i));
      if (!entry.is_object()) Fail(entryAt, Expected("a binding {target, component, method}", entry));
      EventBinding binding;
      for (auto item = entry.begin(); item != entry.end(); ++item) {
        const std::string itemAt = Child(entryAt, item.key());
        if (item.key() == "target") {
          binding.target = ReadString(*item, file_, itemAt);
        } else if (item.key() == "component") {
          binding.component = ReadString(*item, file_, itemAt);
        } else if (item.key() == "method") {
          binding.method = ReadString(*item, file_, itemAt);
        } else {
          Fail(itemAt, "unknown binding field '" + item.key() + "'");
        }
      }
      if (binding.target.empty()) Fail(entryAt, "binding has no target");
      const TypeRegistry& registry = library_.Registry();
      const ComponentType* type = registry.FindComponentType(binding.component);
      if (!type) Fail(Child(entryAt, "component"), "unknown component type '" + binding.component + "'");
      const BindableMethod* method = registry.FindMethod(binding.component, binding.method);
      if (!method) {
        Fail(Child(entryAt, "method"), binding.component + " has no bindable operation '" + binding.method + "'");
      }
      // A method without an argument fits every event, because the event's value can be ignored.
      // One that takes an argument needs exactly the kind the event passes.
      if (method->argument != ArgKind::None && method->argument != event.Argument()) {
        Fail(Child(entryAt, "method"), binding.component + "." + binding.method + " takes " +
                                           ArgKindName(method->argument) + " but the event passes " +
                                           ArgKindName(event.Argument()));
      }
      // Must come before the listener is pushed: the current size is the index the new listener
      // will get, and Finish uses it to find the entry.
      collected_.bindings->push_back({collected_.tape->listeners.size(), entryAt});
      // The object index stays -1 until the target is resolved. The binding is copied here because
      // the next line moves it into the event's own list.
      collected_.tape->listeners.push_back({binding, -1, type, method});
      bindings.push_back(std::move(binding));
      ++range.count;
    }
  }
  Record(range);
}

void JsonFieldReader::VisitRecord(const char* name, Reflected& record) {
  std::string at;
  const json* node = Lookup(name, at);
  // Lookup leaves the location empty for a missing record, so it is built here for errors raised
  // further in.
  if (!node) at = Child(frames_.back().location, name);
  PushObject(node, at);
  // The record's fields go onto the tape in line with those around it, with no marker of their
  // own, so a record adds just the values it contains.
  record.Fields(*this);
  PopObject();
}

// Reads a list by visiting its elements one by one. A list in the file sets the size; a missing
// one keeps its default elements, which are visited with null nodes so that they are recorded too.
void JsonFieldReader::VisitList(const char* name, ListSlot& list) {
  std::string at;
  const json* node = Lookup(name, at);
  if (!node) at = Child(frames_.back().location, name);
  if (node && !node->is_array()) Fail(at, Expected("an array", *node));
  if (node) list.Resize(node->size());
  const size_t size = list.Size();
  // The size goes first so that playback knows how many elements follow: [4, 7] is recorded as
  // size 2, then 4, then 7.
  Record(FieldTape::ListValue{static_cast<uint32_t>(size)});
  // Element frames are pushed directly below and bypass the check in PushObject, so the depth
  // limit is repeated here. It applies to an empty list as well.
  if (frames_.size() >= kMaxDepth) Fail(at, "lists nested more than " + std::to_string(kMaxDepth) + " deep");
  for (size_t i = 0; i < size; ++i) {
    const std::string elementAt = Child(at, std::to_string(i));
    frames_.push_back({node ? &(*node)[i] : nullptr, elementAt, node != nullptr, {}});
    list.VisitElement(*this, i);
    // Popped without PopObject: an element frame gathers no names, and PopObject would report the
    // keys of an object element as unknown. A record element has those checked in the frame
    // VisitRecord adds.
    frames_.pop_back();
  }
}

}  // namespace platform
