/*
 * Sends events through the analytics client into real scratch folders and checks that the outbox
 * holds one JSON object per line, in sending order. Each test hands the client a transport, sends
 * a few events, then reads the outbox back or counts the captured errors. Failures are expected in
 * the log and not as exceptions in the caller. Tests that loop over cases clear the log on each
 * pass, so that error counts belong to one case alone.
 */
#include "platform/services/analytics_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/outbox_transport.h"
#include "tests/platform/services/faulty_file_system.h"

namespace platform {
namespace {

using nlohmann::json;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::ScratchFolder;

// A line that is not complete JSON makes json::parse throw, which fails the test right here. An
// outbox that does not exist reads as empty text and gives an empty vector.
std::vector<json> OutboxLines(const ScratchFolder& folder) {
  std::vector<json> lines;
  std::istringstream in(folder.Read(OutboxTransport::kFileName));
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// The transport goes on using fs after this returns, so a test's own file system must be declared
// before the client and outlive it.
std::unique_ptr<AnalyticsTransport> Outbox(const ScratchFolder& folder,
                                           FileSystem& fs = FileSystem::Native()) {
  return std::make_unique<OutboxTransport>(folder.path(), fs);
}

class AnalyticsClientTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  LogCapture log_;
};

TEST_F(AnalyticsClientTest, EventsLandInTheOutboxInOrder) {
  {
    AnalyticsClient client(Outbox(folder_));
    client.LevelStarted("1");
    client.LevelFinished(true, 0.0, "1");
    client.LevelStarted("2");
  }
  // A restarted game appends to the same outbox.
  AnalyticsClient restarted(Outbox(folder_));
  restarted.LevelFinished(false, 12.5, "2");

  // JSON objects compare by key and value, so the order of keys within a line is free, but the
  // order of the lines is not.
  const std::vector<json> expected = {
      {{"event", "level_started"}, {"level", "1"}},
      {{"event", "level_finished"}, {"level", "1"}, {"completed", true}, {"score", 0.0}},
      {{"event", "level_started"}, {"level", "2"}},
      {{"event", "level_finished"}, {"level", "2"}, {"completed", false}, {"score", 12.5}},
  };
  EXPECT_EQ(OutboxLines(folder_), expected);
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(AnalyticsClientTest, AwkwardLevelTextStaysOneValidLine) {
  AnalyticsClient client(Outbox(folder_));
  // A raw newline inside the level text would split the event over two lines and break
  // OutboxLines; it has to be written escaped.
  client.LevelStarted("say \"hi\"\nnext\\");
  client.LevelStarted("\xff\xfe");  // not UTF-8: replaced, not dropped
  const std::vector<json> lines = OutboxLines(folder_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["level"], "say \"hi\"\nnext\\");
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(AnalyticsClientTest, FailingOutboxOnlyLogsAndDropsTheEvent) {
  struct Case {
    const char* name;
    FsOp op;
  };
  for (const Case& c : {Case{"append", FsOp::Append}, Case{"folder", FsOp::CreateFolders}}) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    log_.Clear();
    FaultyFileSystem fs;
    AnalyticsClient client(Outbox(folder, fs));
    // Set only after the client is built, so the failure hits the sending of an event and not the
    // construction.
    fs.FailOn(c.op);
    EXPECT_NO_THROW(client.LevelFinished(true, 0.0, "1"));
    fs.ClearFailures();
    // Storage works again here. Finding only level 2 in the outbox shows that the failed event is
    // neither kept nor sent later.
    client.LevelStarted("2");

    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find("level_finished"), std::string::npos) << log_.Errors()[0];
    EXPECT_NE(log_.Errors()[0].find("level 1"), std::string::npos) << log_.Errors()[0];
    const std::vector<json> lines = OutboxLines(folder);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], "2");
  }
}

TEST_F(AnalyticsClientTest, OutboxFolderRemovedWhileRunningIsMadeAgain) {
  const std::string data = folder_.File("data");
  AnalyticsClient client(std::make_unique<OutboxTransport>(data));
  client.LevelStarted("1");
  // This also takes the outbox holding level 1 with it, which is why the final file has the third
  // event alone.
  std::filesystem::remove_all(data);
  client.LevelStarted("2");  // dropped: the folder vanished under it
  client.LevelStarted("3");
  EXPECT_EQ(log_.Errors().size(), 1u);
  EXPECT_EQ(folder_.Read("data/analytics_outbox.jsonl"),
            "{\"event\":\"level_started\",\"level\":\"3\"}\n");
}

TEST_F(AnalyticsClientTest, OutboxThatCannotExistOnlyLogs) {
  folder_.Write("blocker", "a file where the folder should be");
  // The parent of the wanted folder is a regular file, so creating the folder has to fail.
  AnalyticsClient client(std::make_unique<OutboxTransport>(folder_.File("blocker") + "/data"));
  EXPECT_NO_THROW(client.LevelStarted("1"));
  EXPECT_EQ(log_.Errors().size(), 1u);
}

// Throws either a standard exception or a plain int: a client that caught only std::exception
// would let the second kind through.
class ThrowingTransport : public AnalyticsTransport {
 public:
  explicit ThrowingTransport(bool standard) : standard_(standard) {}
  void Send(const AnalyticsEvent&) override {
    if (standard_) throw std::logic_error("service down");
    throw 42;
  }

 private:
  bool standard_;
};

TEST_F(AnalyticsClientTest, NoTransportFailureReachesTheGame) {
  for (bool standard : {true, false}) {
    log_.Clear();
    AnalyticsClient client(std::make_unique<ThrowingTransport>(standard));
    EXPECT_NO_THROW(client.LevelStarted("3"));
    EXPECT_NO_THROW(client.LevelFinished(false, 0.0, "3"));
    // One error for each of the two sends. An int carries no message, so the text is checked for
    // the standard exception only.
    ASSERT_EQ(log_.Errors().size(), 2u);
    if (standard) {
      EXPECT_NE(log_.Errors()[0].find("service down"), std::string::npos);
    }
  }
  EXPECT_THROW(AnalyticsClient(nullptr), std::invalid_argument);
}

TEST_F(AnalyticsClientTest, DefaultClientWritesToTheOverrideFolder) {
  const char* previous = std::getenv("HEXGROVE_DATA_DIR");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = previous ? previous : "";
  ::setenv("HEXGROVE_DATA_DIR", folder_.path().c_str(), 1);
  AnalyticsClient().LevelStarted("4");
  // Restored before the first ASSERT, which could leave the test early. A variable that was unset
  // is unset again instead of being left empty.
  if (previous) {
    ::setenv("HEXGROVE_DATA_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("HEXGROVE_DATA_DIR");
  }
  const std::vector<json> lines = OutboxLines(folder_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["level"], "4");
}

}  // namespace
}  // namespace platform
