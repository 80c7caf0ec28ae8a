#pragma once

#include <cstdint>

#include "platform/core/engine_context.h"

namespace platform {

// Generation-checked slots that tell whether an engine object is still alive. An object keeps
// its slot index and the generation it was given; destroying it bumps the slot's generation, so
// every reference taken earlier tests as absent without touching the object's memory. The slots
// are the current engine context's.
class HandleTable {
 public:
  struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
  };

  static Handle Acquire();
  static void Release(Handle handle);
  // Undoes the Acquire that handed out `handle`, which must be the last one made: the slot goes
  // back as it was, generation unchanged, and the next Acquire hands out the same handle again.
  // For storage made ahead that must not shift the handles later objects get.
  static void GiveBack(Handle handle);
  static bool IsAlive(Handle handle) {
    const std::vector<uint32_t>& slots = EngineContext::Current().handles.generations;
    return handle.generation != 0 && handle.index < slots.size() && slots[handle.index] == handle.generation;
  }
};

}  // namespace platform
