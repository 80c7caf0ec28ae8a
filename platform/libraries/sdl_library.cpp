/*
 * Fills the table of SDL pointers by expanding the header's name list into lookups; a single
 * missing name makes Load() return null for the whole table.
 */
#include "platform/libraries/sdl_library.h"

#if defined(HEXGROVE_HAS_SDL)

#include "platform/libraries/shared_library.h"

namespace platform {

const SdlLibrary* SdlLibrary::Load(std::string* failure) {
  const auto fillTable = [](SharedLibrary& library, SdlLibrary& table) {
#define HEXGROVE_SDL_FIND(name) library.Find(#name, table.name);
    HEXGROVE_SDL_FUNCTIONS(HEXGROVE_SDL_FIND)
#undef HEXGROVE_SDL_FIND
  };
  return LoadTableOnce<SdlLibrary>(kFileName, fillTable, failure);
}

}  // namespace platform

#endif
