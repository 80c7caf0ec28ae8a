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
  // On an inactive object only the flag changes and no hook runs here.
  if (!object_ || !alive_ || !object_->ActiveInHierarchy()) return;
  Scene& scene = object_->GetScene();
  if (enabled) {
    scene.CreateComponent(*this);  // a component first enabled now is created now
    // Must follow CreateComponent, because EnableComponent returns at once for a component not yet
    // created.
    scene.EnableComponent(*this);
  } else {
    scene.DisableComponent(*this);
  }
}

void Component::ResumeTicking(Tick hook) {
  if (Ticking(hook)) return;
  unusedTicks_ &= static_cast<uint8_t>(~static_cast<uint8_t>(hook));
  // A component out of the lists (disabled, inactive, not yet created) joins them when enabled.
  if (object_ && alive_ && enabledNotified_) object_->GetScene().JoinTickLists(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetScene().Routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { GetScene().Routines().Stop(handle); }
void Component::StopAllRoutines() { GetScene().Routines().StopAllOf(*this); }

void Component::Fields(FieldVisitor& /*visitor*/) {}

}  // namespace platform
