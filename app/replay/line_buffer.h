#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace app {

// One line of text built in place, without allocating: the replay recorder writes a line per
// frame run. Text past the capacity is dropped and remembered (Overflowed).
class LineBuffer {
 public:
  static constexpr size_t kCapacity = 4096;

  void Clear() {
    size_ = 0;
    overflowed_ = false;
  }
  void Append(const char* text) { Append(text, std::strlen(text)); }
  void Append(const char* text, size_t length) {
    if (size_ + length > kCapacity) {
      overflowed_ = true;
      return;
    }
    std::memcpy(data_ + size_, text, length);
    size_ += length;
  }
  void Append(char c) { Append(&c, 1); }
  // A JSON string with its quotes; the names written here need no escapes.
  void AppendQuoted(const char* text) {
    Append('"');
    Append(text);
    Append('"');
  }
  void AppendKey(const char* key) {
    if (size_ > 0 && data_[size_ - 1] != '{' && data_[size_ - 1] != '[') Append(',');
    AppendQuoted(key);
    Append(':');
  }
  void AppendFloat(float value) {
    char text[32];
    Append(text, FormatFloat(value, text));
  }
  // The shortest decimal text (at most nine significant digits) that reads back as exactly
  // `value`; a value that is not finite (which no input back end hands over) is written as 0
  // so the line stays valid JSON. `text` holds 32 characters; returns the length.
  static size_t FormatFloat(float value, char* text) {
    if (!std::isfinite(value)) value = 0.0f;
    int length = 0;
    for (int digits = 6; digits <= 9; ++digits) {
      length = std::snprintf(text, 32, "%.*g", digits, static_cast<double>(value));
      if (std::strtof(text, nullptr) == value) break;
    }
    return static_cast<size_t>(length);
  }
  // The double whose shortest text is FormatFloat's (for JSON documents built as values).
  static double ShortDouble(float value) {
    char text[32];
    FormatFloat(value, text);
    return std::strtod(text, nullptr);
  }
  void AppendInt(int64_t value) {
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    Append(text, static_cast<size_t>(length));
  }
  void AppendBool(bool value) { Append(value ? "true" : "false"); }

  const char* Data() const { return data_; }
  size_t Size() const { return size_; }
  bool Overflowed() const { return overflowed_; }

 private:
  char data_[kCapacity];
  size_t size_ = 0;
  bool overflowed_ = false;
};

}  // namespace app
