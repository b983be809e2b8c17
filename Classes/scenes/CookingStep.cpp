/*
 * Holds free functions that the cooking scenes call at their start, while items arrive and at
 * their end. setUpCookingStep comes first, as it makes the scene's guideLayer; slideInTo works out
 * start and shift and leaves the move to slideHome; finishCookingStep is the last call and hands
 * over to the caller's `next`. No state is kept here between calls.
 */
#include "scenes/CookingStep.h"

#include "app/AudioHelp.h"
#include "app/ExtensionScene.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "ui/DragNode.h"
#include "ui/GuideLayer.h"

using namespace engine;

namespace {
constexpr int kGuideZOrder = 10;
constexpr int kFinishParticlesZOrder = 10;
}  // namespace

Sprite* spriteOf(const std::string& file) {
  Sprite* sprite = Sprite::create(file);
  return sprite ? sprite : Sprite::create();
}

Rect worldBoundingBox(const Node* node) {
  Rect box = node->getBoundingBox();
  if (node->getParent()) box.origin = node->getParent()->convertToWorldSpace(box.origin);
  return box;
}

Rect worldPictureBox(const DragNode* item) {
  Rect box = item->getDragSprite() ? item->getDragSprite()->getBoundingBox() : Rect();
  box.origin = item->convertToWorldSpace(box.origin);
  return box;
}

void setUpCookingStep(ExtensionScene* scene, const std::string& background) {
  // A missing picture leaves the background layer empty, and the hint layer is still made.
  if (Sprite* picture = Sprite::create(background)) {
    picture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    scene->addChildToBGLayer(picture);
  }
  scene->guideLayer = GuideLayer::create();
  scene->uiLayer->addChild(scene->guideLayer, kGuideZOrder);
}

void slideInTo(Node* node, Vec2 rest, float offsetX) {
  if (!node) return;
  RWVisibleRect::setPositionAdapted(node, rest.x, rest.y, kBorderNone, kBorderNone);
  // The shift comes after the adaptation. With x at rest 170 and offsetX -640 the node starts at
  // -470 and moves by +640.
  node->setPosition(node->getPosition() + Vec2(offsetX, 0));
  const Vec2 by(-offsetX, 0);
  slideHome(node, by, MoveBy::create(kSlideInSeconds, by));
}

void slideHome(Node* node, Vec2 by, FiniteTimeAction* move) {
  if (!node) return;
  auto* item = dynamic_cast<DragNode*>(node);
  // The home is set once, here: the move's end only opens the item to touches.
  if (item) item->setOrgPosition(node->getPosition() + by);
  // For a plate the cast gives null, so the callback does nothing when the move ends.
  node->runAction(Sequence::create(move, CallFunc::create([item] {
                                     if (item) item->setTouchEnabled(true);
                                   })));
}

void finishCookingStep(ExtensionScene* scene, std::function<void()> next) {
  AudioHelp* audio = SingleTon<AudioHelp>::getInstance();
  audio->playEffect("done.mp3");
  audio->_playEffectNiceWork();
  if (ParticleSystem* finish = ParticleSystem::create("particle/finish.plist")) {
    finish->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    finish->setAutoRemoveOnFinish(true);
    scene->uiLayer->addChild(finish, kFinishParticlesZOrder);
  }
  // The wait is an action of the scene itself, so `next` does not run if the scene is cleaned up
  // earlier.
  scene->runAction(Sequence::create(DelayTime::create(kStepFinishSeconds), CallFunc::create(std::move(next))));
}
