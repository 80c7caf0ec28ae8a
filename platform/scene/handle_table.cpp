#include "platform/scene/handle_table.h"

namespace platform {

HandleTable::Handle HandleTable::Acquire() {
  HandleSlots& slots = EngineContext::Current().handles;
  if (!slots.freeList.empty()) {
    const uint32_t index = slots.freeList.back();
    slots.freeList.pop_back();
    return {index, slots.generations[index]};
  }
  slots.generations.push_back(1);
  return {static_cast<uint32_t>(slots.generations.size() - 1), 1};
}

void HandleTable::GiveBack(Handle handle) {
  if (!IsAlive(handle)) return;
  HandleSlots& slots = EngineContext::Current().handles;
  // A slot made new has generation 1; one taken from the free list was released before, so its
  // generation is higher.
  if (handle.generation == 1 && handle.index + 1 == slots.generations.size()) {
    slots.generations.pop_back();
  } else {
    slots.freeList.push_back(handle.index);
  }
}

void HandleTable::Release(Handle handle) {
  if (!IsAlive(handle)) return;
  HandleSlots& slots = EngineContext::Current().handles;
  uint32_t next = slots.generations[handle.index] + 1;
  if (next == 0) next = 1;  // skip the "never alive" generation on wrap-around
  slots.generations[handle.index] = next;
  // The free list never holds more than every slot: growing it once to that size spares a
  // match-end sweep of a big board a chain of doublings while everything else is still alive.
  if (slots.freeList.size() == slots.freeList.capacity()) {
    slots.freeList.reserve(slots.generations.size());
  }
  slots.freeList.push_back(handle.index);
}

}  // namespace platform
