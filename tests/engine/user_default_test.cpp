/*
 * Runs the persistent key-value store against a real file in a temporary folder made for each
 * test. Persistence checks follow one path: set values, flush them to disk, reload so that memory
 * is dropped, then read back. The damage and stray-file tests write to the folder behind the
 * store's back and use the captured log lines to tell whether the store noticed. The last two
 * tests fork real processes, because leftover temporaries and interrupted flushes depend on
 * process ids and signals.
 */
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "LogCapture.h"
#include "engine/platform/FileUtils.h"

using engine::UserDefault;
namespace fs = std::filesystem;

namespace {

// Binary mode returns the bytes exactly as stored, so contents can be compared with ==. A file
// that cannot be opened gives an empty string, the same as an empty file.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the next line already sees the new content.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the string has to be writable, and after
    // the call it holds the name of the folder that was created.
    std::string pattern = (fs::temp_directory_path() / "snack-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    _path = _dir + "/UserDefault.plist";
    UserDefault::resetInstanceForPath(_path);
  }
  void TearDown() override {
    // The singleton outlives the fixture, so it is pointed away from the folder before the folder
    // is deleted.
    UserDefault::resetInstanceForPath("");
    // With an error_code, remove_all reports a failure without throwing, so a cleanup problem does
    // not end the test run.
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  // Forgets everything in memory and reads the file again on next use.
  void reload() { UserDefault::resetInstanceForPath(_path); }
  // Fetches the instance on each call, so code after reload() works with the current one and holds
  // no pointer from before.
  UserDefault* store() { return UserDefault::getInstance(); }

  std::string _dir;
  std::string _path;
};

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
  testing_support::LogCapture log;
  EXPECT_FALSE(store()->getBoolForKey("isMusicOpen"));
  EXPECT_TRUE(store()->getBoolForKey("isMusicOpen", true));
  EXPECT_EQ(store()->getIntegerForKey("n"), 0);
  EXPECT_EQ(store()->getIntegerForKey("n", -4), -4);
  EXPECT_EQ(store()->getFloatForKey("Coint"), 0.0f);
  EXPECT_EQ(store()->getFloatForKey("Coint", 1.5f), 1.5f);
  EXPECT_EQ(store()->getDoubleForKey("d"), 0.0);
  EXPECT_EQ(store()->getDoubleForKey("d", 0.25), 0.25);
  EXPECT_EQ(store()->getStringForKey("Box"), "");
  EXPECT_EQ(store()->getStringForKey("Box", "none"), "none");
  // Asking with a default must not store that default: "none" was returned just above, yet the key
  // is still absent.
  EXPECT_FALSE(store()->hasKey("Box"));
  // A fresh install has no store file; that is not worth a log line.
  EXPECT_TRUE(log.lines().empty());
  // Reading alone must not create the file.
  EXPECT_FALSE(fs::exists(_path));
}

TEST_F(UserDefaultTest, DefaultFileLivesInTheWritableFolder) {
  auto* files = engine::FileUtils::getInstance();
  // The writable path is process-wide and TearDown does not restore it, so the test does. The
  // checks in between are EXPECT, which lets the restoring line run even after a failure.
  const std::string saved = files->getWritablePath();
  // The folder is given without a trailing slash and is not created here, so the store must join
  // the path correctly and flush() must succeed although nothing in the test made the folder.
  files->setWritablePath(_dir + "/writable");
  UserDefault::resetInstanceForPath("");
  EXPECT_EQ(store()->getFilePath(), _dir + "/writable/UserDefault.plist");
  store()->setIntegerForKey("k", 3);
  EXPECT_TRUE(store()->flush());
  EXPECT_TRUE(fs::exists(_dir + "/writable/UserDefault.plist"));
  files->setWritablePath(saved);
}

