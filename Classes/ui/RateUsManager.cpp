/*
 * Builds the rating prompt as one node tree on the running scene and routes both buttons to
 * _answer, which reports the choice, asks for the rating page on a yes and takes the tree down.
 * The callback is held by the manager, not by the prompt, so it is looked up when a button is
 * released.
 */
#include "ui/RateUsManager.h"

#include "app/GameDefines.h"
#include "bridges/KVRInternalLibManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using namespace engine;

void RateUsManager::showRateUs() {
  resultCallback = nullptr;
  Director* director = Director::getInstance();
  Scene* scene = director->getRunningScene();
  if (!scene) {
    logWarning("RateUsManager::showRateUs: no running scene");
    return;
  }

  Node* root = Node::create();
  scene->addChild(root, kPromptZOrder);
  // The root sits at the centre of the visible area, so the picture goes to (0, 0) and the dim
  // layer starts half a screen to the left and below.
  root->setPosition(director->getVisibleOrigin() + Vec2(visibleSize.width / 2, visibleSize.height / 2));

  auto* dim = LayerColor::create(Color4B(0, 0, 0, 255));
  dim->setOpacity(160);
  dim->setPosition(-visibleSize.width / 2, -visibleSize.height / 2);
  root->addChild(dim);

  Sprite* picture = Sprite::create("dialog/rateus.png");
  if (!picture) picture = Sprite::create();  // the buttons still work without it
  picture->setAnchorPoint(Vec2(0.5f, 0.5f));
  picture->setPosition(0, 0);
  root->addChild(picture);

  struct Choice {
    const char* image;
    Vec2 position;
    int result;
  };
  for (const Choice& choice : {Choice{"dialog/btn_sure.png", Vec2(310, 80), 1},
                               Choice{"dialog/btn_notnow.png", Vec2(140, 80), 0}}) {
    auto* button = ui::Button::create(choice.image);
    button->setPosition(choice.position);
    // The listener outlives the loop, so it captures a copy of the result rather than the loop's
    // reference.
    int result = choice.result;
    button->addTouchEventListener([this, root, result](Ref*, ui::Widget::TouchEventType type) {
      if (type == ui::Widget::TouchEventType::ENDED) _answer(root, result);
    });
    picture->addChild(button);
  }

  // While the prompt shows, touches reach only its two buttons.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch, and swallowing then keeps it from whatever lies behind the
  // root.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, root);
}

void RateUsManager::_answer(Node* root, int result) {
  // The callback may replace the running scene; the prompt then goes with
  // the old one, and stays alive until it is off its parent.
  RefPtr<Node> keep(root);
  // Runs a copy, because a callback that calls showRateUs clears resultCallback while it is still
  // executing.
  if (auto callback = resultCallback) callback(result);
  if (result == 1) KVRInternalLibManager::getInstance()->rateUs();
  root->removeFromParentAndCleanup(true);
}
