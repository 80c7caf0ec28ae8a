/*
 * Puts the preferences store through restarts, damaged files, failing storage and simulated
 * crashes, and checks which values a later start finds. The store loads when it is built, and a
 * change goes to a temp file that is then renamed over the main file, with the previous main file
 * kept as backup. Tests usually lay out files, open a store, change a value, and open a second
 * store on the same folder to see what reached the disk. Injected failures are set on a file
 * system that the store shares with the test.
 */
#include "platform/services/preferences_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/services/data_folder.h"
#include "platform/services/preferences_file.h"
#include "tests/platform/services/faulty_file_system.h"

namespace platform {
namespace {

using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::ScratchFolder;

// FailOn matches the end of a path, so kMain does not match the backup, temp or corrupt names,
// which merely start with it.
constexpr char kMain[] = "preferences.json";
constexpr char kBackup[] = "preferences.json.bak";
constexpr char kTemp[] = "preferences.json.tmp";
constexpr char kCorrupt[] = "preferences.json.corrupt";

// Gives the same text the store writes, so tests can compare whole files as well as prepare them.
std::string FileWith(const PreferencesFile::Values& values) {
  return PreferencesFile::Serialize(values);
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

class PreferencesStoreTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  LogCapture log_;
};

TEST_F(PreferencesStoreTest, FirstRunStartsEmptyQuietlyAndWritesNothing) {
  // Neither opening nor reading creates the folder; that waits for the first write.
  PreferencesStore store(folder_.path() + "/not/yet/there");
  EXPECT_FALSE(store.HasKey("GAME_LEVEL_INDEX"));
  EXPECT_EQ(store.GetInt("SHOWN_LEVEL_INDEX", 1), 1);
  EXPECT_TRUE(log_.Errors().empty());
  EXPECT_FALSE(folder_.Has("not"));
}

TEST_F(PreferencesStoreTest, ValuesSurviveARestart) {
  {
    PreferencesStore store(folder_.path() + "/nested/data");
    EXPECT_TRUE(store.SetInt("GAME_LEVEL_INDEX", 2));
    EXPECT_TRUE(store.SetInt("SHOWN_LEVEL_INDEX", 7));
    // Goes back to zero on purpose: a stored 0 must count as present and not be mistaken for a
    // missing key.
    EXPECT_TRUE(store.SetInt("GAME_LEVEL_INDEX", 0));
    EXPECT_TRUE(store.SetInt("GONE", -5));
    EXPECT_TRUE(store.DeleteKey("GONE"));
    // Deleting a key that was never set succeeds.
    EXPECT_TRUE(store.DeleteKey("NEVER_SET"));
  }
  PreferencesStore reopened(folder_.path() + "/nested/data");
  EXPECT_TRUE(reopened.HasKey("GAME_LEVEL_INDEX"));
  EXPECT_EQ(reopened.GetInt("GAME_LEVEL_INDEX", 99), 0);
  EXPECT_EQ(reopened.GetInt("SHOWN_LEVEL_INDEX", 1), 7);
  EXPECT_FALSE(reopened.HasKey("GONE"));
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(PreferencesStoreTest, EachWriteKeepsThePreviousFileAsBackup) {
  PreferencesStore store(folder_.path());
  store.SetInt("A", 1);
  // The first write had no earlier file to keep. This one moves the file with A = 1 to the backup
  // before the file with A = 2 takes its place.
  store.SetInt("A", 2);
  PreferencesFile::Values backup;
  std::string error;
  ASSERT_TRUE(PreferencesFile::Parse(folder_.Read(kBackup), backup, error)) << error;
  EXPECT_EQ(backup, (PreferencesFile::Values{{"A", 1}}));
  EXPECT_EQ(folder_.Read(kMain), FileWith({{"A", 2}}));
  EXPECT_FALSE(folder_.Has(kTemp));
}

TEST_F(PreferencesStoreTest, WriteGoesThroughTempFileBackupRenameAndFolderFlush) {
  FaultyFileSystem fs;
  PreferencesStore store(folder_.path(), fs);
  store.SetInt("A", 1);
  store.SetInt("A", 2);
  // The first write makes four changes, since there is no main file to move to the backup: folder,
  // temp file, rename, flush. The second write therefore starts at index 4.
  const std::vector<std::string> secondWrite(fs.Changes().begin() + 4, fs.Changes().end());
  EXPECT_EQ(secondWrite,
            (std::vector<std::string>{
                "CreateFolders " + std::filesystem::path(folder_.path()).filename().string(),
                "WriteDurably preferences.json.tmp", "Rename preferences.json preferences.json.bak",
                "Rename preferences.json.tmp preferences.json",
                "SyncFolder " + std::filesystem::path(folder_.path()).filename().string()}));
}

// Damaged main files: each must be set aside and the backup used instead.
TEST_F(PreferencesStoreTest, CorruptFileFallsBackToBackupAndIsSetAside) {
  // The values differ from those in the backup (4 and 9 against 3 and 8), so the reads below show
  // which file was used.
  const std::string valid = FileWith({{"GAME_LEVEL_INDEX", 4}, {"SHOWN_LEVEL_INDEX", 9}});
  // The explicit length 11 keeps the leading zero byte, which would otherwise end the string at
  // once. 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits instead of
  // refused.
  const std::string kDamaged[] = {
      valid.substr(0, valid.size() / 2),  // torn
      "",
      std::string("\0\xff\xfe garbage", 11),
      R"({"version": 2, "ints": {}})",
      R"({"version": 1, "ints": {"GAME_LEVEL_INDEX": 1.5}})",
      R"({"version": 1, "ints": {"GAME_LEVEL_INDEX": 4294967296}})",
      R"({"version": 1, "ints": [1, 2]})",
      R"([{"version": 1}])",
  };
  for (const std::string& damaged : kDamaged) {
    SCOPED_TRACE("file: " + damaged);
    ScratchFolder folder;
    log_.Clear();
    folder.Write(kMain, damaged);
    folder.Write(kBackup, FileWith({{"GAME_LEVEL_INDEX", 3}, {"SHOWN_LEVEL_INDEX", 8}}));

    PreferencesStore store(folder.path());
    EXPECT_EQ(store.GetInt("GAME_LEVEL_INDEX", -1), 3);
    EXPECT_EQ(store.GetInt("SHOWN_LEVEL_INDEX", -1), 8);
    // The damaged bytes are kept exactly as they were, under the new name.
    EXPECT_EQ(folder.Read(kCorrupt), damaged);
    EXPECT_FALSE(folder.Has(kMain));
    EXPECT_TRUE(AnyContains(log_.Errors(), "corrupt")) << "the damage must be logged";

    // The next write neither overwrites the set-aside file nor turns it into the backup.
    EXPECT_TRUE(store.SetInt("SHOWN_LEVEL_INDEX", 9));
    EXPECT_EQ(folder.Read(kCorrupt), damaged);
    EXPECT_EQ(PreferencesStore(folder.path()).GetInt("SHOWN_LEVEL_INDEX", -1), 9);
  }
}

TEST_F(PreferencesStoreTest, NothingReadableStartsFromDefaults) {
  struct Case {
    const char* name;
    const char* backup;  // nullptr: no backup file
  };
  // The second backup is cut off after "ints", so both files are unusable and the backup is set
  // aside too, under its own name.
  const Case kCases[] = {{"no backup", nullptr}, {"corrupt backup", "{\"version\": 1, \"ints\": "}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    log_.Clear();
    folder.Write(kMain, "{{{");
    if (c.backup) folder.Write(kBackup, c.backup);

    PreferencesStore store(folder.path());
    EXPECT_FALSE(store.HasKey("GAME_LEVEL_INDEX"));
    EXPECT_EQ(store.GetInt("SHOWN_LEVEL_INDEX", 1), 1);
    EXPECT_EQ(folder.Read(kCorrupt), "{{{");
    if (c.backup) {
      EXPECT_EQ(folder.Read("preferences.json.bak.corrupt"), c.backup);
    }
    EXPECT_TRUE(AnyContains(log_.Errors(), "starting from defaults"));
    // Losing both files must not leave the store read-only.
    EXPECT_TRUE(store.SetInt("GAME_LEVEL_INDEX", 1));
    EXPECT_EQ(PreferencesStore(folder.path()).GetInt("GAME_LEVEL_INDEX", -1), 1);
  }
}

// A file that cannot be read (permission denied, an I/O error) is kept aside like a corrupt one and
// never rotated into the backup: later writes must not destroy it or the good backup.
TEST_F(PreferencesStoreTest, UnreadableFileIsSetAsideAndNeverBecomesTheBackup) {
  struct Case {
    const char* name;
    bool backup;
  };
  for (const Case& c : {Case{"with a backup", true}, Case{"without a backup", false}}) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    log_.Clear();
    const std::string unreadable = FileWith({{"A", 2}});
    folder.Write(kMain, unreadable);
    if (c.backup) folder.Write(kBackup, FileWith({{"A", 1}}));
    FaultyFileSystem fs;
    // Only the main file fails to read; the backup stays readable through the same file system.
    fs.FailOn(FsOp::Read, kMain);
    PreferencesStore store(folder.path(), fs);
    // With a backup the value is its 1. Without one, the caller's default of -1 comes back.
    EXPECT_EQ(store.GetInt("A", -1), c.backup ? 1 : -1);
    EXPECT_TRUE(AnyContains(log_.Errors(), "cannot read"));
    // The scratch folder reads the disk directly and does not pass through the failing file
    // system.
    EXPECT_EQ(folder.Read(kCorrupt), unreadable);

    fs.ClearFailures();
    EXPECT_TRUE(store.SetInt("B", 1));
    // Two writes are needed: the first puts a file with B = 1 in the main place, and the second
    // moves that file to the backup.
    EXPECT_TRUE(store.SetInt("B", 2));
    EXPECT_EQ(folder.Read(kCorrupt), unreadable) << "the set-aside file survives later writes";
    PreferencesFile::Values backup;
    std::string error;
    ASSERT_TRUE(PreferencesFile::Parse(folder.Read(kBackup), backup, error)) << error;
    EXPECT_EQ(backup.count("B"), 1u) << "the backup holds a file this store wrote";
  }
}

// Where the file cannot even be moved aside, writes replace it but keep the backup out of it.
TEST_F(PreferencesStoreTest, AFileThatCannotBeSetAsideIsNeverRotatedIntoTheBackup) {
  folder_.Write(kMain, "{{{");
  folder_.Write(kBackup, FileWith({{"A", 1}}));
  FaultyFileSystem fs;
  // For a rename the source path is matched, so this blocks moving the main file aside but not
  // putting a new one in its place.
  fs.FailOn(FsOp::Rename, kMain);
  PreferencesStore store(folder_.path(), fs);
  EXPECT_EQ(store.GetInt("A", -1), 1);
  // The rename would work from here on, so the store has to remember that the main file was bad.
  // Otherwise the next write would move "{{{" over the good backup.
  fs.ClearFailures();
  EXPECT_TRUE(store.SetInt("A", 2));
  EXPECT_EQ(folder_.Read(kBackup), FileWith({{"A", 1}}));
  EXPECT_EQ(PreferencesStore(folder_.path()).GetInt("A", -1), 2);
}

// Each damage is kept: a second corrupt file does not overwrite the first one set aside.
TEST_F(PreferencesStoreTest, EachCorruptFileIsKeptUnderItsOwnNumber) {
  const std::string damage[] = {"{first", "{second", "{third"};
  for (const std::string& text : damage) {
    folder_.Write(kMain, text);
    // Building the store is enough to set the file aside. The first keeps the plain name, and
    // later ones get .2 and .3.
    PreferencesStore store(folder_.path());
  }
  EXPECT_EQ(folder_.Read(kCorrupt), "{first");
  EXPECT_EQ(folder_.Read(std::string(kCorrupt) + ".2"), "{second");
  EXPECT_EQ(folder_.Read(std::string(kCorrupt) + ".3"), "{third");
}

// A folder where the temp file goes would block every write: it is logged and stepped around.
TEST_F(PreferencesStoreTest, AFolderInTheTempFilesPlaceIsLoggedAndWorkedAround) {
  // The inner folder makes this one non-empty, so a plain remove cannot clear it out of the way.
  std::filesystem::create_directories(folder_.path() + "/" + kTemp + "/inside");
  {
    PreferencesStore store(folder_.path());
    EXPECT_TRUE(AnyContains(log_.Errors(), kTemp));
    // The write has to succeed even though the usual temp name is taken by a folder.
    EXPECT_TRUE(store.SetInt("A", 3));
  }
  EXPECT_EQ(PreferencesStore(folder_.path()).GetInt("A", -1), 3);
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path() + "/" + kTemp)) << "not ours to delete";
}

