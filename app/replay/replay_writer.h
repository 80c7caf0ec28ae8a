#pragma once

#include <cstdint>
#include <cstdio>

#include "app/replay/line_buffer.h"
#include "app/replay/replay.h"

namespace app {

// Writes a replay file line by line as the match goes: the header, frames compressed by runs
// (a line holds only what changed since the line before, and "n" equal frames in a row cost one
// line), state checks and the end. Frames and checks are written without allocating.
class ReplayWriter {
 public:
  // Writes to `file` (not owned; the caller closes it after Finish or WriteEnd).
  explicit ReplayWriter(std::FILE* file) : file_(file) {}

  void WriteHeader(const Replay& replay);
  void AddFrame(const Replay::Frame& frame);
  void WriteCheck(const Replay::Check& check);
  void WriteEnd(const Replay::End& end);
  // Writes a frame run still held back (WriteCheck and WriteEnd do it first).
  void FlushRun();

  // Whether any write failed (a full disk): the file is then incomplete.
  bool Failed() const { return failed_; }

  // The text of one frame run line, `frame` against `previous` (tests and the reader's checks).
  static void FormatRun(LineBuffer& out, const Replay::Frame& frame, const Replay::Frame& previous,
                        int64_t count);
  static bool SameFrame(const Replay::Frame& a, const Replay::Frame& b);

 private:
  void Put(const LineBuffer& line);
  void PutText(const char* text, size_t size);

  std::FILE* file_;
  LineBuffer line_;
  Replay::Frame written_;
  Replay::Frame pending_;
  int64_t pendingCount_ = 0;
  bool failed_ = false;
};

}  // namespace app
