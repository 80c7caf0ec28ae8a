#include "platform/libraries/egl_library.h"

#if defined(HEXGROVE_HAS_EGL)

#include "platform/libraries/shared_library.h"

namespace platform {
namespace {

struct LoadedEgl {
  EglLibrary table;
  std::string failure;
};

LoadedEgl LoadEgl() {
  LoadedEgl loaded;
  SharedLibrary library = SharedLibrary::Open(EglLibrary::kFileName);
#define HEXGROVE_EGL_FIND(name) library.Find(#name, loaded.table.name);
  HEXGROVE_EGL_FUNCTIONS(HEXGROVE_EGL_FIND)
#undef HEXGROVE_EGL_FIND
  loaded.failure = library.Failure();
  return loaded;
}

}  // namespace

const EglLibrary* EglLibrary::Load(std::string* failure) {
  static const LoadedEgl loaded = LoadEgl();
  if (failure) *failure = loaded.failure;
  return loaded.failure.empty() ? &loaded.table : nullptr;
}

}  // namespace platform

#endif
