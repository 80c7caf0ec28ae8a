#pragma once

#include <cstddef>

namespace alloc_test {

// Counts heap allocations made through the global allocation functions of this test binary.
class AllocationCounter {
 public:
  static size_t Count();
  // While on, and when HEXGROVE_ALLOC_TRACE is set in the environment, every allocation prints
  // its size and call stack to stderr (resolve the addresses with addr2line), so the code that
  // allocates can be found.
  static void SetTracing(bool on);
};

// Number of allocations made while alive.
class AllocationWindow {
 public:
  AllocationWindow() : start_(AllocationCounter::Count()) {}
  size_t Allocations() const { return AllocationCounter::Count() - start_; }

 private:
  size_t start_;
};

}  // namespace alloc_test