TEST_F(UserDefaultTest, FlushedValuesSurviveAReload) {
  const bool bools[] = {true, false};
  const int ints[] = {0, -5, INT_MAX, INT_MIN};
  // Values that break careless number text: 0.1f and -1/3 have no exact decimal form of a few
  // digits, 1e-38f and 1e-45f are subnormal, and -0.0f equals 0.0f, so its sign needs a check of
  // its own.
  const float floats[] = {2.5f, 0.1f, -1.0f / 3.0f, 1e-38f, 1e-45f, FLT_MAX, 16777216.0f, -0.0f};
  const double doubles[] = {0.1, 1.0 / 3.0, 1e300, DBL_MIN, 5e-324, -123456789.123456789};
  // Text that an XML file easily loses: blank or padded strings that trimming would cut, markup
  // characters, carriage returns that parsers normalise to line feeds, and a control character
  // that XML 1.0 does not allow.
  const std::string strings[] = {"", "   ", "\t\n", "  padded  ", "a<b&c>]]>", "line\r\nbreak\r",
                                 "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8D\xA2", "3,1,0,cake,2.5,10,7", "bell\x07"};
  // The prefix keeps the kinds apart: index 0 becomes "b0", "i0" or "s0", so one list cannot
  // overwrite another.
  auto key = [](const char* kind, size_t i) { return std::string(kind) + std::to_string(i); };
  for (size_t i = 0; i < std::size(bools); ++i) store()->setBoolForKey(key("b", i), bools[i]);
  for (size_t i = 0; i < std::size(ints); ++i) store()->setIntegerForKey(key("i", i), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) store()->setFloatForKey(key("f", i), floats[i]);
  for (size_t i = 0; i < std::size(doubles); ++i) store()->setDoubleForKey(key("d", i), doubles[i]);
  for (size_t i = 0; i < std::size(strings); ++i) store()->setStringForKey(key("s", i), strings[i]);
  ASSERT_TRUE(store()->flush());

  // Capturing starts after the flush, so the silence checked at the end covers the reload and the
  // reads.
  testing_support::LogCapture log;
  reload();
  // The default is the opposite of the expected value, so a missing key fails here. The defaults 7
  // and "?" below serve the same purpose, as neither occurs in the lists.
  for (size_t i = 0; i < std::size(bools); ++i) EXPECT_EQ(store()->getBoolForKey(key("b", i), !bools[i]), bools[i]) << i;
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store()->getIntegerForKey(key("i", i), 7), ints[i]) << i;
  for (size_t i = 0; i < std::size(floats); ++i) {
    float got = store()->getFloatForKey(key("f", i), 7.0f);
    EXPECT_EQ(got, floats[i]) << i;
    // EXPECT_EQ treats -0.0f and 0.0f as equal; only the sign bit shows that the minus survived.
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
  }
  for (size_t i = 0; i < std::size(doubles); ++i) EXPECT_EQ(store()->getDoubleForKey(key("d", i), 7.0), doubles[i]) << i;
  for (size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(store()->getStringForKey(key("s", i), "?"), strings[i]) << i;
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(UserDefaultTest, UnflushedChangesAreNotOnDisk) {
  store()->setIntegerForKey("kept", 1);
  ASSERT_TRUE(store()->flush());
  store()->setIntegerForKey("kept", 2);
  store()->setIntegerForKey("lost", 3);
  // The disk still holds kept = 1 while memory holds 2, so reading 1 afterwards proves that a
  // reset does not flush on its own.
  reload();
  EXPECT_EQ(store()->getIntegerForKey("kept"), 1);
  EXPECT_FALSE(store()->hasKey("lost"));
}

TEST_F(UserDefaultTest, DeletingAndRetypingKeys) {
  store()->setStringForKey("Price2", "1,1,0,x,2,3,4");
  store()->setIntegerForKey("FirstTime", 1);
  store()->setIntegerForKey("kind", 5);
  // The second set replaces the integer and its type, so only the text may reach the file.
  store()->setStringForKey("kind", "now text");
  store()->deleteValueForKey("Price2");
  // Deleting a key that does not exist must do nothing and must not spoil the flush that follows.
  store()->deleteValueForKey("never there");
  ASSERT_TRUE(store()->flush());
  reload();
  EXPECT_FALSE(store()->hasKey("Price2"));
  EXPECT_EQ(store()->getStringForKey("Price2", "default"), "default");
  EXPECT_EQ(store()->getStringForKey("kind"), "now text");
  EXPECT_TRUE(store()->getBoolForKey("FirstTime"));
}

TEST_F(UserDefaultTest, ValuesConvertBetweenKinds) {
  store()->setStringForKey("n", "12");
  store()->setIntegerForKey("one", 1);
  store()->setBoolForKey("yes", true);
  store()->setFloatForKey("f", 2.5f);
  ASSERT_TRUE(store()->flush());
  // The reload makes the conversions work on values parsed from the file, not on the ones just
  // set.
  reload();
  EXPECT_EQ(store()->getIntegerForKey("n"), 12);
  EXPECT_EQ(store()->getFloatForKey("n"), 12.0f);
  EXPECT_TRUE(store()->getBoolForKey("one"));
  EXPECT_EQ(store()->getStringForKey("one"), "1");
  EXPECT_EQ(store()->getIntegerForKey("yes"), 1);
  EXPECT_EQ(store()->getStringForKey("f"), "2.5");
  EXPECT_EQ(store()->getIntegerForKey("f"), 2);
}

TEST_F(UserDefaultTest, DamagedFileReadsAsEmptyAndStaysUntilTheNextFlush) {
  store()->setBoolForKey("isMusicOpen", false);
  store()->setStringForKey("Box", "box3.png");
  store()->setFloatForKey("Coint", 12.5f);
  ASSERT_TRUE(store()->flush());
  // A complete file from the store itself, from which the truncated cases are cut.
  const std::string good = readText(_path);

  struct Case {
    const char* label;
    std::string content;
  };
  // The first two cases end too early, while the last one is well formed but has an array where
  // the store keeps its keys.
  const Case cases[] = {
      {"cut in half", good.substr(0, good.size() / 2)},
      {"last tag cut", good.substr(0, good.size() - 4)},
      {"empty", ""},
      {"junk", "\x01\x02garbage"},
      {"wrong root", "<plist><array><integer>1</integer></array></plist>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    writeText(_path, c.content);
    reload();
    // The file is read on first use and not inside reload(), so a capture opened here still
    // catches the message about the damage.
    testing_support::LogCapture log;
    EXPECT_TRUE(store()->getBoolForKey("isMusicOpen", true));
    EXPECT_EQ(store()->getStringForKey("Box"), "");
    EXPECT_EQ(store()->getFloatForKey("Coint"), 0.0f);
    // Three reads give one line, so the file is parsed and reported once, not again for each key.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count(_path), 1);

    store()->setIntegerForKey("after", 9);
    // A set changes memory only; the damaged bytes stay as they are until flush() replaces them.
    EXPECT_EQ(readText(_path), c.content);

    ASSERT_TRUE(store()->flush());
    reload();
    EXPECT_EQ(store()->getIntegerForKey("after"), 9);
    // Still the one line from before: the file written by the flush loads without complaint.
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

// What a write killed half-way leaves behind: the store is not disturbed, and
// at start the temporaries of writers that are gone are removed.
TEST_F(UserDefaultTest, StaleTemporaryFilesAreRemovedAndTheStoreStays) {
  store()->setIntegerForKey("level", 4);
  ASSERT_TRUE(store()->flush());
  // The child exits at once and is waited for, which yields the id of a process that no longer
  // exists.
  pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  // _exit skips the exit handlers and stream buffers that the child inherited from the test
  // process.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // The name that this process's own next flush will use, here already taken by a broken file.
  const std::string ours = _path + ".tmp" + std::to_string(::getpid());
  const std::string stale = _path + ".tmp" + std::to_string(gone);
  // A live process may be flushing right now: its file stays.
  const std::string live = _path + ".tmp" + std::to_string(::getppid());
  // Begins like a temporary of the store, but a letter follows ".tmp" where the process id
  // belongs.
  const std::string notOurs = _path + ".tmpl";
  // Each stray holds a cut-off plist that mentions "level", so taking one for the store would
  // spoil the value read below.
  for (const auto& stray : {ours, stale, live, notOurs})
    writeText(stray, "<?xml version=\"1.0\"?><plist><dict><key>level</key><inte");

  testing_support::LogCapture log;
  reload();
  EXPECT_EQ(store()->getIntegerForKey("level"), 4);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(notOurs)) << "only <store>.tmp<pid> is the store's";
  store()->setIntegerForKey("level", 5);
  ASSERT_TRUE(store()->flush());
  reload();
  EXPECT_EQ(store()->getIntegerForKey("level"), 5);
  // Only the dead process's file is reported; the total of one line shows that the other strays
  // caused no message.
  EXPECT_EQ(log.count("left by a writer that is gone"), 1) << "at debug level";
  EXPECT_EQ(log.lines().size(), 1u);
  // Our own was reused and renamed into place.
  EXPECT_FALSE(fs::exists(ours));
  EXPECT_TRUE(fs::exists(live));
}

// A process killed at any moment of its flushes leaves a complete store: the
// last one it finished, never a mix of two or a partial file. Each round lets
// a writer flush a few generations and kills it wherever it happens to be.
TEST_F(UserDefaultTest, KillingAWriterNeverLeavesAPartialStore) {
  // Many keys make each flush write a large file, which gives the kill a chance to land in the
  // middle of one.
  constexpr int kKeys = 2000;
  constexpr int kRounds = 8;
  // The text names both key and generation, so a file mixed from two flushes shows: key 7 in
  // generation 3 must read "generation 3 of key 7".
  auto text = [](int key, int generation) {
    return "generation " + std::to_string(generation) + " of key " + std::to_string(key);
  };
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    reload();
    // Continues from what the previous round left on disk; in the first round the key is absent,
    // reads as 0, and the writer starts at 1.
    const int first = store()->getIntegerForKey("generation") + 1;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::setLogToStderr(false);
      for (int generation = first; generation < first + 100000; ++generation) {
        for (int k = 0; k < kKeys; ++k) store()->setStringForKey("key" + std::to_string(k), text(k, generation));
        // Set after the texts and before the single flush, so memory holds one complete generation
        // whenever it is written out.
        store()->setIntegerForKey("generation", generation);
        // The exit code shows up in the parent's assertion message and tells a failed flush (3)
        // from a writer that ran out of generations (0).
        if (!store()->flush()) ::_exit(3);
      }
      ::_exit(0);
    }

    // Watch the file until two more generations have landed; every version
    // seen on the way must be whole.
    int seen = 0;
    bool allWhole = true;
    // Stops once first + 1 has been read. The attempt limit keeps a stuck writer from hanging the
    // test: 100000 sleeps of 100 microseconds are at least ten seconds.
    for (int attempt = 0; attempt < 100000 && seen < first + 1; ++attempt) {
      // Before the first flush there is no file, and the attempt is skipped. Once open, the stream
      // stays with the version it opened, since a rename replaces the name and not the opened
      // file.
      std::ifstream in(_path, std::ios::binary);
      if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string content = ss.str();
        testing_support::LogCapture log;
        auto map = engine::FileUtils::getInstance()->getValueMapFromData(content.data(), content.size());
        // 2000 texts plus "generation" make 2001 entries; a file cut short or unreadable gives
        // fewer.
        if (map.size() != kKeys + 1) allWhole = false;
        if (map.count("generation")) seen = map["generation"].asInt();
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // SIGKILL cannot be caught, so a status without a signal means that the writer had already
    // exited.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;
    EXPECT_TRUE(allWhole);
    ASSERT_GE(seen, first + 1);

    testing_support::LogCapture log;
    reload();
    const int generation = store()->getIntegerForKey("generation");
    // The writer may finish more flushes between the last look and the kill, so the stored
    // generation can be newer than the one seen, but not older.
    EXPECT_GE(generation, seen);
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store()->getStringForKey("key" + std::to_string(k)), text(k, generation));
    // The killed writer's temporary, if it left one, is gone after the start.
    EXPECT_FALSE(fs::exists(_path + ".tmp" + std::to_string(child)));
    // The kill may or may not leave a temporary, so the number of lines is not fixed; whatever was
    // logged must be that one message.
    EXPECT_EQ(log.lines().size(), static_cast<size_t>(log.count("left by a writer that is gone")));
  }
}

}  // namespace
