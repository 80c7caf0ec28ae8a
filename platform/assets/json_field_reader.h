#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/field_tape.h"
#include "platform/assets/field_visitor.h"
#include "platform/scene/component.h"

namespace platform {

class AssetLibrary;

// Reads one reflected thing's fields from a JSON object ("fields" of a component, or of a data
// asset). Fields the file leaves out keep their construction defaults. Keys that name no field,
// values of the wrong type and unknown names are rejected with an AssetError naming the file,
// the JSON pointer and the reason.
//
// With a tape, every field value (given or default) is also recorded in visiting order, and
// references and event bindings are collected for the caller to resolve once the whole file is
// known. Without one (data assets) references to scene objects and events are refused.
class JsonFieldReader final : public FieldVisitor {
 public:
  struct PendingRef {
    size_t tapeIndex = 0;
    std::string path;      // object path as written
    std::string location;  // JSON pointer of the field
    RefSlot::Matcher matcher = nullptr;
    std::type_index type = typeid(void);
  };
  struct PendingBinding {
    size_t listener = 0;   // index into the tape's listeners
    std::string location;  // JSON pointer of the binding
  };
  struct Collected {
    FieldTape* tape = nullptr;
    std::vector<PendingRef>* refs = nullptr;
    std::vector<PendingBinding>* bindings = nullptr;
  };

  // Without a tape: for data assets.
  JsonFieldReader(AssetLibrary& library, const std::string& file);
  JsonFieldReader(AssetLibrary& library, const std::string& file, Collected collected);

  // Reads `target`'s fields from `fields` (a JSON object, or nullptr for all defaults) found at
  // `location` in the file.
  void Read(Reflected& target, const nlohmann::json* fields, const std::string& location);
  void Read(Component& target, const nlohmann::json* fields, const std::string& location);

  void Visit(const char* name, bool& value) override;
  void Visit(const char* name, int32_t& value) override;
  void Visit(const char* name, float& value) override;
  void Visit(const char* name, std::string& value) override;
  void Visit(const char* name, Vec2& value) override;
  void Visit(const char* name, Vec3& value) override;
  void Visit(const char* name, Vec4& value) override;
  void Visit(const char* name, Quat& value) override;
  void Visit(const char* name, Color& value) override;
  void Visit(const char* name, AnimationCurve& value) override;
  void VisitEnum(const char* name, int& value, const EnumInfo& info) override;
  void VisitRef(const char* name, RefSlot& slot) override;
  void VisitAsset(const char* name, AssetSlot& slot) override;
  void VisitTemplate(const char* name, TemplateRef& value) override;
  void VisitEvent(const char* name, EventSlot& event) override;
  void VisitRecord(const char* name, Reflected& record) override;
  void VisitList(const char* name, ListSlot& list) override;
  void VisitBounded(const char* name, int32_t& value, int32_t least, int32_t most) override;
  void VisitBounded(const char* name, float& value, float least, float most) override;

  // Value readers shared with the scene parser. Each throws an AssetError on a wrong value.
  static float ReadFloat(const nlohmann::json& node, const std::string& file, const std::string& location);
  static int32_t ReadInt(const nlohmann::json& node, const std::string& file, const std::string& location);
  static bool ReadBool(const nlohmann::json& node, const std::string& file, const std::string& location);
  static std::string ReadString(const nlohmann::json& node, const std::string& file, const std::string& location);
  // An array of exactly `count` numbers (or `count - 1` when the last may be left out, for alpha).
  static void ReadFloats(const nlohmann::json& node, float* out, size_t count, size_t optionalTail,
                         const std::string& file, const std::string& location);
  // Appends "/key" to a JSON pointer, escaping as the pointer syntax requires.
  static std::string Child(const std::string& location, std::string_view key);

 private:
  // Where the visitor stands: an object whose keys are fields, a single element of a list, or
  // nothing (defaults are recorded as they are).
  struct Frame {
    const nlohmann::json* node = nullptr;
    std::string location;
    bool element = false;
    std::vector<std::string> used;
  };

  template <typename T>
  void ReadFields(T& target, const nlohmann::json* fields, const std::string& location) {
    PushObject(fields, location);
    target.Fields(*this);
    PopObject();
  }
  // The value given for field `name` in the current frame, or nullptr when there is none.
  const nlohmann::json* Lookup(const char* name, std::string& location);
  void PushObject(const nlohmann::json* node, std::string location);
  void PopObject();
  void Record(FieldTape::Value value);
  [[noreturn]] void Fail(const std::string& location, const std::string& reason) const;
  // Path of a referenced file from {"<key>": "path"} or null; empty for null.
  std::string ReferencedFile(const nlohmann::json& node, const char* key, const std::string& location) const;

  AssetLibrary& library_;
  const std::string& file_;
  Collected collected_;
  std::vector<Frame> frames_;
};

}  // namespace platform
