#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace app {

// A match whose building logged an error: bad data found only once the scene was made (a board
// that cannot be laid, a tile without layers, a manager twice). Such a match is not played.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Watches the error log while it lives (passing every line on to the sink it replaced) and keeps
// the first error logged while the active scene is still being created: its load and its
// objects' first activation. Throw() then refuses the match.
class MatchCreationCheck : public platform::LogSink {
 public:
  MatchCreationCheck();
  ~MatchCreationCheck() override;
  MatchCreationCheck(const MatchCreationCheck&) = delete;
  MatchCreationCheck& operator=(const MatchCreationCheck&) = delete;

  void Info(std::string_view message) override;
  void Error(std::string_view message) override;

  // The first creation error of the scene now active, or empty.
  const std::string& FirstError() const { return firstError_; }
  // Throws ContentError naming the first creation error, if there was one.
  void ThrowIfFailed() const;

 private:
  platform::LogSink* previous_;
  const void* scene_ = nullptr;  // the scene firstError_ belongs to
  int load_ = -1;                // and its load number (a reload may reuse the address)
  std::string firstError_;
};

}  // namespace app
