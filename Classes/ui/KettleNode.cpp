/*
 * Nests the water sprite in a grid and the grid in a mask clip on the owner, so that ripples act
 * on the grid while pouring scales the sprite. addWater must come first: it builds this chain, and
 * the other operations do nothing without it.
 */
#include "ui/KettleNode.h"

#include "engine/actions/Actions.h"
#include "engine/actions/GridActions.h"

using namespace engine;

KettleNode* KettleNode::create(Node* owner) { return createObject<KettleNode>(owner); }

bool KettleNode::init(Node* owner) { return ContainerNode::init(owner); }

void KettleNode::addWater(const std::string& water, const std::string& maskImage, const Vec2& position) {
  waterImage = water;
  // Only the call that creates the clip uses the mask; later calls keep the first stencil.
  if (!foodClip) {
    Sprite* stencil = _makeSprite(maskImage);
    if (!stencil) return;
    foodClip = ClippingNode::create(stencil);
    ownerNode->addChild(foodClip, 1);
  }
  foodClip->setAlphaThreshold(0.5f);
  foodClip->setPosition(position);
  if (!waterGrid) {
    waterGrid = NodeGrid::create();
    foodClip->addChild(waterGrid);
  }
  if (waterSprite) {
    _showPicture(waterSprite, water);
  } else {
    waterSprite = _makeSprite(water);
    if (!waterSprite) return;
    waterGrid->addChild(waterSprite);
  }
  const Size& size = waterSprite->getContentSize();
  waterSprite->setAnchorPoint(Vec2::ZERO);
  // Centres the water although it scales from its corner. A 200 x 100 picture spans -50 to 50 in
  // height; at y scale 0.4 its surface drops to -10 while the bottom stays put.
  waterSprite->setPosition(-size.width / 2, -size.height / 2);
}

void KettleNode::waveWater(int waves) {
  if (!waterGrid) return;
  if (waves != 0) {
    waterGrid->runAction(Liquid::create(3, Size(10, 10), waves, 5));
  } else {
    waterGrid->runAction(
        RepeatForever::create(Sequence::create(Liquid::create(1, Size(10, 10), 2, 3), DelayTime::create(0.1f))));
  }
}

void KettleNode::_showWater(const std::string& image) {
  if (!image.empty()) _showPicture(waterSprite, image);
}

void KettleNode::pourWater() {
  waveWater(8);
  if (!waterSprite) return;
  _showWater(pourImage);
  // The callback comes after 2.5 s and so cuts the 3 s ripple short; stopping all grid actions
  // also ends an endless ripple from waveWater(0). The grid exists here because addWater makes it
  // before the sprite.
  waterSprite->runAction(Sequence::create(ScaleTo::create(2, 0.3f, 1), DelayTime::create(0.5f), CallFunc::create([this] {
                                            waterGrid->stopAllActions();
                                            _showWater(waterImage);
                                            waterSprite->setScale(1.0f, 0.4f);
                                          })));
}