// Several values set together land in one write.
TEST_F(PreferencesStoreTest, SetIntsWritesAllValuesAtOnce) {
  FaultyFileSystem fs;
  PreferencesStore store(folder_.path(), fs);
  EXPECT_TRUE(store.SetInts({{"A", 1}, {"B", 2}}));
  int writes = 0;
  // rfind with position 0 tests for a prefix, and each match adds 1 to the count.
  for (const std::string& change : fs.Changes()) writes += change.rfind("WriteDurably", 0) == 0;
  EXPECT_EQ(writes, 1);
  const PreferencesStore reopened(folder_.path());
  EXPECT_EQ(reopened.GetInt("A", -1), 1);
  EXPECT_EQ(reopened.GetInt("B", -1), 2);
  // Taken after the first write, so that setting the same pair again can be shown to leave the
  // count alone.
  const size_t changes = fs.Changes().size();
  EXPECT_TRUE(store.SetInts({{"A", 1}, {"B", 2}}));
  EXPECT_EQ(fs.Changes().size(), changes) << "unchanged values write nothing";
}

// A power cut at each point of a write: the next start sees either all old or all new values,
// never a torn file and never the defaults.
TEST_F(PreferencesStoreTest, CrashDuringAWriteKeepsOldOrNewValues) {
  struct Case {
    int changesBeforeCrash;  // of: mkdir, write temp, file -> .bak, temp -> file, flush folder
    bool tornTemp;
    int expected;
  };
  // The main file exists already, so the write has all five steps. With 1 change allowed, the
  // folder step uses it up and the temp write is torn in half. With 3, the main file has become
  // the backup and the new one is not in place, so the start must read the old value from the
  // backup. From 4 on, the new file is in place.
  const Case kCases[] = {
      {0, false, 1},  // before anything
      {1, true, 1},   // half-written temp file
      {2, false, 1},  // temp complete, not yet renamed
      {3, false, 1},  // file moved to .bak, temp not yet in place
      {4, false, 2},  // new file in place, folder not flushed
      {5, false, 2},  // complete
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("crash after " + std::to_string(c.changesBeforeCrash) + " changes");
    ScratchFolder folder;
    folder.Write(kMain, FileWith({{"GAME_LEVEL_INDEX", 1}, {"SHOWN_LEVEL_INDEX", 1}}));
    {
      FaultyFileSystem fs;
      PreferencesStore store(folder.path(), fs);
      // Armed after the store has loaded, so the count covers only the steps of the write.
      fs.CrashAfter(c.changesBeforeCrash, c.tornTemp);
      store.SetInt("GAME_LEVEL_INDEX", 2);
    }
    // Drops the errors of the failed write; what follows must come from the restart alone.
    log_.Clear();
    PreferencesStore restarted(folder.path());
    EXPECT_EQ(restarted.GetInt("GAME_LEVEL_INDEX", -1), c.expected);
    EXPECT_EQ(restarted.GetInt("SHOWN_LEVEL_INDEX", -1), 1);
    // Even with the main file missing, loading the backup after an interrupted write is not
    // reported as damage.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
    EXPECT_FALSE(folder.Has(kTemp)) << "an unfinished temp file is cleared at start";
    EXPECT_FALSE(folder.Has(kCorrupt));
  }
}

