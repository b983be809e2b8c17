#pragma once
// The game's application object: frame settings at launch, the first scene,
// and what happens when the app leaves the screen and comes back.

#include "engine/app/Application.h"

class GameApplication : public engine::Application {
 public:
  GameApplication() = default;
  ~GameApplication() override = default;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void initGLContextAttrs() override;
};

// The start-up entry point: logs, then makes the one application object.
GameApplication* gameStartup();
