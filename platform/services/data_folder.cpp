/*
 * Takes the first usable folder from the environment, in a fixed order. It only builds the path
 * and does not check or create the folder.
 */
#include "platform/services/data_folder.h"

#include "platform/services/file_system.h"

namespace platform {
namespace {

// An unset variable and one set to nothing both come back empty, so Resolve passes over either.
std::string NonEmpty(FileSystem& fileSystem, const char* name) {
  return fileSystem.Environment(name).value_or(std::string());
}

}  // namespace

std::string DataFolder::Resolve(FileSystem& fileSystem) {
  if (std::string folder = NonEmpty(fileSystem, kOverrideVariable); !folder.empty()) return folder;
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (std::string xdg = NonEmpty(fileSystem, "XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return Join(xdg, "hexgrove");
  }
  if (std::string home = NonEmpty(fileSystem, "HOME"); !home.empty())
    return Join(home, ".local/share/hexgrove");
  return "hexgrove";
}

std::string DataFolder::Join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder gets no slash, which would turn a relative name into one at the root.
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace platform
