/*
 * Turns raw input into JSON members and back without naming a single field: RawInput::Fields calls
 * a visitor with each field's name and a reference to it. Writer, Comparer, Namer and Reader are
 * those visitors, and the overloads of Same, Put and Parse do the work for each field type. A
 * field of a new type therefore needs an overload of all three. Writing against a base record
 * leaves out unchanged fields, and reading changes only the named one.
 */
#include "app/replay/raw_input_json.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "app/replay/line_buffer.h"

namespace app {
namespace {

using platform::Key;
using platform::KeyFlags;
using platform::RawInput;
using platform::Vec2;

// Pointer values beyond this are edited or broken, never a screen position.
constexpr float kMaxCoordinate = 1.0e6f;

static_assert(std::is_standard_layout_v<RawInput>, "fields are paired by their offsets");
// A new raw input field is recorded only once RawInput::Fields lists it: list it there, then
// update the size here.
static_assert(sizeof(RawInput) == 52, "list the new RawInput field in RawInput::Fields");

// The same field in another RawInput: fields are visited on one object and paired by offset.
template <typename T>
const T& Twin(const RawInput& self, const T& field, const RawInput& other) {
  // A field 8 bytes into self is read 8 bytes into other. This works only if the reference points
  // into self itself; a field of a copy would give a meaningless offset.
  const auto offset = reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&self);
  return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&other) + offset);
}

bool Same(bool a, bool b) { return a == b; }
// Compares bits rather than values: == would call 0.0 and -0.0 the same and a NaN different from
// itself.
bool Same(const Vec2& a, const Vec2& b) { return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0; }
bool Same(const KeyFlags& a, const KeyFlags& b) { return a == b; }

void Put(LineBuffer& out, bool value) { out.AppendBool(value); }
void Put(LineBuffer& out, const Vec2& value) {
  out.Append('[');
  out.AppendFloat(value.x);
  out.Append(',');
  out.AppendFloat(value.y);
  out.Append(']');
}
// Lists the names of the held keys only, so no key held gives [].
void Put(LineBuffer& out, const KeyFlags& keys) {
  out.Append('[');
  bool first = true;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!keys[i]) continue;
    if (!first) out.Append(',');
    out.AppendQuoted(platform::KeyName(static_cast<Key>(i)));
    first = false;
  }
  out.Append(']');
}

// With no base every field is written; with one, only those that differ from it. self must be the
// very object that Fields is called on, since Twin measures offsets from it.
struct Writer {
  LineBuffer& out;
  const RawInput& self;
  const RawInput* base;
  template <typename T>
  void operator()(const char* name, T& field) {
    if (base && Same(field, Twin(self, field, *base))) return;
    out.AppendKey(name);
    Put(out, field);
  }
};

struct Comparer {
  const RawInput& self;
  const RawInput& other;
  bool equal = true;
  template <typename T>
  void operator()(const char*, T& field) {
    // Once a difference is found, equal stays false and the remaining fields are visited without
    // being compared.
    equal = equal && Same(field, Twin(self, field, other));
  }
};

struct Namer {
  const std::string& key;
  bool found = false;
  template <typename T>
  void operator()(const char* name, T&) {
    found = found || key == name;
  }
};

// Like the other overloads, stores into the target only after every check has passed, so a refused
// value leaves the field as it was.
bool Parse(const nlohmann::json& value, bool& into, std::string& error) {
  if (!value.is_boolean()) {
    error = "expected true or false";
    return false;
  }
  into = value.get<bool>();
  return true;
}

bool Parse(const nlohmann::json& value, Vec2& into, std::string& error) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    error = "expected [x, y]";
    return false;
  }
  const double x = value[0].get<double>();
  const double y = value[1].get<double>();
  // The range is tested on the doubles, before narrowing to float, and in negated form so that NaN
  // fails as well. Exactly 1e6 is accepted.
  if (!(std::fabs(x) <= kMaxCoordinate) || !(std::fabs(y) <= kMaxCoordinate)) {
    error = "a coordinate beyond +-1e6";
    return false;
  }
  into = Vec2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

bool Parse(const nlohmann::json& value, KeyFlags& into, std::string& error) {
  if (!value.is_array()) {
    error = "expected a list of key names";
    return false;
  }
  // Starts with no key held, so the list replaces the whole state instead of adding to it; a name
  // given twice has no further effect.
  KeyFlags keys{};
  for (const nlohmann::json& name : value) {
    // Key::Count stands for "no such key", so an entry that is not a string takes the same error
    // path as an unknown name.
    const Key key = name.is_string() ? platform::KeyFromName(name.get<std::string>()) : Key::Count;
    if (key == Key::Count) {
      error = "unknown key " + name.dump();
      return false;
    }
    keys[static_cast<size_t>(key)] = true;
  }
  into = keys;
  return true;
}

// ok stays true when no field has the given name, so an unknown key is not reported as an error
// here; IsField tells the two cases apart.
struct Reader {
  const std::string& key;
  const nlohmann::json& value;
  std::string& error;
  bool ok = true;
  template <typename T>
  void operator()(const char* name, T& field) {
    if (key == name) ok = Parse(value, field, error);
  }
};

}  // namespace

// Writes members without the enclosing braces, which are left to the caller. AppendKey supplies
// the commas, and a record equal to its base adds nothing at all.
void RawInputJson::Write(LineBuffer& out, const RawInput& value, const RawInput* base) {
  RawInput& self = const_cast<RawInput&>(value);  // Fields takes a mutable record; nothing is changed
  Writer writer{out, self, base};
  self.Fields(writer);
}

bool RawInputJson::Equal(const RawInput& a, const RawInput& b) {
  RawInput& self = const_cast<RawInput&>(a);
  Comparer comparer{self, b};
  self.Fields(comparer);
  return comparer.equal;
}

bool RawInputJson::IsField(const std::string& key) {
  // A default record serves only to have its field names visited; its values are not looked at.
  RawInput probe;
  Namer namer{key};
  probe.Fields(namer);
  return namer.found;
}

// Fields other than the named one keep their values, so applying the written differences to a copy
// of the base rebuilds the record.
bool RawInputJson::Read(const std::string& key, const nlohmann::json& value, RawInput& into, std::string& error) {
  Reader reader{key, value, error};
  into.Fields(reader);
  return reader.ok;
}

}  // namespace app
