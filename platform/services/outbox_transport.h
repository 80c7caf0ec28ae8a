#pragma once

#include <string>

#include "platform/services/analytics_transport.h"
#include "platform/services/file_system.h"

namespace platform {

// Appends each event as one JSON line to the outbox file, for a sender to pick up later. Lines
// are appended whole or not at all; no flush to storage, so a crash may lose the newest lines.
class OutboxTransport : public AnalyticsTransport {
 public:
  static constexpr char kFileName[] = "analytics_outbox.jsonl";

  // The outbox in `folder`, through `fileSystem` (which must outlive the transport).
  explicit OutboxTransport(std::string folder, FileSystem& fileSystem = FileSystem::Native());

  // Throws std::runtime_error when the line cannot be appended.
  void Send(const AnalyticsEvent& event) override;

  const std::string& FilePath() const { return path_; }

 private:
  FileSystem& fileSystem_;
  std::string folder_;
  std::string path_;
  bool folderReady_ = false;
};

}  // namespace platform
