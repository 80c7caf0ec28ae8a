/*
 * Settles on one folder to load data from by trying sources in a fixed order and stopping at the
 * first that answers. A folder set by the caller is kept in one process-wide string and wins over
 * the environment variable, which wins over the candidate list built from the executable's
 * location and the build's macros. UseFolder has to run before Find to affect its result, since
 * nothing is cached between searches.
 */
#include "app/asset_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

#ifndef HEXGROVE_ASSET_DIR
#define HEXGROVE_ASSET_DIR "assets"
#endif
#ifndef HEXGROVE_INSTALL_ASSET_DIR
#define HEXGROVE_INSTALL_ASSET_DIR ""
#endif
#ifndef HEXGROVE_ASSETS_FROM_BIN
#define HEXGROVE_ASSETS_FROM_BIN "../share/hexgrove/assets"
#endif

// A function-local static is built on first use, so UseFolder also works during static
// initialisation.
std::string& ChosenFolder() {
  static std::string folder;
  return folder;
}

bool HoldsData(const fs::path& folder) {
  // The error_code overload turns a missing or unreadable path into false instead of an exception,
  // so the search can go on.
  std::error_code error;
  return fs::is_regular_file(folder / AssetLocation::kMarker, error);
}

// The folder of the running executable, or empty where the system does not say.
fs::path ExecutableFolder() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
#endif
  return {};
}

}  // namespace

void AssetLocation::UseFolder(std::string folder) { ChosenFolder() = std::move(folder); }

std::vector<std::string> AssetLocation::Candidates() {
  std::vector<std::string> candidates;
  const fs::path bin = ExecutableFolder();
  if (!bin.empty()) {
    candidates.push_back((bin / "assets").string());
    // Normalising is purely textual: /opt/game/bin with ../share/hexgrove/assets gives
    // /opt/game/share/hexgrove/assets.
    candidates.push_back((bin / HEXGROVE_ASSETS_FROM_BIN).lexically_normal().string());
  }
  if (*HEXGROVE_INSTALL_ASSET_DIR) candidates.emplace_back(HEXGROVE_INSTALL_ASSET_DIR);
  candidates.emplace_back(HEXGROVE_ASSET_DIR);
  return candidates;
}

std::string AssetLocation::Find() {
  // Returned without looking for the marker, so a wrong folder shows up when files are read, not
  // here.
  if (!ChosenFolder().empty()) return ChosenFolder();
  // A variable that is set but empty counts as unset. A filled one without the marker throws
  // rather than falling through, so a mistyped path can't quietly load other data.
  if (const char* given = std::getenv(kEnvironmentVariable); given && *given) {
    if (!HoldsData(given)) {
      throw AssetLocationError(std::string(kEnvironmentVariable) + "=" + given + " holds no " + kMarker);
    }
    return given;
  }
  std::string looked;
  for (const std::string& candidate : Candidates()) {
    if (HoldsData(candidate)) return candidate;
    looked += (looked.empty() ? "" : ", ") + candidate;
  }
  throw AssetLocationError("no game data found: looked for " + std::string(kMarker) + " in " + looked +
                           " (set " + kEnvironmentVariable + " to the assets folder)");
}

}  // namespace app
