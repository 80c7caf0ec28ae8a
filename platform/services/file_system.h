#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The operating-system calls the services need, behind one interface: the native implementation
// is the only place that touches files and the environment, so a browser build can swap it and
// tests can inject failures.
class FileSystem {
 public:
  struct Status {
    enum class Code { Ok, NotFound, Failed };
    Code code = Code::Ok;
    std::string message;  // what failed and why, for the log

    static Status Ok() { return {}; }
    static Status NotFound(std::string message) { return {Code::NotFound, std::move(message)}; }
    static Status Failed(std::string message) { return {Code::Failed, std::move(message)}; }
    bool ok() const { return code == Code::Ok; }
    bool notFound() const { return code == Code::NotFound; }
  };

  virtual ~FileSystem() = default;

  // Reads at most maxBytes + 1 bytes of a file into `contents`, so a caller can tell an oversized
  // file by its length without reading all of it.
  virtual Status Read(const std::string& path, size_t maxBytes, std::string& contents) = 0;
  // Creates or truncates `path`, writes `contents` and flushes it to storage before returning.
  virtual Status WriteDurably(const std::string& path, std::string_view contents) = 0;
  // Appends `contents` in one piece: on a failed write the file is cut back to its old length.
  virtual Status Append(const std::string& path, std::string_view contents) = 0;
  // Atomically renames `from` to `to`, replacing `to` when it exists.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  virtual Status Remove(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Flushes a folder's entries (renames and new files) to storage.
  virtual Status SyncFolder(const std::string& folder) = 0;
  // Creates a folder and any missing parents; succeeds when it already exists.
  virtual Status CreateFolders(const std::string& folder) = 0;
  // An environment variable, or nothing when unset.
  virtual std::optional<std::string> Environment(const char* name) = 0;

  // The process-wide native implementation.
  static FileSystem& Native();
};

}  // namespace platform
