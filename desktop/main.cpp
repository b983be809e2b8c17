// Desktop entry point: a window when a display is there, otherwise a scripted
// player drives the game headless and writes screenshots.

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

int main(int argc, char** argv) {
  std::string screenshots = "screenshots";
#ifdef SNACK_ASSET_ROOT
  // The generated tree by default; SNACK_RESOURCE_ROOT or --resources win.
  if (!std::getenv("SNACK_RESOURCE_ROOT")) engine::FileUtils::getInstance()->setResourceRoot(SNACK_ASSET_ROOT);
#endif
  bool scripted = false;
  bool demo = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) setenv("SNACK_HEADLESS", "1", 1);
    else if (std::strcmp(argv[i], "--script") == 0) scripted = true;
    else if (std::strcmp(argv[i], "--demo") == 0) demo = true;
    else if (std::strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc) screenshots = argv[++i];
    else if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) engine::FileUtils::getInstance()->setResourceRoot(argv[++i]);
  }
  engine::Application::Options options = engine::Application::defaultOptions();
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
    engine::log("no display or --script: a scripted player drives the game; screenshots go to %s/",
                screenshots.c_str());
  }
  engine::Application::setOptions(options);
  auto app = demo ? createDemoApplication() : createGameApplication();
  int rc = app->run();
  if (scripted && (player.failed() || !player.finished())) {
    engine::log("scripted player: the road was not played to its end");
    return 1;
  }
  return rc;
}
