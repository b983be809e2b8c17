/*
 * Hangs extra pictures on a vessel and animates the pouring of its food. init has to store the
 * vessel first, since the other methods add to it or search it. The shadows are found again by
 * name, while the food clip and its sprite are kept in pointers, which is how addFood tells a
 * first call from a change of food and how pourFood knows whether there is food to tip.
 */
#include "ui/ContainerNode.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {
const char* const kFrontName = "front";
const char* const kShadowName = "shadow";
const char* const kFoodShadowName = "food_shadow";

// Tips a picture out: shrink while sliding, then fade.
void pour(Node* node, const Size& food, bool toLeft) {
  // The slide is a share of the food's size: food of 200 x 100 poured to the left moves by (-60,
  // -20).
  const Vec2 offset((toLeft ? -0.3f : 0.3f) * food.width, -0.2f * food.height);
  node->runAction(Sequence::create(Spawn::create(ScaleTo::create(1, 0.3f), MoveBy::create(1, offset)),
                                   FadeOut::create(0.3f)));
}
}  // namespace

void ContainerNode::_showPicture(Sprite* sprite, const std::string& image) {
  Texture2D* texture = TextureCache::getInstance()->addImage(image);
  if (!texture) return;
  sprite->setTexture(texture);
  const Size& size = texture->getContentSize();
  // The new picture may differ in size from the old one, so the rectangle is set to cover all of
  // it.
  sprite->setTextureRect(Rect(0, 0, size.width, size.height));
}

ContainerNode* ContainerNode::create(Node* owner) { return createObject<ContainerNode>(owner); }

bool ContainerNode::init(Node* owner) {
  if (!Node::init()) return false;
  // Refused here because the other methods use ownerNode without checking it.
  if (!owner) {
    logWarning("container: no vessel to attach to");
    return false;
  }
  ownerNode = owner;
  owner->addChild(this, 0);
  return true;
}

Sprite* ContainerNode::_makeSprite(const std::string& image) const { return Sprite::create(image); }

void ContainerNode::addFront(const std::string& image) {
  Sprite* front = _makeSprite(image);
  if (!front) return;
  front->setPosition(Vec2::ZERO);
  ownerNode->addChild(front, 5, kFrontName);
}

void ContainerNode::addShadow(const std::string& image, const Vec2& position) {
  Sprite* shadow = _makeSprite(image);
  if (!shadow) return;
  shadow->setPosition(position);
  ownerNode->addChild(shadow, -1, kShadowName);
}

void ContainerNode::showShadow(bool visible) {
  if (Node* shadow = ownerNode->getChildByName(kShadowName)) shadow->setVisible(visible);
}

void ContainerNode::addFood(const std::string& foodImage, const std::string& maskImage, const Vec2& position) {
  if (!foodClip) {
    Sprite* stencil = _makeSprite(maskImage.empty() ? foodImage : maskImage);
    // foodClip is still null at this point, so after a failed load the next call tries again, with
    // its own mask.
    if (!stencil) return;
    foodClip = ClippingNode::create(stencil);
    ownerNode->addChild(foodClip, 1);
  }
  foodClip->setAlphaThreshold(0.5f);
  if (foodSprite) {
    _showPicture(foodSprite, foodImage);
  } else {
    foodSprite = _makeSprite(foodImage);
    // The clip stays on the vessel without food; the next call finds it and only has to make the
    // sprite.
    if (!foodSprite) return;
    foodClip->addChild(foodSprite, 1);
  }
  foodSprite->setPosition(position);
}

void ContainerNode::addFoodShadow(const std::string& image, const Vec2& position) {
  Sprite* shadow = _makeSprite(image);
  if (!shadow) return;
  shadow->setPosition(position);
  ownerNode->addChild(shadow, 0, kFoodShadowName);
}

void ContainerNode::pourFood(bool toLeft) {
  if (foodSprite) pour(foodSprite, foodSprite->getContentSize(), toLeft);
  if (Node* shadow = ownerNode->getChildByName(kFoodShadowName)) {
    // Without food the shadow goes by its own size.
    pour(shadow, foodSprite ? foodSprite->getContentSize() : shadow->getContentSize(), toLeft);
  }
}
