#pragma once

#include <cstddef>

namespace alloc_test {

// Counts heap allocations made through the global allocation functions of this test binary.
class AllocationCounter {
 public:
  static size_t Count();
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
