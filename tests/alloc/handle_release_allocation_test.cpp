// Releasing every handle of a big scene at once (the match-end sweep) grows the free list once,
// not through a chain of doublings that holds old and new storage together.
#include <gtest/gtest.h>

#include <vector>

#include "allocation_counter.h"
#include "platform/core/scoped_engine_context.h"
#include "platform/scene/handle_table.h"

namespace {

using namespace platform;

TEST(HandleAllocations, ReleasingEveryHandleGrowsTheFreeListOnce) {
  ScopedEngineContext context;
  constexpr int kHandles = 5000;
  std::vector<HandleTable::Handle> handles;
  handles.reserve(kHandles);
  for (int i = 0; i < kHandles; ++i) handles.push_back(HandleTable::Acquire());

  alloc_test::AllocationWindow window;
  for (const HandleTable::Handle& handle : handles) HandleTable::Release(handle);
  EXPECT_LE(window.Allocations(), 1u);
  for (const HandleTable::Handle& handle : handles) EXPECT_FALSE(HandleTable::IsAlive(handle));
}

}  // namespace
