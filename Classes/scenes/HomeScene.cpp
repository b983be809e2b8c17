#include "scenes/HomeScene.h"

#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "scenes/GrillSausageScene.h"
#include "ui/GameUILayoutLayer.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

using namespace engine;

bool HomeCart::init() {
  if (!Node::init()) return false;
  ArmatureDataManager::getInstance()->addArmatureFileInfo("truck/truck0.png", "truck/truck0.plist",
                                                          "truck/truck.ExportJson");
  Armature* truck = Armature::create("truck");
  if (truck) {
    truck->setPosition(0, 0);
    addChild(truck);
  }
  armature = truck;
  return true;
}

void HomeCart::runCar() {
  if (auto* truck = dynamic_cast<Armature*>(armature)) truck->getAnimation()->play("run", -1, 1);
}

bool HomeScene::init() {
  if (!ExtensionScene::init()) return false;
  Size visible = Director::getInstance()->getVisibleSize();
  Vec2 origin = Director::getInstance()->getVisibleOrigin();
  if (Sprite* bg = Sprite::create("content/start/start_bg.jpg")) {
    bg->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    bg->setLocalZOrder(0);
    addChildToBGLayer(bg);
  }
  if (Sprite* logo = Sprite::create("content/start/logo.png")) {
    logo->setPosition(origin + Vec2(visible.width / 2, visible.height * 0.75f));
    logo->setLocalZOrder(2);
    addChildToContentLayer(logo);
  }
  if (HomeCart* cart = HomeCart::create()) {
    cart->setPosition(origin + Vec2(visible.width / 2, visible.height * 0.3f));
    cart->setLocalZOrder(1);
    addChildToContentLayer(cart);
    cart->runCar();
  }
  if (uiLayout) uiLayout->showHomeUILayout(true);
  return true;
}

// The start button leads to the first step of the regular line for now; the
// style choice comes with the home screen's own work.
void HomeScene::onButtonCallback(ui::Button* button) {
  if (button && button->getTag() == kTagStart) {
    SingleTon<GameDataManager>::getInstance()->packageStyle = PackageStyle::Regular;
    SceneManager::replaceTheScene<GrillSausageScene>(true, -1);
    return;
  }
  ExtensionScene::onButtonCallback(button);
}
