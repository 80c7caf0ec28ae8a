#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace platform {

// Entries of one type handed out from chunks that never move, with a free list threaded through
// the entries given back: once the chunks cover the most entries ever out at once, taking and
// giving back allocate nothing.
template <typename T, size_t kChunkEntries = 256>
class ChunkedPool {
 public:
  ChunkedPool() = default;
  ChunkedPool(const ChunkedPool&) = delete;
  ChunkedPool& operator=(const ChunkedPool&) = delete;

  T* Take() {
    if (!free_) Grow();
    Slot* slot = free_;
    free_ = slot->next;
    return ::new (static_cast<void*>(slot->storage)) T();
  }

  void Give(T* entry) {
    entry->~T();
    Slot* slot = reinterpret_cast<Slot*>(entry);
    slot->next = free_;
    free_ = slot;
  }

  size_t ChunkCount() const { return chunks_.size(); }

 private:
  union Slot {
    Slot* next;
    alignas(T) unsigned char storage[sizeof(T)];
  };

  void Grow() {
    chunks_.push_back(std::make_unique<Slot[]>(kChunkEntries));
    Slot* chunk = chunks_.back().get();
    // Threaded from the back so the first entries taken lie in address order.
    for (size_t i = kChunkEntries; i-- > 0;) {
      chunk[i].next = free_;
      free_ = &chunk[i];
    }
  }

  std::vector<std::unique_ptr<Slot[]>> chunks_;
  Slot* free_ = nullptr;
};

}  // namespace platform