// Failures the game survives: the write reports false and logs, this run keeps the new value,
// and the file holds the old values unless the data did land.
TEST_F(PreferencesStoreTest, FailedWriteKeepsThePreviousFile) {
  struct Case {
    const char* name;
    FsOp op;
    std::string pathEnd;
    int onDisk;
  };
  // An empty path end matches every path. The two renames are told apart by their source: the main
  // file for the backup step, the temp file for the placing step. Flushing comes after the new
  // file is in place, so a restart finds 2 there although the write reported failure.
  const Case kCases[] = {
      {"temp file write", FsOp::WriteDurably, kTemp, 1},
      {"keeping the backup", FsOp::Rename, kMain, 1},
      {"placing the new file", FsOp::Rename, kTemp, 1},
      {"creating the folder", FsOp::CreateFolders, "", 1},
      {"flushing the folder", FsOp::SyncFolder, "", 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write(kMain, FileWith({{"A", 1}}));
    log_.Clear();
    FaultyFileSystem fs;
    PreferencesStore store(folder.path(), fs);
    fs.FailOn(c.op, c.pathEnd);

    EXPECT_FALSE(store.SetInt("A", 2));
    // The running store keeps the new value in memory, whatever the disk holds.
    EXPECT_EQ(store.GetInt("A", -1), 2);
    EXPECT_FALSE(log_.Errors().empty());
    EXPECT_FALSE(folder.Has(kTemp));
    EXPECT_EQ(PreferencesStore(folder.path()).GetInt("A", -1), c.onDisk);

    // Once storage works again, setting the same value retries the write.
    fs.ClearFailures();
    // The value equals the one in memory, so the shortcut for unchanged values must not apply
    // while the last write is still owed to the disk.
    EXPECT_TRUE(store.SetInt("A", 2));
    EXPECT_EQ(PreferencesStore(folder.path()).GetInt("A", -1), 2);
  }
}

TEST_F(PreferencesStoreTest, UnchangedValueWritesNothing) {
  FaultyFileSystem fs;
  PreferencesStore store(folder_.path(), fs);
  store.SetInt("A", 1);
  const size_t changes = fs.Changes().size();
  EXPECT_TRUE(store.SetInt("A", 1));
  // Deleting a missing key changes nothing either, so it succeeds without touching storage.
  EXPECT_TRUE(store.DeleteKey("B"));
  EXPECT_EQ(fs.Changes().size(), changes);
}

TEST_F(PreferencesStoreTest, LeftoverTempFileIsNeverTrusted) {
  folder_.Write(kMain, FileWith({{"A", 1}}));
  // This is a complete, valid file, so no parse error can keep it out: the store must ignore it
  // and delete it because of its name.
  folder_.Write(kTemp, FileWith({{"A", 5}}));
  PreferencesStore store(folder_.path());
  EXPECT_EQ(store.GetInt("A", -1), 1);
  EXPECT_FALSE(folder_.Has(kTemp));
}

TEST(DataFolderTest, ResolvesFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  // The override folder is used as it stands, while the others get the program's folder appended.
  // An empty variable counts as unset, a trailing slash is not doubled, and a relative
  // XDG_DATA_HOME is passed over in favour of HOME. With nothing set, the result is a relative
  // path.
  const Case kCases[] = {
      {{{"HEXGROVE_DATA_DIR", "/saves"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/saves"},
      {{{"HEXGROVE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg/"}, {"HOME", "/home/p"}},
       "/xdg/hexgrove"},
      {{{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", "/home/p"}}, "/home/p/.local/share/hexgrove"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/hexgrove"},
      {{}, "hexgrove"},
  };
  for (const Case& c : kCases) {
    FaultyFileSystem fs;
    // Replaces the whole environment, so a variable left out of a case counts as unset even where
    // the process running the test has it.
    fs.SetEnvironment(c.environment);
    EXPECT_EQ(DataFolder::Resolve(fs), c.expected);
  }
}

TEST(DataFolderTest, DefaultStoreUsesTheOverrideFolder) {
  ScratchFolder folder;
  const char* previous = std::getenv("HEXGROVE_DATA_DIR");
  const std::string saved = previous ? previous : "";
  ::setenv("HEXGROVE_DATA_DIR", folder.path().c_str(), 1);
  {
    // Built only after the variable is set, because the folder is chosen during construction.
    PreferencesStore store;
    EXPECT_EQ(store.FilePath(), folder.File(kMain));
    store.SetInt("A", 3);
  }
  EXPECT_TRUE(folder.Has(kMain));
  // The checks above are EXPECTs, which do not leave the test, so the old environment is put back
  // even when one of them fails.
  if (previous) {
    ::setenv("HEXGROVE_DATA_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("HEXGROVE_DATA_DIR");
  }
}

}  // namespace
}  // namespace platform
