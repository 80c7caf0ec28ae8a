/*
 * Turns the fields a reflected object shows its visitor into ordered JSON. The top of the frame
 * stack says where the next value goes: under a key of an object, or straight into a list element.
 * Records and lists push a frame for their own node, let the nested fields write through it, and
 * pop it before the next sibling is visited.
 */
#include "platform/assets/json_field_writer.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/core/animation_curve.h"
#include "platform/core/number_text.h"

namespace platform {

using json = nlohmann::ordered_json;

// Widening 0.1f directly would give 0.10000000149011612, so the float goes through its shortest
// text and is parsed again as a double. The spare byte in the buffer is for the terminator.
double JsonFieldWriter::Number(float value) {
  if (value == 0.0f) return 0.0;  // no "-0" in files
  char text[NumberText::kMaxLength + 1];
  text[NumberText::Shortest(value, text)] = '\0';
  return std::strtod(text, nullptr);
}

json JsonFieldWriter::Numbers(const float* values, size_t count) {
  json array = json::array();
  for (size_t i = 0; i < count; ++i) array.push_back(Number(values[i]));
  return array;
}

// An element frame ignores the name. Otherwise operator[] adds a missing key, and as ordered_json
// keeps members in a vector, the returned reference holds only until another key is added to the
// same object.
json& JsonFieldWriter::Slot(const char* name) {
  Frame& frame = frames_.back();
  return frame.element ? *frame.node : (*frame.node)[name];
}

void JsonFieldWriter::Put(const char* name, json value) { Slot(name) = std::move(value); }

void JsonFieldWriter::Visit(const char* name, Vec2& value) { Put(name, Numbers(&value.x, 2)); }
void JsonFieldWriter::Visit(const char* name, Vec3& value) { Put(name, Numbers(&value.x, 3)); }
void JsonFieldWriter::Visit(const char* name, Vec4& value) { Put(name, Numbers(&value.x, 4)); }

void JsonFieldWriter::Visit(const char* name, Quat& value) {
  const Vec3 degrees = math::ToEulerDegrees(value);
  Put(name, Numbers(&degrees.x, 3));
}

void JsonFieldWriter::Visit(const char* name, Color& value) {
  const float rgba[4] = {value.r, value.g, value.b, value.a};
  Put(name, Numbers(rgba, 4));
}

void JsonFieldWriter::Visit(const char* name, AnimationCurve& value) {
  json keys = json::array();
  for (const AnimationCurve::Key& key : value.Keys()) {
    keys.push_back({{"time", Number(key.time)},
                    {"value", Number(key.value)},
                    {"inTangent", Number(key.inTangent)},
                    {"outTangent", Number(key.outTangent)},
                    {"mode", key.mode == AnimationCurve::KeyMode::Linear ? "Linear" : "Hermite"}});
  }
  Put(name, std::move(keys));
}

// The first entry with a matching value wins; a value without a name is written as a plain number.
void JsonFieldWriter::VisitEnum(const char* name, int& value, const EnumInfo& info) {
  for (size_t i = 0; i < info.count; ++i) {
    if (info.entries[i].value == value) {
      Put(name, info.entries[i].name);
      return;
    }
  }
  Put(name, value);
}

void JsonFieldWriter::VisitRef(const char* name, RefSlot& slot) {
  SceneObject* target = slot.Target();
  if (!target) {
    Put(name, nullptr);
    return;
  }
  // Checked after null, so a data asset can still write an empty reference.
  if (!pathOf_) throw std::runtime_error(std::string("field '") + name + "': data assets cannot refer to scene objects");
  Put(name, json{{"ref", pathOf_(*target)}});
}

void JsonFieldWriter::VisitAsset(const char* name, AssetSlot& slot) {
  std::shared_ptr<DataAsset> asset = slot.Current();
  if (!asset) {
    Put(name, nullptr);
    return;
  }
  if (asset->SourcePath().empty()) {
    throw std::runtime_error(std::string("field '") + name + "': the data asset was made in code and has no file");
  }
  Put(name, json{{"asset", asset->SourcePath()}});
}

void JsonFieldWriter::VisitTemplate(const char* name, TemplateRef& value) {
  if (!value) {
    Put(name, nullptr);
    return;
  }
  if (value.Path().empty()) {
    throw std::runtime_error(std::string("field '") + name + "': the template was made in code and has no file");
  }
  Put(name, json{{"template", value.Path()}});
}

void JsonFieldWriter::VisitEvent(const char* name, EventSlot& event) {
  json bindings = json::array();
  for (const EventBinding& binding : event.Event().Bindings()) {
    bindings.push_back({{"target", binding.target}, {"component", binding.component}, {"method", binding.method}});
  }
  Put(name, std::move(bindings));
}

void JsonFieldWriter::VisitRecord(const char* name, Reflected& record) {
  json& slot = Slot(name);
  // Set before any field is visited, so a record without fields becomes {} rather than null.
  slot = json::object();
  frames_.push_back({&slot, false});
  record.Fields(*this);
  frames_.pop_back();
}

void JsonFieldWriter::VisitList(const char* name, ListSlot& list) {
  json& slot = Slot(name);
  slot = json::array();
  // All elements are added before any is filled, because push_back can move the array's storage
  // and leave a frame's node pointer dangling. Three elements start as [null, null, null].
  for (size_t i = 0; i < list.Size(); ++i) slot.push_back(nullptr);
  for (size_t i = 0; i < list.Size(); ++i) {
    frames_.push_back({&slot[i], true});
    list.VisitElement(*this, i);
    frames_.pop_back();
  }
}

}  // namespace platform
