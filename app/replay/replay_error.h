#pragma once

#include <stdexcept>
#include <string>

namespace app {

// A replay file that cannot be used, with the line at fault (0 when the whole file is).
class ReplayError : public std::runtime_error {
 public:
  ReplayError(const std::string& file, int line, const std::string& reason)
      : std::runtime_error(Message(file, line, reason)), line_(line) {}

  int Line() const { return line_; }

 private:
  static std::string Message(const std::string& file, int line, const std::string& reason) {
    std::string text = file;
    if (line > 0) {
      text += ':';
      text += std::to_string(line);
    }
    text += ": ";
    text += reason;
    return text;
  }

  int line_;
};

}  // namespace app
