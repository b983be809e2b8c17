/*
 * Shows the loading picture and its armature, loads the game's data and then replaces itself with
 * the home scene. Two events open the way, the end of the animation and the end of preLoad, and
 * each calls onCallBack. They may come in either order, as only their count matters.
 */
#include "scenes/LoadingScene.h"

#include "app/AudioHelp.h"
#include "app/ConfigManager.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/PolygonHelp.h"
#include "app/SingleTon.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/AdsManager.h"
#include "scenes/HomeScene.h"

using namespace engine;

LoadingScene::~LoadingScene() = default;

bool LoadingScene::init() {
  if (!LayerColor::init()) return false;
  callbackCount = 0;
  Size visible = Director::getInstance()->getVisibleSize();
  if (Sprite* bg = Sprite::create("loading/loading.jpg")) {
    bg->setPosition(visible.width / 2, visible.height / 2);
    addChild(bg);
  }
  auto* data = ArmatureDataManager::getInstance();
  data->addArmatureFileInfo("loading/loading0.png", "loading/loading0.plist", "loading/loading.ExportJson");
  data->addArmatureFileInfo("loading/loading1.png", "loading/loading1.plist", "loading/loading.ExportJson");
  Armature* armature = Armature::create("loading");
  bool animationPlays = false;
  if (armature) {
    armature->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 200);
    addChild(armature);
    ArmatureAnimation* animation = armature->getAnimation();
    if (animation && animation->getMovementCount() > 0) {
      animation->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string&) {
        // Other movement events, such as the start, must not count, or the scene would change
        // early.
        if (type == MovementEventType::COMPLETE) onCallBack();
      });
      animation->playWithIndex(0, -1, 0);
      animationPlays = true;
    }
  }
  if (!animationPlays) {
    // Without a playable first movement the animation counts as done, so the
    // game moves on instead of waiting for an end that never comes.
    logWarning("LoadingScene: the \"loading\" armature has no first movement; not waiting for it");
    runAction(CallFunc::create([this] { onCallBack(); }));
  }
  // Run as an action, so init returns before the loading begins. The sequence counts the event
  // only after preLoad has returned, so the gate cannot open on unloaded data.
  runAction(Sequence::create(CallFunc::create([this] { preLoad(); }), CallFunc::create([this] { onCallBack(); }),
                             nullptr));
  SingleTon<AudioHelp>::getInstance()->playEffect("loading.mp3");
  return true;
}

void LoadingScene::preLoad() {
  // Added first, so that the config paths below can also be found under res/.
  FileUtils::getInstance()->addSearchPath("res/");
  SingleTon<PolygonHelp>::getInstance()->loadFile("config/polygon.plist");
  SingleTon<ConfigManager>::getInstance()->loadFile("config/config.plist");
  SingleTon<GameDataManager>::getInstance()->setup();
  AdsManager::getInstance()->preloadAllAds();
}

void LoadingScene::onCallBack() {
  ++callbackCount;
  // Tests for exactly 2, so a third event would not replace the scene again.
  if (callbackCount == 2) SceneManager::replaceTheScene<HomeScene>(true, -1);
}
