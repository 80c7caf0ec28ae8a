#pragma once

#include <string>

#include "platform/assets/asset_source.h"

namespace platform {

class FileSystem;

// Reads asset files below a root folder through the platform file system.
class FolderAssetSource : public AssetSource {
 public:
  // `files` defaults to the native file system and must outlive this source.
  explicit FolderAssetSource(std::string root, FileSystem* files = nullptr);

  bool Read(const std::string& path, std::string& contents, std::string& error) override;
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
  FileSystem* files_;
};

}  // namespace platform
