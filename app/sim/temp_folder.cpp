#include "app/sim/temp_folder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

#ifndef __EMSCRIPTEN__
// The process id in "<prefix>-<pid>-<n>", or 0 for any other name.
pid_t OwnerOf(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != '-') {
    return 0;
  }
  name.remove_prefix(prefix.size() + 1);
  const size_t dash = name.find('-');
  if (dash == std::string_view::npos) return 0;
  long pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }
#endif

}  // namespace

void TempFolder::RemoveStale(const fs::path& base, const std::string& prefix) {
#ifndef __EMSCRIPTEN__  // every process there has the same id; nothing to tell apart
  std::error_code error;
  for (fs::directory_iterator entry(base, error), end; !error && entry != end; entry.increment(error)) {
    const pid_t owner = OwnerOf(entry->path().filename().string(), prefix);
    if (owner == 0 || owner == ::getpid() || Alive(owner)) continue;
    std::error_code ignored;
    fs::remove_all(entry->path(), ignored);  // left by a run that was killed
  }
#else
  (void)base;
  (void)prefix;
#endif
}

TempFolder::TempFolder(const std::string& prefix) {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) throw std::runtime_error("no temporary folder: " + error.message());
  RemoveStale(base, prefix);
  // create_directory fails on an existing name, so concurrent runs each get their own folder;
  // the process id in the name tells a later run whether the owner is still alive.
  const std::string stem = prefix + "-" + std::to_string(::getpid()) + "-";
  constexpr int kAttempts = 10000;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const fs::path candidate = base / (stem + std::to_string(attempt));
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
    if (error) throw std::runtime_error("cannot create " + candidate.string() + ": " + error.message());
  }
  throw std::runtime_error("no free temporary folder name below " + base.string());
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace app
