#include "platform/scene/handle_table.h"

namespace platform {

std::vector<uint32_t>& HandleTable::Slots() {
  static std::vector<uint32_t> slots;
  return slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
  static std::vector<uint32_t> freeList;
  return freeList;
}

HandleTable::Handle HandleTable::Acquire() {
  auto& slots = Slots();
  auto& freeList = FreeList();
  if (!freeList.empty()) {
    const uint32_t index = freeList.back();
    freeList.pop_back();
    return {index, slots[index]};
  }
  slots.push_back(1);
  return {static_cast<uint32_t>(slots.size() - 1), 1};
}

void HandleTable::Release(Handle handle) {
  if (!IsAlive(handle)) return;
  auto& slots = Slots();
  uint32_t next = slots[handle.index] + 1;
  if (next == 0) next = 1;  // skip the "never alive" generation on wrap-around
  slots[handle.index] = next;
  FreeList().push_back(handle.index);
}

}  // namespace platform
