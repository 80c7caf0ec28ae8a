#pragma once

#include <string>

namespace platform {

// Finds the system font the UI text is drawn with (DejaVu Sans, from fonts-dejavu-core).
class FontLocator {
 public:
  // $HEXGROVE_FONT when set (an unreadable one is an error), else the first readable of the
  // usual DejaVu Sans Bold / Sans paths. Throws std::runtime_error naming every place it looked
  // when none is there.
  static std::string FindDefault();
};

}  // namespace platform
