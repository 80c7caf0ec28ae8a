/*
 * Joins a root folder, stripped of trailing slashes, with an asset path and reads that file
 * through FileSystem, turning each failure into false plus a short error text.
 */
#include "platform/assets/folder_asset_source.h"

#include "platform/services/file_system.h"

namespace platform {

FolderAssetSource::FolderAssetSource(std::string root, FileSystem* files)
    : root_(std::move(root)), files_(files ? files : &FileSystem::Native()) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

bool FolderAssetSource::Read(const std::string& path, std::string& contents, std::string& error) {
  // An empty root leaves the path as given; root "data" and path "ui/menu.json" give
  // "data/ui/menu.json".
  const std::string full = root_.empty() ? path : root_ + "/" + path;
  FileSystem::Status status = files_->Read(full, kMaxFileBytes, contents);
  if (status.notFound()) {
    error = "file not found";
    return false;
  }
  if (!status.ok()) {
    error = "cannot read file: " + status.message;
    return false;
  }
  if (contents.size() > kMaxFileBytes) {
    contents.clear();
    error = "file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  return true;
}

}  // namespace platform
