#include "platform/libraries/sdl_library.h"

#if defined(HEXGROVE_HAS_SDL)

#include "platform/libraries/shared_library.h"

namespace platform {
namespace {

struct LoadedSdl {
  SdlLibrary table;
  std::string failure;
};

LoadedSdl LoadSdl() {
  LoadedSdl loaded;
  SharedLibrary library = SharedLibrary::Open(SdlLibrary::kFileName);
#define HEXGROVE_SDL_FIND(name) library.Find(#name, loaded.table.name);
  HEXGROVE_SDL_FUNCTIONS(HEXGROVE_SDL_FIND)
#undef HEXGROVE_SDL_FIND
  loaded.failure = library.Failure();
  return loaded;
}

}  // namespace

const SdlLibrary* SdlLibrary::Load(std::string* failure) {
  static const LoadedSdl loaded = LoadSdl();
  if (failure) *failure = loaded.failure;
  return loaded.failure.empty() ? &loaded.table : nullptr;
}

}  // namespace platform

#endif
