// Desktop entry point: a window when a display is there, otherwise a scripted
// player drives the game headless and writes screenshots.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CommandLine.h"
#include "GameEntry.h"
#include "ScriptedPlayer.h"
#include "StopSignals.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "roads/Roads.h"

namespace {
// The name a player knows the game by (the GL view keeps its own inside the engine).
constexpr const char* kWindowTitle = "Sausage Snack";
// In the writable folder: the whole log of the last run, debug lines included.
constexpr const char* kLogFileName = "sausage-snack.log";
// A bound on the whole road, in frames (1/60 s each): a road that hangs fails.
constexpr unsigned long kRoadFrameLimit = 60 * 60 * 20;
// A process ended by a signal exits with 128 + the signal's number, as shells expect.
constexpr int kSignalExitBase = 128;

#ifndef SNACK_BUILD_DIR
#define SNACK_BUILD_DIR "build"
#endif
// Everything a scripted run writes stays in the build folder, whichever
// folder the game is started from: the screenshots, the writable folder (the
// store, the snack pictures, the log) and the pictures folder of the album.
// The game's and the demo's stay apart.
const std::string kBuildDir = SNACK_BUILD_DIR;
const std::string kGameScreenshots = kBuildDir + "/screenshots";
const std::string kDemoScreenshots = kBuildDir + "/screenshots-demo";
const std::string kGameWritable = kBuildDir + "/play-writable/";
const std::string kDemoWritable = kBuildDir + "/demo-writable/";
const std::string kScriptedPictures = kBuildDir + "/pictures";

// SNACK_LOG_LEVEL=debug (or verbose, info, warning, error) sets the terminal's
// threshold; --verbose is the same as verbose and wins.
void setTerminalLevel(bool verbose) {
  engine::LogLevel level = engine::LogLevel::Info;
  if (const char* setting = std::getenv("SNACK_LOG_LEVEL"); setting && *setting) {
    if (!engine::parseLogLevel(setting, &level))
      engine::logWarning("SNACK_LOG_LEVEL=%s is not one of verbose, debug, info, warning, error; using info", setting);
  }
  if (verbose) level = engine::LogLevel::Verbose;
  engine::setTerminalLogLevel(level);
}

void useResources(const CommandLine& line) {
#ifdef SNACK_ASSET_ROOT
  // The generated tree by default; SNACK_RESOURCE_ROOT or --resources win.
  if (!std::getenv("SNACK_RESOURCE_ROOT")) engine::FileUtils::getInstance()->setResourceRoot(SNACK_ASSET_ROOT);
#endif
  if (!line.resources.empty()) engine::FileUtils::getInstance()->setResourceRoot(line.resources);
}

// Before the host starts: it reads the pictures folder from the environment.
// A writable folder named by SNACK_WRITABLE_PATH is still used; the user's
// pictures folder never is.
void keepScriptedRunInBuildFolder(bool demo) {
  const char* chosen = std::getenv("SNACK_WRITABLE_PATH");
  if (!chosen || !*chosen) engine::FileUtils::getInstance()->setWritablePath(demo ? kDemoWritable : kGameWritable);
  setenv("XDG_PICTURES_DIR", kScriptedPictures.c_str(), 1);
}

// Ends the game at the frame after a stop signal, as closing the window does.
void endOnStopSignal() {
  static bool ending = false;
  if (ending || !stopSignal()) return;
  ending = true;
  engine::logInfo("%s: ending the game", stopSignalName(stopSignal()));
  engine::Director::getInstance()->end();
}

// For timing the start-up (benchmarks/window_bench.cpp): the moment the first
// frame was shown, on the steady clock every process shares.
void reportFirstFrame(unsigned long) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("first frame shown at %lld ns\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  std::fflush(stdout);
}

// The scripted run's last line: what it wrote, and where the log is.
void reportScriptedRun(const ScriptedPlayer& player, const std::string& screenshots) {
  const int written = player.screenshotsWritten();
  const std::string log = engine::logFilePath();
  engine::logInfo("%d screenshot%s written to %s/%s%s%s", written, written == 1 ? "" : "s", screenshots.c_str(),
                  log.empty() ? "" : " (the whole log: ", log.c_str(), log.empty() ? "" : ")");
}

int badArguments(const std::string& program, const std::string& error) {
  std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", program.c_str(), error.c_str(), program.c_str());
  return kExitBadArguments;
}
}  // namespace

int main(int argc, char** argv) {
  catchStopSignals();
  const std::string program = std::filesystem::path(argc > 0 ? argv[0] : "sausage_snack").filename().string();
  const CommandLine line = parseCommandLine(argc, argv);
  if (!line.error.empty()) return badArguments(program, line.error);
  if (line.help) {
    std::fputs(usageText(program).c_str(), stdout);
    return 0;
  }
  useResources(line);
  if (line.headless) setenv("SNACK_HEADLESS", "1", 1);
  setTerminalLevel(line.verbose);

  engine::Application::Options options = engine::Application::defaultOptions();
  options.windowTitle = kWindowTitle;
  const bool scripted = line.scripted || options.headless;
  const std::string screenshots =
      !line.screenshots.empty() ? line.screenshots : line.demo ? kDemoScreenshots : kGameScreenshots;
  if (scripted) keepScriptedRunInBuildFolder(line.demo);
  engine::setLogFile(engine::FileUtils::getInstance()->getWritablePath() + kLogFileName);

  ScriptedPlayer player(screenshots);
  std::function<void(unsigned long)> modeHook;
  if (scripted) {
    player.setSteps(line.demo ? road::demoRoad() : road::gameRoad());
    options.headless = true;
    options.maxFrames = kRoadFrameLimit;
    modeHook = [&player](unsigned long frame) {
      player.afterFrame(frame);
      if (player.finished()) engine::Director::getInstance()->end();
    };
    engine::logInfo("no display or --script: a scripted player drives the %s; screenshots go to %s/",
                    line.demo ? "demo" : "game", screenshots.c_str());
  } else if (line.firstFrameOnly) {
    options.maxFrames = 1;
    modeHook = reportFirstFrame;
  }
  options.afterFrame = [modeHook](unsigned long frame) {
    endOnStopSignal();
    // The game is ending: the road takes no further step.
    if (modeHook && !stopSignal()) modeHook(frame);
  };
  engine::Application::setOptions(options);
  auto app = line.demo ? createDemoApplication() : createGameApplication();
  int rc = app->run();
  engine::UserDefault::getInstance()->flush();
  const bool playedToTheEnd = !player.failed() && player.finished();
  if (scripted && !playedToTheEnd && !stopSignal())
    engine::logError("scripted player: the road was not played to its end");
  if (scripted) reportScriptedRun(player, screenshots);
  if (stopSignal()) return kSignalExitBase + stopSignal();
  if (!scripted) return rc;
  return playedToTheEnd ? rc : 1;
}
