#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"

namespace app {

class LineBuffer;

// Raw input as replay files spell it, field by field through RawInput::Fields, so a field added
// to the raw input is recorded and read without changes here: booleans, points as [x, y] and
// key sets as lists of key names.
class RawInputJson {
 public:
  // Appends "name":value for every field of `value` that differs from `base` (all fields when
  // `base` is null), comma-separated, into an object that is being written.
  static void Write(LineBuffer& out, const platform::RawInput& value, const platform::RawInput* base);
  // Whether two inputs are equal in every field (floats by their bits).
  static bool Equal(const platform::RawInput& a, const platform::RawInput& b);
  // Whether `key` names a field.
  static bool IsField(const std::string& key);
  // Sets the field named `key` from `value`; false with the reason in `error` when the value
  // does not fit the field. `key` must name a field.
  static bool Read(const std::string& key, const nlohmann::json& value, platform::RawInput& into,
                   std::string& error);
};

}  // namespace app
