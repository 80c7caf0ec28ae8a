#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Entries that only some colliders need, kept apart from the collider slots and reused through a
// free list. Giving an entry back never allocates: the free list always has room for all of them.
template <typename Entry>
class SideTable {
 public:
  void Reserve(size_t count) {
    entries_.reserve(count);
    free_.reserve(count);
  }

  // Sets `index` to a free entry, unless it already holds one; `made` runs once on an entry new to
  // the table (to give it room), `taken` every time one is handed out.
  template <typename Made, typename Taken>
  Entry& Take(int32_t& index, Made&& made, Taken&& taken) {
    if (index >= 0) return entries_[static_cast<size_t>(index)];
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<int32_t>(entries_.size());
      made(entries_.emplace_back());
      free_.reserve(entries_.capacity());
    }
    Entry& entry = entries_[static_cast<size_t>(index)];
    taken(entry);
    return entry;
  }

  // Gives the entry `index` holds back, if any, and clears `index`.
  void Give(int32_t& index) {
    if (index < 0) return;
    free_.push_back(index);  // has room: see Take
    index = -1;
  }

  Entry& operator[](int32_t index) { return entries_[static_cast<size_t>(index)]; }
  const Entry& operator[](int32_t index) const { return entries_[static_cast<size_t>(index)]; }

 private:
  std::vector<Entry> entries_;
  std::vector<int32_t> free_;
};

}  // namespace platform
