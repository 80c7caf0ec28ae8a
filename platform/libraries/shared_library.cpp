/*
 * Wraps dlopen and dlsym so that failures are kept as text in the object, where a run of lookups
 * can be checked once at the end.
 */
#include "platform/libraries/shared_library.h"

#if !defined(__EMSCRIPTEN__)

#include <dlfcn.h>

namespace platform {
namespace {

std::string LastError() {
  const char* error = dlerror();
  return error ? error : "unknown error";
}

}  // namespace

SharedLibrary SharedLibrary::Open(const char* fileName) {
  // Local binding: the library's symbols serve only the lookups made through this handle.
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return SharedLibrary(nullptr, fileName, "cannot load " + std::string(fileName) + " (" + LastError() + ")");
  return SharedLibrary(handle, fileName, {});
}

void* SharedLibrary::FindAddress(const char* name) {
  if (!handle_) return nullptr;
  // Drops any older error, so LastError() below describes this lookup. Only the first missing name
  // is recorded.
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address && failure_.empty()) failure_ = fileName_ + " has no " + name + " (" + LastError() + ")";
  return address;
}

}  // namespace platform

#endif
