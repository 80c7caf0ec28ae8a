#pragma once

#if defined(HEXGROVE_HAS_OPENAL)

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

// Every OpenAL entry point the sound back end uses; a new call needs its name added here.
#define HEXGROVE_OPENAL_FUNCTIONS(X) \
  X(alcOpenDevice)                   \
  X(alcCloseDevice)                  \
  X(alcCreateContext)                \
  X(alcDestroyContext)               \
  X(alcMakeContextCurrent)           \
  X(alGetError)                      \
  X(alGenSources)                    \
  X(alDeleteSources)                 \
  X(alSourcei)                       \
  X(alSourcef)                       \
  X(alGetSourcei)                    \
  X(alSourcePlay)                    \
  X(alSourcePause)                   \
  X(alSourceStop)                    \
  X(alSourceStopv)                   \
  X(alGenBuffers)                    \
  X(alDeleteBuffers)                 \
  X(alBufferData)

namespace platform {

// OpenAL's entry points. On the desktop they are looked up in libopenal.so.1 the first time a
// sound device is opened, so runs without sound never map OpenAL; in the browser they are the
// built-in functions themselves (constants the compiler calls directly). Call them as
// al.alGenSources(...).
class OpenAlLibrary {
 public:
  static constexpr const char* kFileName = "libopenal.so.1";

  // The loaded table, or null when the library or one of its entry points is missing; the
  // reason goes to `failure` when given. Loads once per process; later calls are cheap.
  static const OpenAlLibrary* Load(std::string* failure = nullptr);

#if defined(__EMSCRIPTEN__)
#define HEXGROVE_OPENAL_ENTRY(name) static constexpr decltype(&::name) name = &::name;
#else
#define HEXGROVE_OPENAL_ENTRY(name) decltype(&::name) name = nullptr;
#endif
  HEXGROVE_OPENAL_FUNCTIONS(HEXGROVE_OPENAL_ENTRY)
#undef HEXGROVE_OPENAL_ENTRY
};

}  // namespace platform

#endif
