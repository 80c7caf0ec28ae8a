#include "platform/services/outbox_transport.h"

#include <stdexcept>
#include <utility>

#include "platform/services/data_folder.h"

namespace platform {

OutboxTransport::OutboxTransport(std::string folder, FileSystem& fileSystem)
    : fileSystem_(fileSystem),
      folder_(std::move(folder)),
      path_(DataFolder::Join(folder_, kFileName)) {}

void OutboxTransport::Send(const AnalyticsEvent& event) {
  if (!folderReady_) {
    const FileSystem::Status made = fileSystem_.CreateFolders(folder_);
    if (!made.ok()) throw std::runtime_error(made.message);
    folderReady_ = true;
  }
  const FileSystem::Status appended = fileSystem_.Append(path_, event.ToJsonLine() + "\n");
  if (!appended.ok()) {
    // The folder may have been removed under us; make it again for the next event.
    if (appended.notFound()) folderReady_ = false;
    throw std::runtime_error(appended.message);
  }
}

}  // namespace platform
