/*
 * Plays a recorded tape back onto a component or data asset. The target's Fields() drives it: each
 * visited field takes the next tape value, which must have the type that field expects, and a
 * missing or different one ends in Mismatch. Object references are stored as indices and looked up
 * in the copy's object list.
 */
#include "platform/assets/tape_player.h"

#include <stdexcept>
#include <string>

#include "platform/assets/type_registry.h"

namespace platform {

void TapePlayer::Mismatch(const char* name) const {
  throw std::logic_error(std::string("field '") + name +
                         "' is visited differently from when its file was read; Fields() must visit "
                         "the same fields in the same order every time");
}

void TapePlayer::VisitEnum(const char* name, int& value, const EnumInfo& /*info*/) {
  value = Take<FieldTape::EnumValue>(name).value;
}

void TapePlayer::VisitRef(const char* name, RefSlot& slot) {
  const int32_t object = Take<FieldTape::RefValue>(name).object;
  // A negative index records an empty reference, so the slot is cleared and the object list is not
  // touched.
  if (object < 0) {
    slot.Clear();
    return;
  }
  // Checked when the file was read; a failure here means the copy differs from the prototype.
  if (!slot.Assign(*objects_[static_cast<size_t>(object)])) Mismatch(name);
}

void TapePlayer::VisitAsset(const char* name, AssetSlot& slot) {
  if (!slot.Assign(Take<std::shared_ptr<DataAsset>>(name))) Mismatch(name);
}

void TapePlayer::VisitTemplate(const char* name, TemplateRef& value) {
  const FieldTape::TemplateValue& recorded = Take<FieldTape::TemplateValue>(name);
  value.Reset(recorded.source);
  value.SetSharedPath(recorded.path);
}

void TapePlayer::VisitEvent(const char* name, EventSlot& event) {
  // The tape value is only a range into the tape's listeners: first 3 and count 2 bind listeners 3
  // and 4.
  const FieldTape::EventValue range = Take<FieldTape::EventValue>(name);
  std::vector<EventBinding>& bindings = event.Event().Bindings();
  bindings.clear();
  for (uint32_t i = range.first; i < range.first + range.count; ++i) {
    const FieldTape::Listener& listener = tape_.listeners[i];
    bindings.push_back(listener.binding);
    // The target is looked up on the copy's object, so the event calls into the copy and not the
    // prototype.
    Component* target = listener.type->find(*objects_[static_cast<size_t>(listener.object)]);
    if (!target) Mismatch(name);
    // The listener holds a Ref, so a destroyed target is skipped instead of called.
    event.AddBoundListener([target = Ref<Component>(target), method = listener.method](const MethodArg& arg) {
      // An operation that takes nothing runs whatever the event passes. Otherwise the kinds must
      // match: an Int operation is skipped for a Float argument, with no conversion.
      if (method->argument != ArgKind::None && arg.kind != method->argument) return;
      if (Component* live = target.Live()) method->invoke(*live, arg);
    });
  }
}

void TapePlayer::VisitList(const char* name, ListSlot& list) {
  const uint32_t size = Take<FieldTape::ListValue>(name).size;
  // The elements must exist before they are visited; their values follow the size on the tape.
  list.Resize(size);
  for (uint32_t i = 0; i < size; ++i) list.VisitElement(*this, i);
}

}  // namespace platform
