/*
 * Builds one still picture with a truck and hands control to the style choice once a timed
 * sequence on the truck ends. init runs _initData first because localPath uses the path set there,
 * then places the nodes, makes the choice from the scene and the truck, and starts the actions.
 */
#include "scenes/ChoosePackageScene.h"

#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "scenes/HomeCart.h"
#include "scenes/StyleChoice.h"

using namespace engine;

void ChoosePackageScene::_initData() { setExPath("content/start/"); }

void ChoosePackageScene::onExit() { ExtensionScene::onExit(); }

bool ChoosePackageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  const float W = visibleSize.width, H = visibleSize.height;

  Sprite* background = Sprite::create(localPath("start_bg.jpg"));
  if (!background) background = Sprite::create();
  background->setPosition(W / 2, H / 2);
  addChildToBGLayer(background);

  HomeCart* truck = HomeCart::create();
  truck->setPosition(W / 2 + 50, H / 2);
  truck->setLocalZOrder(1);
  addChildToContentLayer(truck);
  truck->runCar();
  truck->setName("cart");

  StyleChoice choice = StyleChoice::make(this, truck);

  // Both already stand at scale 1: the first 1.5 s only wait.
  background->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(1.0f, 1.0f)));
  // The choice is a local variable, so the callback holds its own copy for use after init has
  // returned.
  truck->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(1.0f, 1.0f),
                                    CallFunc::create([choice] { choice.open(false); })));

  SingleTon<AudioHelp>::getInstance()->playBackGroundMusic("background.mp3");
  return true;
}
