/*
 * Supplies the OpenAL table in one of two ways: the browser build returns a constant table that
 * cannot fail, the native build looks up each listed name in the shared library.
 */
#include "platform/libraries/openal_library.h"

#if defined(HEXGROVE_HAS_OPENAL)

#if defined(__EMSCRIPTEN__)

namespace platform {

const OpenAlLibrary* OpenAlLibrary::Load(std::string* failure) {
  static constexpr OpenAlLibrary kBuiltIn;
  // Cleared so that text from an earlier failure is not mistaken for this call's.
  if (failure) failure->clear();
  return &kBuiltIn;
}

}  // namespace platform

#else

#include "platform/libraries/shared_library.h"

namespace platform {

const OpenAlLibrary* OpenAlLibrary::Load(std::string* failure) {
  const auto fillTable = [](SharedLibrary& library, OpenAlLibrary& table) {
#define HEXGROVE_OPENAL_FIND(name) library.Find(#name, table.name);
    HEXGROVE_OPENAL_FUNCTIONS(HEXGROVE_OPENAL_FIND)
#undef HEXGROVE_OPENAL_FIND
  };
  return LoadTableOnce<OpenAlLibrary>(kFileName, fillTable, failure);
}

}  // namespace platform

#endif
#endif
