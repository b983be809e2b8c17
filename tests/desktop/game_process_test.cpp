// The built game run as a player runs it, in a process of its own: what it
// answers to --help and to arguments it does not understand, and how a stop
// signal ends it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game's first scene can take long to come up on a busy machine or under
// the sanitizers; ending it must not.
constexpr std::chrono::seconds kStartLimit{240};
constexpr std::chrono::seconds kEndLimit{60};
constexpr std::chrono::seconds kAnswerLimit{30};

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A folder of this test's own, gone afterwards.
struct Scratch {
  fs::path root = fs::temp_directory_path() /
                  ("snack-game-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Scratch() {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// The game with the arguments, the environment of the test with the changes
// (an empty value takes the variable away), stdout and stderr each to a file.
class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& changes,
              const fs::path& folder)
      : _out(folder / "stdout"), _err(folder / "stderr") {
    std::vector<std::string> args{SNACK_GAME_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (!changes.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
      if (!value.empty()) env.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    _pid = ::fork();
    if (_pid == 0) {
      int out = ::open(_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = ::open(_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }
  ~GameProcess() {
    if (_pid > 0 && !_ended) {
      ::kill(_pid, SIGKILL);
      ::waitpid(_pid, nullptr, 0);
    }
  }

  // The exit code, or -1 when it did not end in time (or ended by a signal).
  int waitForExit(std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      int status = 0;
      if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        _ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  void signal(int number) { ::kill(_pid, number); }
  std::string out() const { return readFile(_out); }
  std::string err() const { return readFile(_err); }

 private:
  fs::path _out, _err;
  pid_t _pid = -1;
  bool _ended = false;
};

bool waitForText(const fs::path& file, const std::string& text, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (readFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(GameProcess, HelpListsTheOptionsAndEnds) {
  Scratch scratch;
  const fs::path writable = scratch.root / "writable";
  for (const char* asked : {"--help", "-h"}) {
    GameProcess game({"--demo", asked}, {{"SNACK_WRITABLE_PATH", writable.string()}}, scratch.root);
    ASSERT_EQ(game.waitForExit(kAnswerLimit), 0) << asked;
    const std::string out = game.out();
    EXPECT_EQ(out.rfind("Usage: sausage_snack [options]", 0), 0u) << out;
    for (const char* option : {"--headless", "--script", "--screenshots DIR", "--resources DIR", "--demo",
                               "--verbose", "--exit-after-first-frame", "SNACK_WRITABLE_PATH"})
      EXPECT_NE(out.find(option), std::string::npos) << option;
    EXPECT_EQ(game.err(), "");
    EXPECT_FALSE(fs::exists(writable)) << "the game did not start";
  }
}

TEST(GameProcess, ArgumentsItDoesNotUnderstandAreSaidOnOneLine) {
  Scratch scratch;
  const fs::path writable = scratch.root / "writable";
  struct Case {
    std::vector<std::string> arguments;
    std::string said;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--headless", "--screenshots"}, "--screenshots needs a folder"},
      {{"pictures"}, "unexpected argument pictures"},
  };
  for (const Case& c : cases) {
    GameProcess game(c.arguments, {{"SNACK_WRITABLE_PATH", writable.string()}}, scratch.root);
    EXPECT_EQ(game.waitForExit(kAnswerLimit), 2) << c.said;
    EXPECT_EQ(game.err(), "sausage_snack: " + c.said + " (sausage_snack --help lists the options)\n");
    EXPECT_EQ(game.out(), "");
    EXPECT_FALSE(fs::exists(writable)) << "the game did not start";
  }
}

// Starts the scripted game, lets it reach the home screen, sends the signal:
// the game ends itself at once, with the store written and the log closed.
struct Seen {
  std::string terminal, logFile;
};
Seen endBySignal(int number, const std::string& javaVM) {
  Scratch scratch;
  const fs::path writable = scratch.root / "writable";
  const fs::path log = writable / "sausage-snack.log";
  GameProcess game({"--headless", "--screenshots", (scratch.root / "shots").string()},
                   {{"SNACK_WRITABLE_PATH", writable.string()}, {"SNACK_JAVA_VM", javaVM}}, scratch.root);
  if (!waitForText(log, "scene: HomeScene", kStartLimit)) {
    ADD_FAILURE() << "the home screen never came up\n" << game.err();
    return {};
  }
  game.signal(number);
  EXPECT_EQ(game.waitForExit(kEndLimit), 128 + number) << game.err();
  const std::string name = number == SIGTERM ? "SIGTERM" : "SIGINT";
  const std::string terminal = game.err();
  EXPECT_NE(terminal.find(name + ": ending the game"), std::string::npos) << terminal;
  EXPECT_EQ(terminal.find("the road was not played to its end"), std::string::npos) << terminal;
  EXPECT_TRUE(fs::is_regular_file(writable / "UserDefault.plist")) << "the store is written";
  EXPECT_NE(readFile(log).find(name + ": ending the game"), std::string::npos);
  return {terminal, readFile(log)};
}

TEST(GameProcess, SigtermEndsItCleanlyAndNoJavaVmIsSaidOnce) {
  const Seen seen = endBySignal(SIGTERM, "/nonexistent/libjvm.so");
  // Said once on the terminal; the calls that found no host are in the log file only.
  EXPECT_EQ(count(seen.terminal, "the host services answer their defaults"), 1) << seen.terminal;
  EXPECT_EQ(count(seen.terminal, "[from jni]"), 0) << seen.terminal;
  EXPECT_GT(count(seen.logFile, "[from jni]"), 0);
}

TEST(GameProcess, SigintEndsItCleanlyWithTheDesktopHost) { endBySignal(SIGINT, ""); }

}  // namespace
