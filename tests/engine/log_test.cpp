/*
 * Sends lines through the engine's log and checks where they arrive: on the terminal, in a sink
 * and in a log file. A level threshold, a tag switch and an on/off switch narrow the terminal
 * alone; the sink and the file still get the line. These settings and the open file are global, so
 * tests that change them declare a guard first and close the file with an empty path before
 * reading it. The file tests also follow a log over several starts, and through folders and
 * devices that refuse it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LogCapture.h"
#include "StderrCapture.h"
#include "engine/base/Log.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::StderrCapture;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a check that some text is absent also
// passes for a missing file.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts the terminal back as the rest of the suite expects it.
struct TerminalLevel {
  // Taken when the guard is declared, so declare it before the first change of level. The
  // destructor also runs when an ASSERT leaves the test early. Output to stderr is not remembered
  // but simply switched on again.
  LogLevel saved = terminalLogLevel();
  ~TerminalLevel() {
    setTerminalLogLevel(saved);
    setLogToStderr(true);
  }
};

// Six lines over five levels: log() and logDebug() both write at debug level. The texts differ so
// that each can be searched for by itself.
void oneLineOfEachLevel() {
  log("plain trace");
  logDebug("a debug line %d", 1);
  logInfo("screenshot: %s", "a.png");
  logWarning("missing file: %s", "b.png");
  logError("an error line");
  logTagged(LogLevel::Verbose, "from jni", "a verbose line");
}

}  // namespace

// The Info case, for example, lets info, warning and error through and holds back debug and
// verbose. The sink is counted too, and has to hold six lines whatever the threshold.
TEST(Log, TheTerminalShowsItsThresholdAndUpWhileSinksGetEveryLevel) {
  TerminalLevel keep;
  setLogToStderr(true);
  struct Case {
    LogLevel threshold;
    std::vector<std::string> shown, hidden;
  } cases[] = {
      {LogLevel::Info, {"screenshot: a.png", "missing file: b.png", "an error line"},
       {"plain trace", "a debug line 1", "a verbose line"}},
      {LogLevel::Debug, {"plain trace", "a debug line 1", "screenshot: a.png"}, {"a verbose line"}},
      {LogLevel::Verbose, {"plain trace", "[from jni] a verbose line"}, {}},
      {LogLevel::Error, {"an error line"}, {"screenshot: a.png", "missing file: b.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.threshold));
    setTerminalLogLevel(c.threshold);
    // A new capture per case, so the count of six starts from zero.
    LogCapture captured;
    StderrCapture terminal;
    oneLineOfEachLevel();
    std::string shown = terminal.text();
    terminal.restore();
    for (const auto& s : c.shown) EXPECT_NE(shown.find(s), std::string::npos) << s;
    for (const auto& h : c.hidden) EXPECT_EQ(shown.find(h), std::string::npos) << h;
    EXPECT_EQ(captured.lines().size(), 6u) << "tests capture every level";
  }
  // Quiet: nothing at all on the terminal, the sinks still get it.
  setLogToStderr(false);
  LogCapture captured;
  StderrCapture terminal;
  logError("an error line");
  EXPECT_EQ(terminal.text(), "");
  EXPECT_TRUE(captured.contains("an error line"));
}

TEST(Log, TheFileHoldsEveryLevelWithTimeAndLevel) {
  TerminalLevel keep;
  setLogToStderr(false);
  // The process id keeps runs at the same time apart. Ids come round again, so a leftover folder
  // is removed first; an old log in it would be taken for the previous run.
  fs::path dir = fs::temp_directory_path() / ("snack-log-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Neither folder exists yet, so opening the log has to create both levels.
  fs::path file = dir / "deeper" / "game.log";
  ASSERT_TRUE(setLogFile(file.string())) << "the folder is made";
  EXPECT_EQ(logFilePath(), file.string());
  oneLineOfEachLevel();
  // An empty path closes the file and counts as success.
  ASSERT_TRUE(setLogFile(""));
  EXPECT_EQ(logFilePath(), "");
  logInfo("after the file is closed");
  std::string text = readFile(file);
  // The leading space and the newline are part of the check: the level letter follows the time,
  // and the message ends the line. A tag goes in brackets before the message.
  for (const char* expected : {" D plain trace\n", " D a debug line 1\n", " I screenshot: a.png\n",
                               " W missing file: b.png\n", " E an error line\n", " V [from jni] a verbose line\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("after the file is closed"), std::string::npos);
  // "12:34:56.789 D ...": the time of day first.
  ASSERT_GE(text.size(), 13u);
  EXPECT_EQ(text[2], ':');
  EXPECT_EQ(text[8], '.');

  // A second run empties the file: it holds the last run only, and the run
  // before is kept beside it.
  ASSERT_TRUE(setLogFile(file.string()));
  logInfo("second run");
  setLogFile("");
  EXPECT_EQ(readFile(file).find("plain trace"), std::string::npos);
  EXPECT_NE(readFile(file).find("second run"), std::string::npos);
  // The suffix is added to the full name, giving game.log.1. It must match the first run's text
  // exactly, time stamps included.
  const fs::path previous = file.string() + ".1";
  EXPECT_EQ(readFile(previous), text);
  // One run back only: the third start replaces what the first left.
  ASSERT_TRUE(setLogFile(file.string()));
  logInfo("third run");
  setLogFile("");
  EXPECT_NE(readFile(previous).find("second run"), std::string::npos);
  EXPECT_EQ(readFile(previous).find("plain trace"), std::string::npos);
  EXPECT_NE(readFile(file).find("third run"), std::string::npos);

  // A file that cannot be made: false and a warning; the log goes on.
  LogCapture captured;
  // A plain file where a folder is needed makes the path impossible to create. The temporary
  // stream closes at the end of the statement.
  std::ofstream(dir / "a-file") << "x";
  EXPECT_FALSE(setLogFile((dir / "a-file" / "game.log").string()));
  EXPECT_TRUE(captured.contains("cannot write the log file"));
  EXPECT_EQ(logFilePath(), "");
  fs::remove_all(dir);
}

TEST(Log, AFileThatCannotTakeALineIsGivenUpWithOneLineOnTheTerminal) {
  TerminalLevel keep;
  setLogToStderr(true);
  setTerminalLogLevel(LogLevel::Info);
  // Opens like any file; every write fails as on a full disk. It is not
  // moved away as a previous log either.
  const std::string full = "/dev/full";
  ASSERT_TRUE(fs::exists(full));
  // Opening succeeds, so the trouble shows only when a line is written.
  ASSERT_TRUE(setLogFile(full));
  LogCapture captured;
  StderrCapture terminal;
  // Debug lies below the Info threshold, so neither line belongs on the terminal; what appears
  // there is the report of the failed write. The second line must not bring another report.
  logDebug("a line the disk has no room for");
  logDebug("and another");
  std::string shown = terminal.text();
  terminal.restore();
  const std::string said = "cannot write the log file /dev/full";
  EXPECT_EQ(captured.count(said), 1);
  size_t at = shown.find(said);
  // Has to stop the test when nothing is found: npos + 1 wraps to 0, and the next search would
  // start from the beginning.
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_EQ(shown.find(said, at + 1), std::string::npos) << "said once: " << shown;
  EXPECT_EQ(logFilePath(), "") << "nobody is pointed to a log that stays empty";
  EXPECT_TRUE(fs::exists(full));
  // Keeping a previous log means renaming it with this suffix, which must not happen to a device.
  EXPECT_FALSE(fs::exists(full + ".1"));
}

TEST(Log, ATagKeptOffTheTerminalStillReachesSinksAndFile) {
  TerminalLevel keep;
  setLogToStderr(true);
  setTerminalLogLevel(LogLevel::Info);
  fs::path file = fs::temp_directory_path() / ("snack-log-tag-" + std::to_string(::getpid()) + ".log");
  ASSERT_TRUE(setLogFile(file.string()));
  setTerminalShowsTag("from jni", false);
  LogCapture captured;
  StderrCapture terminal;
  // Error passes the Info threshold, so the tag setting is the one thing that can hide this line.
  logTagged(LogLevel::Error, "from jni", "a call without a host");
  logTagged(LogLevel::Error, "host", "another tag");
  logError("no tag");
  // Checks that the setting can be undone, and leaves the tag visible for the tests that follow.
  setTerminalShowsTag("from jni", true);
  logTagged(LogLevel::Error, "from jni", "shown again");
  std::string shown = terminal.text();
  terminal.restore();
  setLogFile("");
  EXPECT_EQ(shown.find("a call without a host"), std::string::npos) << shown;
  for (const char* s : {"[host] another tag", "no tag", "[from jni] shown again"})
    EXPECT_NE(shown.find(s), std::string::npos) << s;
  EXPECT_TRUE(captured.contains("[from jni] a call without a host"));
  EXPECT_NE(readFile(file).find(" E [from jni] a call without a host"), std::string::npos);
  fs::remove(file);
  fs::remove(file.string() + ".1");
}

TEST(Log, LevelNamesOfTheSetting) {
  struct Case {
    const char* text;
    bool ok;
    LogLevel level;
  } cases[] = {{"debug", true, LogLevel::Debug},     {"DEBUG", true, LogLevel::Debug},
               {"verbose", true, LogLevel::Verbose}, {"info", true, LogLevel::Info},
               {"warning", true, LogLevel::Warn},    {"warn", true, LogLevel::Warn},
               {"error", true, LogLevel::Error},     {"loud", false, LogLevel::Info},
               {"", false, LogLevel::Info}};
  for (const Case& c : cases) {
    // Info is set beforehand, so the two rejected names also show that a failed parse leaves the
    // caller's level alone.
    LogLevel level = LogLevel::Info;
    EXPECT_EQ(parseLogLevel(c.text, &level), c.ok) << c.text;
    EXPECT_EQ(level, c.level) << c.text;
  }
}
