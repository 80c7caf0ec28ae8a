#include "platform/services/vibration.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace platform {

void Vibration::Pulse(int milliseconds) {
#if defined(__EMSCRIPTEN__)
  if (milliseconds > 0) emscripten_vibrate(milliseconds);
#else
  (void)milliseconds;
#endif
}

bool Vibration::Supported() {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  return false;
#endif
}

}  // namespace platform
