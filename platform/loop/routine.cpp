#include "platform/loop/routine.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace platform {
namespace {

// Size-class free lists of coroutine frames (single thread, never shrinks).
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClassCount = 16;

// Room each list has from the start, so returning frames in play does not grow it.
constexpr std::size_t kReservedFrames = 64;

// Never destroyed, so pooled frames stay reachable for leak checkers at exit.
std::vector<void*>& FreeList(std::size_t sizeClass) {
  static auto* lists = [] {
    auto* made = new std::vector<void*>[kClassCount];
    for (std::size_t i = 0; i < kClassCount; ++i) made[i].reserve(kReservedFrames);
    return made;
  }();
  return lists[sizeClass];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t sizeClass = (size + kClassSize - 1) / kClassSize;
  if (sizeClass < kClassCount) {
    auto& list = FreeList(sizeClass);
    if (!list.empty()) {
      void* block = list.back();
      list.pop_back();
      return block;
    }
    return ::operator new(sizeClass * kClassSize);
  }
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* pointer, std::size_t size) noexcept {
  const std::size_t sizeClass = (size + kClassSize - 1) / kClassSize;
  if (sizeClass < kClassCount) {
    auto& list = FreeList(sizeClass);
    try {
      list.push_back(pointer);
      return;
    } catch (...) {
    }
    ::operator delete(pointer);
    return;
  }
  ::operator delete(pointer);
}

bool Routine::Step() {
  if (Done()) return false;
  // The routine may start others while it runs, which can move this Routine object (its slot in
  // the scheduler grows); only the coroutine frame stays put, so work through a local handle.
  auto handle = handle_;  // not const: one toolchain's resume() is a non-const member
  handle.resume();
  if (handle.promise().error) {
    std::exception_ptr error = std::exchange(handle.promise().error, nullptr);
    std::rethrow_exception(error);
  }
  return !handle.done();
}

}  // namespace platform
