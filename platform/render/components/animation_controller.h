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

  std::vector<Parameter> parameters;

 private:
  Parameter* FindTyped(std::string_view name, ParameterType type);
};

}  // namespace platform
