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

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts the terminal back as the rest of the suite expects it.
struct TerminalLevel {
  LogLevel saved = terminalLogLevel();
  ~TerminalLevel() {
    setTerminalLogLevel(saved);
    setLogToStderr(true);
  }
};

void oneLineOfEachLevel() {
  log("plain trace");
  logDebug("a debug line %d", 1);
  logInfo("screenshot: %s", "a.png");
  logWarning("missing file: %s", "b.png");
  logError("an error line");
  logTagged(LogLevel::Verbose, "from jni", "a verbose line");
}

}  // namespace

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
  fs::path dir = fs::temp_directory_path() / ("snack-log-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path file = dir / "deeper" / "game.log";
  ASSERT_TRUE(setLogFile(file.string())) << "the folder is made";
  EXPECT_EQ(logFilePath(), file.string());
  oneLineOfEachLevel();
  ASSERT_TRUE(setLogFile(""));
  EXPECT_EQ(logFilePath(), "");
  logInfo("after the file is closed");
  std::string text = readFile(file);
  for (const char* expected : {" D plain trace\n", " D a debug line 1\n", " I screenshot: a.png\n",
                               " W missing file: b.png\n", " E an error line\n", " V [from jni] a verbose line\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("after the file is closed"), std::string::npos);
  // "12:34:56.789 D ...": the time of day first.
  ASSERT_GE(text.size(), 13u);
  EXPECT_EQ(text[2], ':');
  EXPECT_EQ(text[8], '.');

  // A second run empties the file: it holds the last run only.
  ASSERT_TRUE(setLogFile(file.string()));
  logInfo("second run");
  setLogFile("");
  EXPECT_EQ(readFile(file).find("plain trace"), std::string::npos);
  EXPECT_NE(readFile(file).find("second run"), std::string::npos);

  // A file that cannot be made: false and a warning; the log goes on.
  LogCapture captured;
  std::ofstream(dir / "a-file") << "x";
  EXPECT_FALSE(setLogFile((dir / "a-file" / "game.log").string()));
  EXPECT_TRUE(captured.contains("cannot write the log file"));
  EXPECT_EQ(logFilePath(), "");
  fs::remove_all(dir);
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
    LogLevel level = LogLevel::Info;
    EXPECT_EQ(parseLogLevel(c.text, &level), c.ok) << c.text;
    EXPECT_EQ(level, c.level) << c.text;
  }
}
