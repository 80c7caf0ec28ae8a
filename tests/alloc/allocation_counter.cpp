// Replaces the global allocation functions of this test binary with counting ones.
#include "allocation_counter.h"

#include <unistd.h>

// Where each allocation comes from, where the C library can say (not in the browser build).
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define HEXGROVE_HAS_BACKTRACE 1
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialized, so allocations made by static initializers before main are already
// counted. Frees are not subtracted: the number only rises, and a caller compares two readings.
std::atomic<size_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;  // the trace itself may allocate: do not trace that

void Trace(std::size_t size) {
  if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
  t_inTrace = true;
  // A stack buffer and write() report the size without the heap or stdio. Even a 20-digit size
  // gives a line of 44 characters, so it fits whole.
  char line[64];
  const int length = std::snprintf(line, sizeof line, "allocation of %zu bytes at\n", size);
  if (length > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(length));
#ifdef HEXGROVE_HAS_BACKTRACE
  void* frames[24];
  backtrace_symbols_fd(frames, backtrace(frames, 24), STDERR_FILENO);
#endif
  t_inTrace = false;
}

// Counts before it tries, so a request that ends in bad_alloc is counted too.
void* CountedAllocate(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
  // malloc(0) may return null, which would read as a failure here, while operator new owes its
  // caller a non-null block even for size 0.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc is given a multiple of the alignment: 40 bytes at alignment 32 become 71 / 32 *
  // 32 = 64. Size 0 rounds to 0, so the next line asks for one alignment unit instead.
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* block = std::aligned_alloc(align, rounded ? rounded : align)) return block;
  throw std::bad_alloc();
}
}  // namespace

size_t alloc_test::AllocationCounter::Count() { return g_allocations.load(std::memory_order_relaxed); }

void alloc_test::AllocationCounter::SetTracing(bool on) {
  // Read once, at the first call: setting the variable later in the run changes nothing.
  static const bool wanted = std::getenv("HEXGROVE_ALLOC_TRACE") != nullptr;
  g_tracing.store(on && wanted, std::memory_order_relaxed);
}

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return CountedAllocateAligned(size, alignment);
}
// Blocks from malloc and aligned_alloc both go back through free, so every delete form can ignore
// size and alignment.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }

// The nothrow forms too (std::stable_sort's temporary buffer uses them); every form must pair
// with the deletes above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // Does not go through CountedAllocate, which throws: this form reports failure by returning
  // null.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
  return std::malloc(size ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
