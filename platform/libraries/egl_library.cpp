/*
 * Fills the table of EGL pointers by expanding the header's name list into one lookup per entry,
 * so list, fields and lookups cannot drift apart.
 */
#include "platform/libraries/egl_library.h"

#if defined(HEXGROVE_HAS_EGL)

#include "platform/libraries/shared_library.h"

namespace platform {

const EglLibrary* EglLibrary::Load(std::string* failure) {
  const auto fillTable = [](SharedLibrary& library, EglLibrary& table) {
#define HEXGROVE_EGL_FIND(name) library.Find(#name, table.name);
    HEXGROVE_EGL_FUNCTIONS(HEXGROVE_EGL_FIND)
#undef HEXGROVE_EGL_FIND
  };
  return LoadTableOnce<EglLibrary>(kFileName, fillTable, failure);
}

}  // namespace platform

#endif
