/*
 * Stores named parameters in a list and looks them up by a linear search on the name. Writes pass
 * through a type check that logs and drops a mismatch, while reads skip that check and fall back
 * to zero or false. Firing a trigger raises a count and restarts an age, which the frame update
 * then advances. The field visitor for PostProcessVolume is defined here as well.
 */
#include "platform/render/components/animation_controller.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/components/post_process_volume.h"

namespace platform {

template <>
struct EnumTraits<AnimationController::ParameterType> {
  // The numbers must match the ParameterType values, and the 3 must match the number of entries.
  // The array is static because the returned info is built from it and outlives this call.
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Float", 0}, {"Bool", 1}, {"Trigger", 2}};
    return {entries, 3};
  }
};

// triggerCount and triggerAge are left out because they are runtime state, so visiting the fields
// neither reads nor changes them.
void AnimationController::Parameter::Fields(FieldVisitor& visitor) {
  Field(visitor, "name", name);
  Field(visitor, "type", type);
  Field(visitor, "floatValue", floatValue);
  Field(visitor, "boolValue", boolValue);
}

void AnimationController::Fields(FieldVisitor& visitor) { Field(visitor, "parameters", parameters); }

void AnimationController::OnFrame() {
  const float dt = Time::DeltaTime();
  for (Parameter& parameter : parameters) {
    // A trigger that has never fired keeps age 0, so the count, not the age, tells it from one
    // fired just now. After firing, two frames of 0.02 s bring the age to 0.04.
    if (parameter.type == ParameterType::Trigger && parameter.triggerCount > 0) {
      parameter.triggerAge += dt;
    }
  }
}

AnimationController::Parameter* AnimationController::FindTyped(std::string_view name,
                                                               ParameterType type) {
  // The const_cast only undoes the const that Find adds; this method and the list are both
  // non-const. Only the first parameter with the name is considered: with a Float "run" ahead of a
  // Bool "run", asking for the Bool logs and gives nullptr.
  return Typed(const_cast<Parameter*>(Find(name)), name, type);
}

void AnimationController::LogUnfit(std::string_view name) const {
  Log::Error("animation parameter '" + std::string(name) + "' of the asked type does not exist on '" + Name() + "'");
}

// The pointer leads into the vector, so it must not be kept across a change to the list.
const AnimationController::Parameter* AnimationController::Find(std::string_view name) const {
  for (const Parameter& parameter : parameters) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

// Asks the same question as FindTyped but logs nothing, so it suits checking before a write.
bool AnimationController::HasParameter(std::string_view name, ParameterType type) const {
  const Parameter* parameter = Find(name);
  return parameter && parameter->type == type;
}

void AnimationController::SetFloat(std::string_view name, float value) {
  if (Parameter* p = FindTyped(name, ParameterType::Float)) p->floatValue = value;
}
void AnimationController::SetBool(std::string_view name, bool value) {
  if (Parameter* p = FindTyped(name, ParameterType::Bool)) p->boolValue = value;
}
void AnimationController::SetTrigger(std::string_view name) {
  if (Parameter* p = FindTyped(name, ParameterType::Trigger)) {
    // Counting instead of setting a flag lets a reader spot a new firing by comparing with the
    // count it last saw; two firings in one frame add 2.
    ++p->triggerCount;
    p->triggerAge = 0.0f;
  }
}
AnimationController::Parameter* AnimationController::Search(ParameterId& id, std::string_view name) {
  Parameter* found = const_cast<Parameter*>(Find(name));
  // The vector is contiguous, so the pointer difference is the index: the third parameter gives 2.
  // A miss stores -1, which makes Named search again next time, so a parameter added later is
  // still found.
  id.index = found ? static_cast<int>(found - parameters.data()) : -1;
  return found;
}

float AnimationController::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name);
  // The type is not checked: a Bool parameter yields its own floatValue, not its boolValue as a
  // number.
  return p ? p->floatValue : 0.0f;
}
bool AnimationController::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->boolValue;
}
int AnimationController::TriggerCount(std::string_view name) const {
  const Parameter* p = Find(name);
  // 0 means either never fired or no such parameter.
  return p ? p->triggerCount : 0;
}

void PostProcessVolume::Fields(FieldVisitor& visitor) {
  Field(visitor, "hasColorSaturation", hasColorSaturation);
  Field(visitor, "saturation", saturation);
}

}  // namespace platform
