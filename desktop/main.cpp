// Desktop entry point: a window when a display is there, otherwise a scripted
// player drives the game headless and writes screenshots.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ScriptedPlayer.h"
#include "engine/scene/Director.h"
#include "roads/Roads.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "GameEntry.h"

namespace {
// The name a player knows the game by (the GL view keeps its own inside the engine).
constexpr const char* kWindowTitle = "Sausage Snack";
// In the writable folder: the whole log of the last run, debug lines included.
constexpr const char* kLogFileName = "sausage-snack.log";

#ifndef SNACK_BUILD_DIR
#define SNACK_BUILD_DIR "build"
#endif
// The game's and the demo's screenshots stay apart, in the build folder
// whichever folder the game is started from.
const std::string kGameScreenshots = std::string(SNACK_BUILD_DIR) + "/screenshots";
const std::string kDemoScreenshots = std::string(SNACK_BUILD_DIR) + "/screenshots-demo";

// SNACK_LOG_LEVEL=debug (or verbose, info, warning, error) sets the terminal's
// threshold; --verbose is the same as debug and wins.
void setTerminalLevel(bool verbose) {
  engine::LogLevel level = engine::LogLevel::Info;
  if (const char* setting = std::getenv("SNACK_LOG_LEVEL"); setting && *setting) {
    if (!engine::parseLogLevel(setting, &level))
      engine::logWarning("SNACK_LOG_LEVEL=%s is not one of verbose, debug, info, warning, error; using info", setting);
  }
  if (verbose) level = engine::LogLevel::Verbose;
  engine::setTerminalLogLevel(level);
}
}  // namespace

int main(int argc, char** argv) {
#ifdef SNACK_ASSET_ROOT
  // The generated tree by default; SNACK_RESOURCE_ROOT or --resources win.
  if (!std::getenv("SNACK_RESOURCE_ROOT")) engine::FileUtils::getInstance()->setResourceRoot(SNACK_ASSET_ROOT);
#endif
  bool scripted = false;
  bool demo = false;
  bool verbose = false;
  bool firstFrameOnly = false;
  std::string screenshots;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) setenv("SNACK_HEADLESS", "1", 1);
    else if (std::strcmp(argv[i], "--script") == 0) scripted = true;
    else if (std::strcmp(argv[i], "--demo") == 0) demo = true;
    else if (std::strcmp(argv[i], "--verbose") == 0) verbose = true;
    else if (std::strcmp(argv[i], "--exit-after-first-frame") == 0) firstFrameOnly = true;
    else if (std::strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc) screenshots = argv[++i];
    else if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) engine::FileUtils::getInstance()->setResourceRoot(argv[++i]);
  }
  if (screenshots.empty()) screenshots = demo ? kDemoScreenshots : kGameScreenshots;
  setTerminalLevel(verbose);
  engine::setLogFile(engine::FileUtils::getInstance()->getWritablePath() + kLogFileName);

  engine::Application::Options options = engine::Application::defaultOptions();
  options.windowTitle = kWindowTitle;
  if (options.headless) scripted = true;
  ScriptedPlayer player(screenshots);
  if (scripted) {
    player.setSteps(demo ? road::demoRoad() : road::gameRoad());
    options.headless = true;
    // A bound on the whole road, in frames (1/60 s each): a road that hangs fails.
    options.maxFrames = 60 * 60 * 20;
    options.afterFrame = [&player](unsigned long frame) {
      player.afterFrame(frame);
      if (player.finished()) engine::Director::getInstance()->end();
    };
    engine::logInfo("no display or --script: a scripted player drives the %s; screenshots go to %s/",
                    demo ? "demo" : "game", screenshots.c_str());
  } else if (firstFrameOnly) {
    // For timing the start-up (benchmarks/window_bench.cpp): the moment the
    // first frame was shown, on the steady clock every process shares.
    options.maxFrames = 1;
    options.afterFrame = [](unsigned long) {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      std::printf("first frame shown at %lld ns\n",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
      std::fflush(stdout);
    };
  }
  engine::Application::setOptions(options);
  auto app = demo ? createDemoApplication() : createGameApplication();
  int rc = app->run();
  if (!scripted) return rc;
  bool playedToTheEnd = !player.failed() && player.finished();
  if (!playedToTheEnd) engine::logError("scripted player: the road was not played to its end");
  engine::logInfo("%d screenshot%s written to %s/ (the whole log: %s)", player.screenshotsWritten(),
                  player.screenshotsWritten() == 1 ? "" : "s", screenshots.c_str(), engine::logFilePath().c_str());
  return playedToTheEnd ? rc : 1;
}
