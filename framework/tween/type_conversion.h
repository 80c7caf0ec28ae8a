#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace framework::Tween {

// Takes a generic animation value as one concrete type. Only the exact type passes: there is no
// numeric conversion, so an int is not taken as a float.
class TypeConversion {
 public:
  class InvalidConversion : public std::invalid_argument {
   public:
    using std::invalid_argument::invalid_argument;
  };

  template <typename T>
  static platform::Color Color(const T& value) {
    return Exactly<platform::Color>(value, "Color");
  }
  template <typename T>
  static float Float(const T& value) {
    return Exactly<float>(value, "float");
  }
  template <typename T>
  static int32_t Int(const T& value) {
    return Exactly<int32_t>(value, "int");
  }
  template <typename T>
  static platform::Vec3 Vector3(const T& value) {
    return Exactly<platform::Vec3>(value, "Vector3");
  }

 private:
  template <typename Target, typename T>
  static Target Exactly(const T& value, const char* targetName) {
    if constexpr (std::is_same_v<T, Target>) {
      return value;
    } else {
      (void)value;
      throw InvalidConversion(std::string("Invalid conversion: the value is not a ") + targetName);
    }
  }
};

}  // namespace framework::Tween
