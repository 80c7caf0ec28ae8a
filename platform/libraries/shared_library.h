#pragma once

#include <string>
#include <utility>

namespace platform {

// A shared library opened at run time by its versioned file name, so a program links only what
// every run needs and maps the rest (a window system, a sound system) when it is first used.
// The library stays loaded for the rest of the process: the ones opened this way start threads
// and register exit handlers that must outlive every caller. Native builds only.
class SharedLibrary {
 public:
  // Opens `fileName` (a library already in the process is shared, not loaded twice). On failure
  // the result is not Loaded() and Failure() says why.
  static SharedLibrary Open(const char* fileName);

  bool Loaded() const { return handle_ != nullptr; }
  // Empty while every step so far succeeded, else the first failure.
  const std::string& Failure() const { return failure_; }

  // Stores the entry point `name` in `slot`. A missing one (or a library that did not open)
  // leaves `slot` null and records the first failure, so a table of lookups needs one check.
  template <class Function>
  void Find(const char* name, Function*& slot) {
    slot = reinterpret_cast<Function*>(FindAddress(name));
  }

 private:
  SharedLibrary(void* handle, std::string fileName, std::string failure)
      : handle_(handle), fileName_(std::move(fileName)), failure_(std::move(failure)) {}
  void* FindAddress(const char* name);

  void* handle_;
  std::string fileName_;
  std::string failure_;
};

// The table of entry points `fillTable(library, table)` finds in `fileName`, loaded on the first
// call and kept for the process; null with the reason in *failure when any entry is missing.
// Each call site's `fillTable` has its own type, so each table is loaded once.
template <class Table, class FillTable>
const Table* LoadTableOnce(const char* fileName, FillTable fillTable, std::string* failure) {
  struct Loaded {
    Table table;
    std::string failure;
  };
  static const Loaded loaded = [&] {
    Loaded result;
    SharedLibrary library = SharedLibrary::Open(fileName);
    fillTable(library, result.table);
    result.failure = library.Failure();
    return result;
  }();
  if (failure) *failure = loaded.failure;
  return loaded.failure.empty() ? &loaded.table : nullptr;
}

}  // namespace platform
