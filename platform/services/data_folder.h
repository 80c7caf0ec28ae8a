#pragma once

#include <string>
#include <string_view>

namespace platform {

class FileSystem;

// Where the game keeps its files: $HEXGROVE_DATA_DIR when set, else $XDG_DATA_HOME/hexgrove, else
// ~/.local/share/hexgrove, else a "hexgrove" folder in the working folder (no home at all).
class DataFolder {
 public:
  static constexpr char kOverrideVariable[] = "HEXGROVE_DATA_DIR";

  static std::string Resolve(FileSystem& fileSystem);
  // `folder` + "/" + `name`, without doubling a trailing slash.
  static std::string Join(std::string_view folder, std::string_view name);
};

}  // namespace platform
