#include "platform/scene/component_class.h"

#include <typeinfo>
#include <unordered_map>

namespace platform {

uint32_t ComponentClass::NumberOf(Component& component) {
  if (component.classNumber_ != 0) return component.classNumber_;
  // Keyed by the type_info's address: a class seen through two copies of its type_info just gets
  // two numbers, each with correct answers. Numbers fit 16 bits: a program has far fewer
  // component classes.
  static std::unordered_map<const std::type_info*, uint32_t> numbers;
  const auto [entry, added] =
      numbers.try_emplace(&typeid(component), static_cast<uint16_t>(numbers.size() + 1));
  component.classNumber_ = entry->second;
  return entry->second;
}

}  // namespace platform
