/*
 * Lets code without a component run routines by passing them to a host component in the active
 * scene. Starting and stopping both go through Build, which returns the registered host or finds
 * or creates a replacement. The registration lives in the current engine context, so switching
 * contexts switches hosts.
 */
#include "framework/foundation/static_routine_host.h"

#include <string>

#include "framework/foundation/framework_context.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace framework {

platform::Ref<StaticRoutineHost>& StaticRoutineHost::Slot() {
  return FrameworkContext::Current().Slot<StaticRoutineHost>();
}

StaticRoutineHost* StaticRoutineHost::Registered() {
  return FrameworkContext::Current().Peek<StaticRoutineHost>().Get();
}

// Tries the registered host, then one already in the active scene, then a new object. With no
// active scene it logs an error and returns null, so callers must check the result.
StaticRoutineHost* StaticRoutineHost::Build() {
  platform::Ref<StaticRoutineHost>& registered = Slot();
  // A slot can outlive its host, so a destroyed one must fail this test and be replaced.
  if (registered.IsPresent()) return registered.Get();
  platform::Scene* scene = platform::Scene::Active();
  if (!scene) {
    platform::Log::Error("Build did not generate a replacement instance. Method Failed!");
    return nullptr;
  }
  // Adopt a host placed in the scene by hand.
  registered = platform::Ref<StaticRoutineHost>(scene->FindFirst<StaticRoutineHost>());
  if (!registered.IsPresent()) {
    platform::SceneObject& object = scene->CreateObject("StaticRoutineHost");
    object.AddComponent<StaticRoutineHost>();
    registered = platform::Ref<StaticRoutineHost>(object.GetComponent<StaticRoutineHost>());
    if (!registered.IsPresent()) {
      platform::Log::Error("Build did not generate a replacement instance. Method Failed!");
      return nullptr;
    }
  }
  return registered.Get();
}

platform::RoutineHandle StaticRoutineHost::Start(platform::Routine routine) {
  StaticRoutineHost* host = Build();
  if (!host) return {};
  return host->StartRoutine(std::move(routine));
}

// Like Start, this can create a host when none is present.
void StaticRoutineHost::Stop(platform::RoutineHandle handle) {
  StaticRoutineHost* host = Build();
  if (!host) return;
  host->StopRoutine(handle);
}

// Build runs first, so without a scene only its error is logged and the name is not reported.
platform::RoutineHandle StaticRoutineHost::Start(std::string_view methodName) {
  if (!Build()) return {};
  platform::Log::Error("StaticRoutineHost has no routine named '" + std::string(methodName) + "'");
  return {};
}

platform::RoutineHandle StaticRoutineHost::Start(std::string_view methodName, float /*value*/) {
  return Start(methodName);
}

void StaticRoutineHost::OnDestroy() {
  const platform::Ref<StaticRoutineHost> registered = FrameworkContext::Current().Peek<StaticRoutineHost>();
  if (StaticRoutineHost* host = registered.Live()) host->StopAllRoutines();
}

}  // namespace framework
