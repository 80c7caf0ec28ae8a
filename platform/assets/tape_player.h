#pragma once

#include <vector>

#include "platform/assets/field_tape.h"
#include "platform/assets/field_visitor.h"

namespace platform {

// Copies recorded field values onto a fresh component, in the order its Fields() visits them.
// References become objects of the copy under construction; event bindings get live listeners.
class TapePlayer final : public FieldVisitor {
 public:
  TapePlayer(const FieldTape& tape, size_t first, const std::vector<SceneObject*>& objects)
      : tape_(tape), next_(first), objects_(objects) {}

  size_t Next() const { return next_; }

  void Visit(const char* name, bool& value) override { value = Take<bool>(name); }
  void Visit(const char* name, int32_t& value) override { value = Take<int32_t>(name); }
  void Visit(const char* name, float& value) override { value = Take<float>(name); }
  void Visit(const char* name, std::string& value) override { value = Take<std::string>(name); }
  void Visit(const char* name, Vec2& value) override { value = Take<Vec2>(name); }
  void Visit(const char* name, Vec3& value) override { value = Take<Vec3>(name); }
  void Visit(const char* name, Vec4& value) override { value = Take<Vec4>(name); }
  void Visit(const char* name, Quat& value) override { value = Take<Quat>(name); }
  void Visit(const char* name, Color& value) override { value = Take<Color>(name); }
  void Visit(const char* name, AnimationCurve& value) override { value = Take<AnimationCurve>(name); }
  void VisitEnum(const char* name, int& value, const EnumInfo& info) override;
  void VisitRef(const char* name, RefSlot& slot) override;
  void VisitAsset(const char* name, AssetSlot& slot) override;
  void VisitTemplate(const char* name, TemplateRef& value) override;
  void VisitEvent(const char* name, EventSlot& event) override;
  void VisitRecord(const char* /*name*/, Reflected& record) override { record.Fields(*this); }
  void VisitList(const char* name, ListSlot& list) override;

 private:
  template <typename T>
  const T& Take(const char* name) {
    const T* value = next_ < tape_.values.size() ? std::get_if<T>(&tape_.values[next_]) : nullptr;
    if (!value) Mismatch(name);
    ++next_;
    return *value;
  }
  // Fields() visited differently from when the tape was recorded: a bug in that Fields().
  [[noreturn]] void Mismatch(const char* name) const;

  const FieldTape& tape_;
  size_t next_;
  const std::vector<SceneObject*>& objects_;
};

}  // namespace platform
