/*
 * Stacks three layers in a scene, background at z-order 0, content at 100 and interface at 200,
 * with the button bar inside the top one. A tap on the bar passes through the virtual
 * onButtonCallback, whose base version stores sceneStep in GameUIEvent before handing over the
 * tag. Drag items forward their touches to virtual hooks, so a subclass overrides the hooks and
 * leaves the item's callbacks alone. The layers are null until init has run, so nodes can be added
 * only after it.
 */
#include "app/ExtensionScene.h"

#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "app/SceneManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "scenes/HomeScene.h"
#include "ui/Dialog.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;

ExtensionScene::~ExtensionScene() { NotificationCenter::getInstance()->removeAllObservers(this); }

bool ExtensionScene::init() {
  if (!Layer::init()) return false;
  bgLayer = Layer::create();
  bgLayer->setLocalZOrder(0);
  addChild(bgLayer);
  contentLayer = Layer::create();
  contentLayer->setLocalZOrder(100);
  addChild(contentLayer);
  uiLayer = Layer::create();
  uiLayer->setLocalZOrder(200);
  addChild(uiLayer);
  uiLayout = GameUILayoutLayer::create();
  // A missing bar does not fail init; uiLayout then stays null, and code using it has to check.
  if (uiLayout) {
    uiLayer->addChild(uiLayout);
    uiLayout->setLocalZOrder(10);
    uiLayout->buttonCallback = [this](ui::Button* button) { onButtonCallback(button); };
  }
  return true;
}

void ExtensionScene::onEnter() {
  Layer::onEnter();
  KeypadDispatchCenter::getInstance()->addDelegate(this);
}

void ExtensionScene::onEnterTransitionDidFinish() {
  Layer::onEnterTransitionDidFinish();
  SceneManager::sceneArrived();
}

void ExtensionScene::onExit() {
  KeypadDispatchCenter::getInstance()->removeDelegate(this);
  Layer::onExit();
}

namespace {
// An item whose picture could not be made comes as null and is left out.
void addAtItsOwnZOrder(Layer* layer, Node* node) {
  if (node) layer->addChild(node, node->getLocalZOrder());
}
}  // namespace

void ExtensionScene::addChildToBGLayer(Node* node) { addAtItsOwnZOrder(bgLayer, node); }
void ExtensionScene::addChildToContentLayer(Node* node) { addAtItsOwnZOrder(contentLayer, node); }
void ExtensionScene::addChildToUILayer(Node* node) { addAtItsOwnZOrder(uiLayer, node); }

void ExtensionScene::onButtonCallback(ui::Button* button) {
  // GameUIEvent is shared by the scenes, so the step is rewritten on each tap before its next
  // button reads it. A null button becomes tag -1, which the dispatcher ignores.
  SingleTon<GameUIEvent>::getInstance()->currentStep = sceneStep;
  SingleTon<GameUIEvent>::getInstance()->onButtonCallback(button ? button->getTag() : -1);
}

DragNode* ExtensionScene::_createDrageNode(std::string file, bool touchEnabled) {
  DragNode* item = DragNode::create(file);
  if (!item) return nullptr;
  item->setLimitRect(Rect(0, 90, visibleSize.width, visibleSize.height));
  item->setTouchEnabled(touchEnabled);
  // The callbacks hold a plain pointer to the scene, so the item must not receive touches after
  // the scene is gone.
  item->beganCallback = [this](DragNode* n, Vec2 p) { dragNodeTouchBegin(n, p); };
  item->movedCallback = [this](DragNode* n, Vec2 p) { dragNodeTouchMoved(n, p); };
  item->endedCallback = [this](DragNode* n, Vec2 p) { dragNodeTouchEnded(n, p); };
  item->clickedCallback = [this](DragNode* n, Vec2 p) { dragNodeClicked(n, p); };
  return item;
}

void ExtensionScene::onKeyBackClicked() {
  Scene* running = Director::getInstance()->getRunningScene();
  if (!running) return;
  // Looking for an open dialog first makes a second back press close it instead of stacking
  // another one on top.
  if (Node* open = running->getChildByTag(9999)) {
    // An open dialog closes without running any of its callbacks.
    open->removeFromParent();
    return;
  }
  Dialog* dialog = Dialog::showOnRunningScene(Size(504, 360), 2, "Are you sure you want to leave this page?");
  if (!dialog) return;
  // Captures nothing, so it does not depend on this scene when the player confirms later.
  dialog->onConfirm = [](void*) {
    SingleTon<AudioHelp>::getInstance()->stopLoopEffect();
    SceneManager::leaveTo<HomeScene>();
  };
}
