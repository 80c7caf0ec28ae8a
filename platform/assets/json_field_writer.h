#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/scene/component.h"

namespace platform {

// Writes one reflected thing's fields as a JSON object, in the format JsonFieldReader reads.
// Throws std::runtime_error for what a file cannot express (an asset or template made in code,
// a reference that has no path).
class JsonFieldWriter final : public FieldVisitor {
 public:
  // The path under which a referenced object is written; throws when it has none.
  using PathOf = std::function<std::string(const SceneObject&)>;

  // Without `pathOf` (data assets) references to scene objects cannot be written.
  explicit JsonFieldWriter(PathOf pathOf = nullptr) : pathOf_(std::move(pathOf)) {}

  nlohmann::ordered_json Write(Reflected& target) { return WriteFields(target); }
  nlohmann::ordered_json Write(Component& target) { return WriteFields(target); }

  void Visit(const char* name, bool& value) override { Put(name, value); }
  void Visit(const char* name, int32_t& value) override { Put(name, value); }
  void Visit(const char* name, float& value) override { Put(name, Number(value)); }
  void Visit(const char* name, std::string& value) override { Put(name, value); }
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

  // The shortest decimal that reads back as the same float (0.1f is written 0.1).
  static double Number(float value);
  static nlohmann::ordered_json Numbers(const float* values, size_t count);

 private:
  struct Frame {
    nlohmann::ordered_json* node;
    bool element;  // write into `node` itself rather than under a key
  };
  template <typename T>
  nlohmann::ordered_json WriteFields(T& target) {
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    frames_.push_back({&result, false});
    target.Fields(*this);
    frames_.pop_back();
    return result;
  }
  void Put(const char* name, nlohmann::ordered_json value);
  nlohmann::ordered_json& Slot(const char* name);

  PathOf pathOf_;
  std::vector<Frame> frames_;
};

}  // namespace platform
