#pragma once

#include <string_view>

#include "platform/loop/routine.h"
#include "platform/scene/component.h"

namespace framework {

// Runs routines for code that has no component of its own. One host per scene, built on first
// use on an object of its own; it ends with its scene.
class StaticRoutineHost : public platform::Component {
 public:
  static constexpr const char* kTypeName = "StaticRoutineHost";
  const char* TypeName() const override { return kTypeName; }

  static platform::RoutineHandle Start(platform::Routine routine);
  static void Stop(platform::RoutineHandle handle);
  // The host defines no named routines, so these find nothing to start.
  static platform::RoutineHandle Start(std::string_view methodName);
  static platform::RoutineHandle Start(std::string_view methodName, float value);

  // The registered host (possibly destroyed), for tests.
  static StaticRoutineHost* Registered();

  void OnDestroy() override;

 private:
  static StaticRoutineHost* Build();
  // The registered host's slot in the current engine context.
  static platform::Ref<StaticRoutineHost>& Slot();
};

}  // namespace framework
