/*
 * Hands out slot indices with generations and reuses the most recently released slot first.
 */
#include "platform/scene/handle_table.h"

namespace platform {

HandleTable::Handle HandleTable::Acquire() {
  auto& slots = slots_;
  auto& freeList = freeList_;
  if (!freeList.empty()) {
    const uint32_t index = freeList.back();
    freeList.pop_back();
    return {index, slots[index]};
  }
  slots.push_back(1);
  return {static_cast<uint32_t>(slots.size() - 1), 1};
}

void HandleTable::Release(Handle handle) {
  // A repeated release, as from MarkDestroyed and then the destructor, stops here, so the index is
  // not freed twice.
  if (!IsAlive(handle)) return;
  auto& slots = slots_;
  uint32_t next = slots[handle.index] + 1;
  if (next == 0) next = 1;  // skip the "never alive" generation on wrap-around
  slots[handle.index] = next;
  freeList_.push_back(handle.index);
}

}  // namespace platform
