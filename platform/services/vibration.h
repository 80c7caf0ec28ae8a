#pragma once

namespace platform {

// A short buzz of the device: the browser's vibration API in the web build, nothing elsewhere.
class Vibration {
 public:
  static void Pulse(int milliseconds);
  // Whether a pulse can do anything in this build.
  static bool Supported();
};

}  // namespace platform
