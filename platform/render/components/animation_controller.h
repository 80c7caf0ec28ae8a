#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/scene/component.h"

namespace platform {

// Named float, bool and trigger parameters on a model. The scene view's model poser
// reads them to pose the model; game code only writes them. Parameters must be declared (in the file) before
// use; writing an undeclared one is logged once and ignored, as animation systems do.
class AnimationController : public Component {
 public:
  enum class ParameterType { Float = 0, Bool = 1, Trigger = 2 };

  struct Parameter : Reflected {
    std::string name;
    ParameterType type = ParameterType::Float;
    float floatValue = 0.0f;
    bool boolValue = false;
    int triggerCount = 0;   // times fired (runtime)
    float triggerAge = 0.0f;  // seconds since last fired (runtime), for the renderer's poses
    void Fields(FieldVisitor& visitor) override;
  };

  static constexpr const char* kTypeName = "AnimationController";

  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnFrame() override;

  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  int TriggerCount(std::string_view name) const;
  bool HasParameter(std::string_view name, ParameterType type) const;
  const Parameter* Find(std::string_view name) const;

  // Where a parameter sits in `parameters`, for callers that use it every frame: found by name on
  // first use and kept (-1: not found yet). Each use checks that the place still holds the name,
  // one comparison instead of a search, so a changed list is searched again, never misread.
  struct ParameterId {
    int index = -1;
  };
  // SetFloat / SetBool / GetBool through a kept place; `name` must be the one the id was kept for.
  // Inline, so that a constant name is compared without a call.
  void SetFloat(ParameterId& id, std::string_view name, float value) {
    if (Parameter* p = Typed(Named(id, name), name, ParameterType::Float)) p->floatValue = value;
  }
  void SetBool(ParameterId& id, std::string_view name, bool value) {
    if (Parameter* p = Typed(Named(id, name), name, ParameterType::Bool)) p->boolValue = value;
  }
  bool GetBool(ParameterId& id, std::string_view name) {
    const Parameter* p = Named(id, name);
    return p && p->boolValue;
  }

  std::vector<Parameter> parameters;

 private:
  Parameter* FindTyped(std::string_view name, ParameterType type);
  // The first parameter called `name`: the one at `id` when it still is, else searched again (and
  // `id` kept); nullptr when there is none.
  Parameter* Named(ParameterId& id, std::string_view name) {
    if (id.index >= 0 && static_cast<size_t>(id.index) < parameters.size()) {
      Parameter& kept = parameters[static_cast<size_t>(id.index)];
      if (std::string_view(kept.name) == name) return &kept;
    }
    return Search(id, name);
  }
  Parameter* Search(ParameterId& id, std::string_view name);
  // FindTyped's answer for `found`, the first parameter called `name` (logged when unfit).
  Parameter* Typed(Parameter* found, std::string_view name, ParameterType type) {
    if (found && found->type == type) return found;
    LogUnfit(name);
    return nullptr;
  }
  void LogUnfit(std::string_view name) const;
};

}  // namespace platform
