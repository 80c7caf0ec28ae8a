/*
 * Finds a folder for saved pictures. The environment variable is taken first, the user-dirs file
 * only if that is empty, and the result must be an existing directory or the game's data folder is
 * used instead. Missing variables and files read as empty text, so they need no handling of their
 * own.
 */
#include "app/desktop/pictures_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/services/data_folder.h"
#include "platform/services/file_system.h"

namespace app {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool IsFolder(const std::string& path) {
  // With the error code an unreadable path counts as no folder instead of throwing.
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

std::string PicturesFolder::ParseUserDirs(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(" \t");
    // A commented-out entry begins with # and so does not match.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With home /home/me, $HOME/Pictures becomes /home/me/Pictures; `substr(5)` drops the five
    // characters of $HOME.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // The file's own convention: a bare $HOME means the pictures folder is disabled.
    if (value == home || value == home + "/") return {};
    return value;
  }
  return {};
}

std::string PicturesFolder::Resolve() {
  std::string pictures = Variable("XDG_PICTURES_DIR");
  if (pictures.empty()) {
    const std::string home = Variable("HOME");
    std::string config = Variable("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    // Without HOME and XDG_CONFIG_HOME there is no file to read, and `pictures` stays empty.
    if (!config.empty()) pictures = ParseUserDirs(ReadFile(std::filesystem::path(config) / "user-dirs.dirs"), home);
  }
  if (IsFolder(pictures)) return pictures;
  const std::string data = platform::DataFolder::Resolve(platform::FileSystem::Native());
  std::error_code error;
  std::filesystem::create_directories(data, error);  // the writer reports a folder it cannot use
  return data;
}

}  // namespace app
