#pragma once

#include <exception>
#include <utility>

#include "platform/loop/coroutine_compat.h"
#include "platform/loop/wait.h"

namespace platform {

// A resumable routine: a C++20 coroutine that yields Wait instructions. It does nothing until
// stepped; each Step() runs it to its next co_yield (or its end). The frame loop steps routines
// that were started on a component; a driver routine may also step another one by hand and
// re-yield what it yielded.
//
//   Routine Blink(Light& light) {
//     for (;;) { light.on = !light.on; co_yield Wait::Seconds(0.5f); }
//   }
class Routine {
 public:
  struct promise_type {
    Wait current{};
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    coro::suspend_always yield_value(Wait wait) noexcept {
      current = wait;
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Coroutine frames come from a recycling pool so starting routines in play does not hit the heap
    // once warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size) noexcept;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Runs to the next yield. True when the routine yielded (it has more to do), false when it has
  // ended. An exception thrown inside the routine comes out of Step() and the routine is over.
  bool Step();
  bool Done() const { return !handle_ || handle_.done(); }
  bool Valid() const { return static_cast<bool>(handle_); }
  // The wait asked for by the last yield.
  const Wait& Current() const { return handle_.promise().current; }

 private:
  explicit Routine(coro::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }

  coro::coroutine_handle<promise_type> handle_ = nullptr;
};

}  // namespace platform
