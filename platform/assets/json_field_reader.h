#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/asset_error.h"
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
// known. Without lists to collect them in (data assets) references to scene objects and events
// are refused.
class JsonFieldReader final : public FieldVisitor {
 public:
  struct PendingRef {
    size_t tapeIndex = 0;
    std::string path;      // object path as written
    std::string location;  // JSON pointer of the field
    RefSlot::Matcher matcher = nullptr;
    std::type_index type = typeid(void);
    uint32_t scope = 0;  // the caller's label for where the path was written (see Layer)
  };
  struct PendingBinding {
    size_t listener = 0;   // index into the tape's listeners
    std::string location;  // JSON pointer of the binding
    uint32_t scope = 0;
  };
  // Field values from one file: the object at `location` in `file`. References written there
  // are collected with `scope`, so the caller can resolve them against that file's objects.
  struct Layer {
    const nlohmann::json* fields = nullptr;
    std::string location;
    const std::string* file = nullptr;
    uint32_t scope = 0;
  };
  struct Collected {
    FieldTape* tape = nullptr;
    std::vector<PendingRef>* refs = nullptr;
    std::vector<PendingBinding>* bindings = nullptr;
  };

  // Without a tape or lists: nothing is recorded, references and events are refused.
  JsonFieldReader(AssetLibrary& library, const std::string& file);
  JsonFieldReader(AssetLibrary& library, const std::string& file, Collected collected);

  // Reads `target`'s fields from `fields` (a JSON object, or nullptr for all defaults) found at
  // `location` in the file.
  void Read(Reflected& target, const nlohmann::json* fields, const std::string& location);
  void Read(Component& target, const nlohmann::json* fields, const std::string& location);
  // Reads `target`'s fields from `over` where it gives them and from `base` elsewhere (a
  // template's component and an instance's override of it). Records merge field by field; a
  // list or any other value given in `over` replaces the base's whole. Unknown keys in either
  // layer are refused at their own file and pointer.
  void Read(Component& target, const Layer& base, const Layer& over);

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
  // Reads as ReadFloats does when `node` is an array it takes; false, saying nothing, otherwise.
  static bool TryFloats(const nlohmann::json& node, float* out, size_t count, size_t optionalTail);
  // An array of exactly `count` numbers (or `count - 1` when the last may be left out, for alpha).
  static void ReadFloats(const nlohmann::json& node, float* out, size_t count, size_t optionalTail,
                         const std::string& file, const std::string& location);
  // Appends "/key" to a JSON pointer, escaping as the pointer syntax requires.
  static std::string Child(const std::string& location, std::string_view key);

 private:
  // Where the visitor stands: an object whose keys are fields (from up to two layers, `over`
  // winning), a single element of a list, or nothing (defaults are recorded as they are).
  struct Frame {
    Layer base;
    Layer over;
    bool element = false;
    std::vector<std::string> used;
  };
  // A value found for a field: the node, where it stands, and the file and scope it came from.
  // Its pointer is spelled out only when asked for (messages, nested values), since most values
  // are read without one.
  struct Found {
    const nlohmann::json* node = nullptr;
    const std::string* parent = nullptr;  // the pointer of the object holding the value ...
    const char* key = nullptr;            // ... and its key there; nullptr: the value is at `parent`
    const std::string* file = nullptr;
    uint32_t scope = 0;
    explicit operator bool() const { return node != nullptr; }
    // Ask before anything changes the frame `parent` lies in.
    const std::string& Location() const;
    mutable std::string spelled;  // the pointer, once asked for
    mutable bool isSpelled = false;
  };

  template <typename T>
  void ReadFields(T& target, const nlohmann::json* fields, const std::string& location) {
    PushObject({fields, location, &file_, 0}, {});
    target.Fields(*this);
    PopObject();
  }
  // The value given for field `name` in the current frame; empty when there is none.
  Found Lookup(const char* name);
  // Both layers' values for record field `name`, each an empty layer where that one gives none.
  void LookupRecord(const char* name, Layer& base, Layer& over);
  void PushObject(Layer base, Layer over);
  void PopObject();
  void CheckKnown(const Layer& layer, const std::vector<std::string>& used) const;
  void Record(FieldTape::Value value);
  // Path of a referenced file from {"<key>": "path"} or null; empty for null.
  std::string ReferencedFile(const Found& found, const char* key) const;
  // Loads a referenced file; its errors note where it was named.
  template <typename Load>
  auto LoadReferenced(const Found& found, Load load) const -> decltype(load()) {
    try {
      return load();
    } catch (const AssetError& error) {
      throw error.ReferencedFrom(*found.file, found.Location());
    }
  }

  AssetLibrary& library_;
  const std::string& file_;
  Collected collected_;
  std::vector<Frame> frames_;
};

}  // namespace platform
