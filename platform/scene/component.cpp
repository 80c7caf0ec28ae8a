#include "platform/scene/component.h"

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Scene& Component::GetScene() const { return object_->GetScene(); }
const std::string& Component::Name() const { return object_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !alive_ || !object_->ActiveInHierarchy()) return;
  Scene& scene = object_->GetScene();
  if (enabled) {
    scene.CreateComponent(*this);  // a component first enabled now is created now
    scene.EnableComponent(*this);
  } else {
    scene.DisableComponent(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetScene().Routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { GetScene().Routines().Stop(handle); }
void Component::StopAllRoutines() { GetScene().Routines().StopAllOf(*this); }

void Component::Fields(FieldVisitor& /*visitor*/) {}

}  // namespace platform
