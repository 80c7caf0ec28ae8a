#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// No folder with the game's data was found; what() names every place that was looked at.
class AssetLocationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the game's data (the assets/ folder) is, for every front end. In order:
//   1. a folder set with UseFolder (the browser's preloaded files, tools);
//   2. $HEXGROVE_ASSETS, when set (it must then hold the data);
//   3. next to the executable: <bin>/assets, then <bin>/<relative path to the installed data>
//      (so an installed tree can be moved as a whole);
//   4. the data folder the build installs to;
//   5. the source tree the build was made from (running from a build folder).
// A folder counts when it holds scenes/list.json.
class AssetLocation {
 public:
  static constexpr const char* kEnvironmentVariable = "HEXGROVE_ASSETS";
  static constexpr const char* kMarker = "scenes/list.json";

  // Uses `folder` from now on without looking anywhere else; an empty string searches again.
  static void UseFolder(std::string folder);
  // The folder to read from. Throws AssetLocationError naming every place looked at.
  static std::string Find();
  // Steps 3 to 5, in order, for messages and tests.
  static std::vector<std::string> Candidates();
};

}  // namespace app
