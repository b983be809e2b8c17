/*
 * Small helpers that cooking steps call to move food, swap pictures and run a pour. An item keeps
 * its attachment in its user data, and backHome uses that link to restore the shadow. startPour
 * adds the bottle, stream and liquid to the scene's content layer and returns them as a Pour,
 * which the caller keeps for endPour.
 */
#include "scenes/KitchenStep.h"

#include <random>

#include "app/AnimationHelp.h"
#include "app/AudioHelp.h"
#include "app/ExtensionScene.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/ActionsEase.h"
#include "engine/render/TextureCache.h"
#include "scenes/CookingStep.h"
#include "ui/ContainerNode.h"
#include "ui/DragNode.h"

using namespace engine;

namespace kitchen {

AudioHelp* audio() { return SingleTon<AudioHelp>::getInstance(); }

void backHome(DragNode* item, bool retouch) {
  if (retouch) item->setTouchEnabled(false);
  // Touches return only in the arrival callback, so with retouch the item cannot be grabbed
  // midway. The attachment is looked up then too, not at the start.
  item->back(0, [item, retouch] {
    if (ContainerNode* attachment = attachmentOf(item)) attachment->showShadow(true);
    if (retouch) item->setTouchEnabled(true);
  });
}

void placeAt(Node* node, float x, float y) { RWVisibleRect::setPositionAdapted(node, x, y, kBorderNone, kBorderNone); }

void slideIn(DragNode* item, const Vec2& by, float seconds, float delay, bool backOut) {
  ActionInterval* move = MoveBy::create(seconds, by);
  // Only the move is eased; the delay is put in front afterwards and keeps its full length.
  if (backOut) move = EaseBackOut::create(move);
  slideHome(item, by, Sequence::create(DelayTime::create(delay), move));
}

RepeatForever* wobble(float d) {
  return RepeatForever::create(Sequence::create(MoveBy::create(0.1f, Vec2(d, d)), MoveBy::create(0.1f, Vec2(-d, -d))));
}

void showPicture(Sprite* sprite, const std::string& file) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!sprite || !texture) return;
  sprite->setTexture(texture);
  const Size& size = texture->getContentSize();
  // The rectangle follows the new texture, so a picture of another size is not cut to the old one.
  sprite->setTextureRect(Rect(0, 0, size.width, size.height));
}

float randomTurn() {
  static std::mt19937 draw{std::random_device{}()};
  // The remainder 0 to 29 gives turns of 0 to 348 degrees; 360 would repeat 0.
  return 12.0f * static_cast<float>(draw() % 30);
}

ContainerNode* attachmentOf(DragNode* item) {
  // The cast is unchecked, so a DragNode's user data must be a ContainerNode or null.
  return item ? static_cast<ContainerNode*>(item->getUserData()) : nullptr;
}

Pour startPour(ExtensionScene* scene, const Vec2& at, const PourPictures& pictures, const Vec2& liquidAt) {
  Pour pour;
  pour.bottle = spriteOf(scene->localPath(pictures.bottle));
  pour.bottle->setPosition(at);
  scene->addChildToContentLayer(pour.bottle);
  pour.stream = spriteOf(scene->localPath(pictures.stream));
  pour.stream->setPosition(at);
  pour.stream->setLocalZOrder(10);
  scene->addChildToContentLayer(pour.stream);
  pour.stream->runAction(
      Repeat::create(AnimationHelp::createAnimate(scene->localPath(pictures.streamFrames), pictures.first,
                                                  pictures.last, true, true, 0.2f, 1),
                     10));
  audio()->playPourWaterEffect();

  pour.liquid = spriteOf(scene->localPath(pictures.liquid));
  placeAt(pour.liquid, liquidAt.x, liquidAt.y);
  pour.liquid->setOpacity(0);
  pour.liquid->setScale(0.2f);
  scene->addChildToContentLayer(pour.liquid);
  // Growing and fading start together after 0.3 s: full size comes at 1.1 s, full opacity at 1.3
  // s.
  pour.liquid->runAction(
      Sequence::create(DelayTime::create(0.3f), Spawn::create(ScaleTo::create(0.8f, 1.0f), FadeIn::create(1.0f))));
  return pour;
}

// The bottle and the liquid stay in the scene for the caller to deal with.
void endPour(const Pour& pour) {
  pour.stream->removeFromParent();
  audio()->stopPourWaterEffect();
}

}  // namespace kitchen
