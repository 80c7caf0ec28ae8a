#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/core/animation_curve.h"
#include "platform/scene/event.h"

namespace platform {

struct BindableMethod;
struct ComponentType;

// The field values of a file's components, in the order their Fields() visit them, parsed once so
// that building a copy assigns values instead of reading JSON again.
struct FieldTape {
  struct RefValue {
    int32_t object = -1;  // index into the prototype's objects; -1 for none
  };
  struct EnumValue {
    int value = 0;
  };
  struct ListValue {
    uint32_t size = 0;  // the elements follow
  };
  struct EventValue {
    uint32_t first = 0;  // range in `listeners`
    uint32_t count = 0;
  };
  struct TemplateValue {
    std::shared_ptr<const SceneTemplate> source;
    std::shared_ptr<const std::string> path;  // shared with every copy built from the tape
  };
  using Value = std::variant<bool, int32_t, float, std::string, Vec2, Vec3, Vec4, Quat, Color, AnimationCurve,
                             EnumValue, RefValue, std::shared_ptr<DataAsset>, TemplateValue, EventValue, ListValue>;

  // An event binding resolved against the prototype: call `method` on the `type` component of
  // object `object`.
  struct Listener {
    EventBinding binding;
    int32_t object = -1;
    const ComponentType* type = nullptr;
    const BindableMethod* method = nullptr;
  };

  std::vector<Value> values;
  std::vector<Listener> listeners;
};

}  // namespace platform
