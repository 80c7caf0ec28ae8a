/*
 * Lets code without a component start and stop routines by finding or making one component to run
 * them. Start and Stop go through Build, which reuses the registered host while it is present,
 * else adopts one from the active scene, else creates one on a new object. With no active scene
 * Build logs an error and returns null, so Start gives back an empty handle and Stop does nothing.
 */
#include "framework/foundation/static_routine_host.h"

#include <string>

#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace framework {

StaticRoutineHost* StaticRoutineHost::Build() {
  if (m_instance.IsPresent()) return m_instance.Get();
  platform::Scene* scene = platform::Scene::Active();
  if (!scene) {
    platform::Log::Error("Build did not generate a replacement instance. Method Failed!");
    return nullptr;
  }
  // Adopt a host placed in the scene by hand.
  m_instance = platform::Ref<StaticRoutineHost>(scene->FindFirst<StaticRoutineHost>());
  if (!m_instance.IsPresent()) {
    platform::SceneObject& object = scene->CreateObject("StaticRoutineHost");
    object.AddComponent<StaticRoutineHost>();
    // Registers what the object really holds after AddComponent, so a host that is not there is
    // reported below instead of returned.
    m_instance = platform::Ref<StaticRoutineHost>(object.GetComponent<StaticRoutineHost>());
    if (!m_instance.IsPresent()) {
      platform::Log::Error("Build did not generate a replacement instance. Method Failed!");
      return nullptr;
    }
  }
  return m_instance.Get();
}

platform::RoutineHandle StaticRoutineHost::Start(platform::Routine routine) {
  StaticRoutineHost* host = Build();
  if (!host) return {};
  return host->StartRoutine(std::move(routine));
}

void StaticRoutineHost::Stop(platform::RoutineHandle handle) {
  StaticRoutineHost* host = Build();
  if (!host) return;
  host->StopRoutine(handle);
}

platform::RoutineHandle StaticRoutineHost::Start(std::string_view methodName) {
  if (!Build()) return {};
  platform::Log::Error("StaticRoutineHost has no routine named '" + std::string(methodName) + "'");
  return {};
}

platform::RoutineHandle StaticRoutineHost::Start(std::string_view methodName, float /*value*/) {
  return Start(methodName);
}

void StaticRoutineHost::OnDestroy() {
  if (StaticRoutineHost* registered = m_instance.Live()) registered->StopAllRoutines();
}

}  // namespace framework
