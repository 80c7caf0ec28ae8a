#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Generation-checked slots that tell whether an engine object is still alive. An object keeps
// its slot index and the generation it was given; destroying it bumps the slot's generation, so
// every reference taken earlier tests as absent without touching the object's memory.
class HandleTable {
 public:
  struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
  };

  static Handle Acquire();
  static void Release(Handle handle);
  static bool IsAlive(Handle handle) {
    return handle.generation != 0 && handle.index < slots_.size() &&
           slots_[handle.index] == handle.generation;
  }

 private:
  // Plain statics (not function-local) so the hot liveness test needs no initialisation guard.
  static inline std::vector<uint32_t> slots_;
  static inline std::vector<uint32_t> freeList_;
};

}  // namespace platform
