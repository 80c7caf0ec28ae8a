/*
 * Declares the overrides that carry out each FileSystem operation on real files; the class has no
 * fields of its own, so nothing is remembered from one call to the next.
 */
#pragma once

#include "platform/services/file_system.h"

namespace platform {

// FileSystem on POSIX calls (desktop, and the browser's emulated file system).
class NativeFileSystem : public FileSystem {
 public:
  // Refuses anything but a regular file with Failed, a folder included.
  Status Read(const std::string& path, size_t maxBytes, std::string& contents) override;
  Status WriteDurably(const std::string& path, std::string_view contents) override;
  Status Append(const std::string& path, std::string_view contents) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status Remove(const std::string& path) override;
  bool Exists(const std::string& path) override;
  Status SyncFolder(const std::string& folder) override;
  Status CreateFolders(const std::string& folder) override;
  std::optional<std::string> Environment(const char* name) override;
};

}  // namespace platform
