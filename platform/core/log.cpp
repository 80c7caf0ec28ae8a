/*
 * Sends each log line to the one current sink, which is the stderr sink until another is
 * installed. A capture installs itself on construction and puts the former sink back on
 * destruction.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace platform {
namespace {

class StdioSink : public LogSink {
 public:
  void Info(std::string_view message) override {
    // Standard output carries a command's results only; progress messages are log lines.
    if (!quiet) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  }
  void Error(std::string_view message) override {
    // The explicit length is needed because a string_view need not end in a null character.
    if (!quiet) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(message.size()), message.data());
  }
  bool quiet = false;
};

StdioSink& DefaultSink() {
  static StdioSink sink;
  return sink;
}

LogSink*& CurrentSink() {
  static LogSink* sink = &DefaultSink();
  return sink;
}

}  // namespace

void Log::Info(std::string_view message) { CurrentSink()->Info(message); }
void Log::Error(std::string_view message) { CurrentSink()->Error(message); }

LogSink* Log::SetSink(LogSink* sink) {
  LogSink* previous = CurrentSink();
  // Null selects the default sink, so the current sink is never null and logging needs no check.
  CurrentSink() = sink ? sink : &DefaultSink();
  return previous;
}

// Affects the default sink only, even while another is installed.
void Log::SetQuiet(bool quiet) { DefaultSink().quiet = quiet; }

LogCapture::LogCapture() : previous_(Log::SetSink(this)) {}
// Nested captures must end in reverse order, or a destroyed one could be reinstalled.
LogCapture::~LogCapture() { Log::SetSink(previous_); }

void LogCapture::Info(std::string_view message) { infos_.emplace_back(message); }
void LogCapture::Error(std::string_view message) { errors_.emplace_back(message); }

void LogCapture::Clear() {
  infos_.clear();
  errors_.clear();
}

}  // namespace platform
