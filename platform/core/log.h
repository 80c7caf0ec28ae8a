#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Receives every log line. The default sink writes both to stderr (errors marked "error: "), so
// standard output holds only what a command produces.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Info(std::string_view message) = 0;
  virtual void Error(std::string_view message) = 0;
};

// The info and error logs. One process-wide sink; tests swap it with LogCapture.
class Log {
 public:
  static void Info(std::string_view message);
  static void Error(std::string_view message);

  // Installs a sink and returns the previous one (nullptr restores the default sink).
  static LogSink* SetSink(LogSink* sink);
  // Silences the default sink (headless runs that print their own output).
  static void SetQuiet(bool quiet);
};

// Collects log lines while alive and restores the previous sink afterwards.
class LogCapture : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Info(std::string_view message) override;
  void Error(std::string_view message) override;

  const std::vector<std::string>& Infos() const { return infos_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  void Clear();

 private:
  LogSink* previous_;
  std::vector<std::string> infos_;
  std::vector<std::string> errors_;
};

}  // namespace platform
