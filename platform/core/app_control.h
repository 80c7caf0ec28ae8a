#pragma once

namespace platform {

// What a front end lets the game ask of the application: a desktop window can quit, a browser
// tab cannot. The front end sets the support and reads the request after each frame.
class AppControl {
 public:
  static bool QuitSupported() { return quitSupported_; }
  static void SetQuitSupported(bool supported) { quitSupported_ = supported; }
  static void RequestQuit() { quitRequested_ = quitSupported_; }
  // Reads and clears the request.
  static bool TakeQuitRequest() {
    const bool requested = quitRequested_;
    quitRequested_ = false;
    return requested;
  }

 private:
  static inline bool quitSupported_ = false;
  static inline bool quitRequested_ = false;
};

}  // namespace platform
