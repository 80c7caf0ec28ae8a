#include "platform/libraries/openal_library.h"

#if defined(HEXGROVE_HAS_OPENAL)

#if defined(__EMSCRIPTEN__)

namespace platform {

const OpenAlLibrary* OpenAlLibrary::Load(std::string* failure) {
  static constexpr OpenAlLibrary kBuiltIn;
  if (failure) failure->clear();
  return &kBuiltIn;
}

}  // namespace platform

#else

#include "platform/libraries/shared_library.h"

namespace platform {
namespace {

struct LoadedOpenAl {
  OpenAlLibrary table;
  std::string failure;
};

LoadedOpenAl LoadOpenAl() {
  LoadedOpenAl loaded;
  SharedLibrary library = SharedLibrary::Open(OpenAlLibrary::kFileName);
#define HEXGROVE_OPENAL_FIND(name) library.Find(#name, loaded.table.name);
  HEXGROVE_OPENAL_FUNCTIONS(HEXGROVE_OPENAL_FIND)
#undef HEXGROVE_OPENAL_FIND
  loaded.failure = library.Failure();
  return loaded;
}

}  // namespace

const OpenAlLibrary* OpenAlLibrary::Load(std::string* failure) {
  static const LoadedOpenAl loaded = LoadOpenAl();
  if (failure) *failure = loaded.failure;
  return loaded.failure.empty() ? &loaded.table : nullptr;
}

}  // namespace platform

#endif
#endif
