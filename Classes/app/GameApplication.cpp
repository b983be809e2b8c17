/*
 * Prepares the view, frame rate, visible area and configuration at launch, then opens the loading
 * scene. Going to the background stops the animation and pauses the effects; coming back reverses
 * both and asks for the cross-promotion ads.
 */
#include "app/GameApplication.h"

#include "app/AudioHelp.h"
#include "app/ConfigManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "app/SceneManager.h"
#include "app/SingleTon.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "framework/AdsManager.h"
#include "scenes/LoadingScene.h"

using namespace engine;

GameApplication* gameStartup() {
  logTagged(LogLevel::Debug, "main", "%s", "gameStartup");
  // Registered as the application singleton by the base; never deleted.
  return new GameApplication();
}

void GameApplication::initGLContextAttrs() {
  GLContextAttrs attrs{8, 8, 8, 8, 24, 8};
  GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
  Director* director = Director::getInstance();
  // An existing view is kept; one is created only when the director has none.
  if (!director->getOpenGLView()) director->setOpenGLView(createPlatformGLView("KORVE1070"));
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0f / 60);
  RWVisibleRect::setupVisibleRect(640, 960);
  // Read after the 640 by 960 setup and before the first scene, because scenes take measurements
  // from this global, such as the limits of drag items.
  visibleSize = director->getVisibleSize();
  SingleTon<ConfigManager>::getInstance()->loadFile("config/config.plist");
  SceneManager::replaceTheScene<LoadingScene>(false, -1);
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  Director::getInstance()->stopAnimation();
  SingleTon<AudioHelp>::getInstance()->pauseEffect();
}

void GameApplication::applicationWillEnterForeground() {
  Director::getInstance()->startAnimation();
  SingleTon<AudioHelp>::getInstance()->resumeEffect();
  AdsManager::getInstance()->showAds(kTypeCrosspromoAds);
}
