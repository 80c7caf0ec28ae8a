#pragma once

// Test helpers for the services: a file system that injects failures and crashes into the native
// one, and a scratch folder that is removed afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/native_file_system.h"

namespace platform::testing_support {

enum class FsOp { Read, WriteDurably, Append, Rename, Remove, SyncFolder, CreateFolders };

// Passes every call to the native file system unless told otherwise:
// - FailOn(op, pathEnd): that operation fails (without acting) when its path (for a rename, the
//   source) ends with pathEnd;
// - CrashAfter(n): after n more changing operations everything that changes storage fails
//   without acting, as if the power went at that moment; TearNextWrite makes the crash land in
//   the middle of a write, leaving half the file;
// - SetEnvironment: a fake environment instead of the process's.
class FaultyFileSystem : public FileSystem {
 public:
  void FailOn(FsOp op, std::string pathEnd = "") { failures_.push_back({op, std::move(pathEnd)}); }
  void ClearFailures() { failures_.clear(); }
  void CrashAfter(int changes, bool tearTheWrite = false) {
    changesLeft_ = changes;
    tearWrite_ = tearTheWrite;
  }
  void SetEnvironment(std::map<std::string, std::string> variables) {
    environment_ = std::move(variables);
  }
  // Changing operations that reached storage, as "Op path".
  const std::vector<std::string>& Changes() const { return changes_; }

  Status Read(const std::string& path, size_t maxBytes, std::string& contents) override {
    if (Fails(FsOp::Read, path)) return Status::Failed("injected read failure: " + path);
    return native_.Read(path, maxBytes, contents);
  }
  Status WriteDurably(const std::string& path, std::string_view contents) override {
    if (tearWrite_ && changesLeft_ == 0) {
      tearWrite_ = false;
      native_.WriteDurably(path, contents.substr(0, contents.size() / 2));
      return Status::Failed("crashed while writing " + path);
    }
    if (Blocked(FsOp::WriteDurably, path, "WriteDurably"))
      return Status::Failed("injected write failure: " + path);
    return native_.WriteDurably(path, contents);
  }
  Status Append(const std::string& path, std::string_view contents) override {
    if (Blocked(FsOp::Append, path, "Append"))
      return Status::Failed("injected append failure: " + path);
    return native_.Append(path, contents);
  }
  Status Rename(const std::string& from, const std::string& to) override {
    if (Blocked(FsOp::Rename, from, "Rename", to))
      return Status::Failed("injected rename failure: " + from);
    return native_.Rename(from, to);
  }
  Status Remove(const std::string& path) override {
    if (Blocked(FsOp::Remove, path, "Remove"))
      return Status::Failed("injected remove failure: " + path);
    return native_.Remove(path);
  }
  bool Exists(const std::string& path) override { return native_.Exists(path); }
  Status SyncFolder(const std::string& folder) override {
    if (Blocked(FsOp::SyncFolder, folder, "SyncFolder"))
      return Status::Failed("injected sync failure: " + folder);
    return native_.SyncFolder(folder);
  }
  Status CreateFolders(const std::string& folder) override {
    if (Blocked(FsOp::CreateFolders, folder, "CreateFolders"))
      return Status::Failed("injected mkdir failure");
    return native_.CreateFolders(folder);
  }
  std::optional<std::string> Environment(const char* name) override {
    if (!environment_) return native_.Environment(name);
    const auto found = environment_->find(name);
    if (found == environment_->end()) return std::nullopt;
    return found->second;
  }

 private:
  struct Failure {
    FsOp op;
    std::string pathPart;
  };

  bool Fails(FsOp op, const std::string& path) const {
    for (const Failure& failure : failures_) {
      const std::string& part = failure.pathPart;
      const bool endsWith = path.size() >= part.size() &&
                            path.compare(path.size() - part.size(), part.size(), part) == 0;
      if (failure.op == op && endsWith) return true;
    }
    return false;
  }
  // True when the call must not reach storage; records the ones that do.
  bool Blocked(FsOp op, const std::string& path, const char* name, const std::string& to = "") {
    if (Fails(op, path)) return true;
    if (changesLeft_ == 0) return true;
    if (changesLeft_ > 0) --changesLeft_;
    std::string change = name;
    change.append(" ").append(std::filesystem::path(path).filename().string());
    if (!to.empty()) change.append(" ").append(std::filesystem::path(to).filename().string());
    changes_.push_back(std::move(change));
    return false;
  }

  NativeFileSystem native_;
  std::vector<Failure> failures_;
  int changesLeft_ = -1;  // -1: no crash planned
  bool tearWrite_ = false;
  std::optional<std::map<std::string, std::string>> environment_;
  std::vector<std::string> changes_;
};

// A fresh folder per test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / "hexgrove_services_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a scratch folder";
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }

  void Write(const std::string& name, const std::string& contents) const {
    std::ofstream(File(name), std::ios::binary) << contents;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};

}  // namespace platform::testing_support
