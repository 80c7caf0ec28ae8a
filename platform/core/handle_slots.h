#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// The storage behind HandleTable: one generation per slot, and the slots free for reuse.
struct HandleSlots {
  std::vector<uint32_t> generations;
  std::vector<uint32_t> freeList;
};

}  // namespace platform
