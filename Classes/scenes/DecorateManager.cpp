/*
 * Keeps the parts of a meal on layers of one shared node while it is decorated, then draws those
 * layers into textures for the scene where it is eaten. addDecoration fills the layers that
 * initWithParent made; showFinishedFood draws them, so its pictures are snapshots that later
 * decorating does not change. Bites (doEat) and sips (_updateDrink) both lead to
 * _updateFinishedPercent, which raises the finished flag. The drink goes its own way: a retained
 * sprite and mask are redrawn into one texture for every level. The node tree owns the layers, and
 * the edible pictures are borrowed.
 */
#include "scenes/DecorateManager.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Depends/Extension/MyRenderTexture.h"
#include "app/GameDefines.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/MakeEatLayer.h"

using namespace engine;
using T = DecorationLayerType;

namespace {
// Still pictures are wider than the screen so that food reaching past its
// sides is kept; edible ones are taller as well.
constexpr float kPictureWidth = 1.4f;
constexpr float kEdibleHeight = 1.4f;
// doDrink schedules under this key, and stopDrink and _updateDrink unschedule by it, so the three
// must use the same one.
constexpr const char* kDrinkUpdateKey = "DecorateManager::_updateDrink";
constexpr const char* kBagName = "bag";
// Every picture starts as transparent black: the pictures are premultiplied,
// so a transparent white would lighten everything drawn below them.

Size screen() { return visibleSize; }

// The sizes are cut to whole pixels: 1.4 times a width of 641 is 897.4 and gives 897. The result
// can be null, and a caller that wants to keep the texture must retain it or add it to a node.
RenderTexture* pictureTexture(float w, float h) {
  RenderTexture* rt = RenderTexture::create(static_cast<int>(w), static_cast<int>(h),
                                            Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
  if (rt) MakeEatLayer::leaveBackgroundRestore(rt);
  return rt;
}

// A sprite that shows the texture upright, centred on the point.
Sprite* uprightSprite(Texture2D* texture, const Vec2& centre) {
  // Render textures hold their rows bottom up, hence the flip. The sprite keeps the texture
  // itself, so the render texture it came from may go.
  Sprite* s = Sprite::createWithTexture(texture);
  s->setFlippedY(true);
  s->setPosition(centre);
  return s;
}

// A sprite of the pixels read back from the texture (upright already).
Sprite* readBackSprite(RenderTexture* rt, const Vec2& centre) {
  Sprite* s = nullptr;
  // newImage and new both hand over a reference, which is released here once the sprite holds the
  // texture. If a step fails the caller still gets an empty sprite, so it can be positioned and
  // added without a test.
  if (Image* image = rt->newImage(true)) {
    auto* texture = new Texture2D();
    if (texture->initWithImage(image)) s = Sprite::createWithTexture(texture);
    texture->release();
    image->release();
  }
  if (!s) s = Sprite::create();
  s->setPosition(centre);
  return s;
}

// Retains before it releases, so that passing the sprite the member already holds cannot free it
// in between.
void setRetainedSprite(Sprite*& member, Sprite* value) {
  if (value) value->retain();
  if (member) member->release();
  member = value;
}

// Gets a copy of the pointer and so cannot clear the caller's member; _releaseDrink sets its
// members to null itself.
void releaseAndForget(Ref* object) {
  if (object) object->release();
}

// Gives back the reference the list took in addDecoration; a node that is not in the list is left
// alone.
void dropFrom(std::vector<Node*>& list, Node* node) {
  auto it = std::find(list.begin(), list.end(), node);
  if (it == list.end()) return;
  (*it)->release();
  list.erase(it);
}

void clearList(std::vector<Node*>& list) {
  for (Node* n : list) n->release();
  list.clear();
}
}  // namespace

DecorateManager* DecorateManager::getInstance() {
  // The reference from new is not given back, so the holder outlives any parent it is taken from.
  static DecorateManager* instance = [] {
    auto* holder = new DecorateManager();
    holder->init();
    return holder;
  }();
  return instance;
}

// --- Decorating --------------------------------------------------------------

void DecorateManager::initWithParent(Node* parent, int mode) {
  // A holder still hanging in an earlier scene would be refused by the new parent.
  if (getParent()) removeFromParentAndCleanup(false);
  parentNode = parent;
  if (parent) parent->addChild(this);
  if (mode == kModeFood) {
    _initFoodLayer();
  } else if (mode == kModeDrink) {
    _initDrinkLayer();
  } else {
    _initFoodLayer();
    _initDrinkLayer();
  }
  // The layers share z-order 0, so the order of adding decides what lies on top: EatableFront goes
  // below UneatableFront although its number is higher.
  for (T type : {T::EatableFront, T::UneatableFront, T::ExtraTop1, T::ExtraTop2}) _initSlot(type);
  extraEdible.clear();
}

// Makes just the missing layers. Food layers that exist keep their decorations through another
// initWithParent, whereas the drink, front and extra layers are emptied by _initSlot.
void DecorateManager::_initFoodLayer() {
  for (T type : {T::FoodUneatable, T::FoodEatable, T::FoodFront})
    if (!slot(type)) slot(type) = _initLayer(nullptr);
}

void DecorateManager::_initDrinkLayer() {
  for (T type : {T::DrinkUneatable, T::Drink, T::DrinkEatable, T::DrinkFront}) _initSlot(type);
}

void DecorateManager::_initSlot(T type) {
  slot(type) = _initLayer(slot(type));
  // The extra lists hold references of their own, so emptying the layer alone would keep its old
  // nodes alive and listed.
  if (type == T::ExtraTop1) clearList(extraTop1);
  if (type == T::ExtraTop2) clearList(extraTop2);
}

Layer* DecorateManager::_initLayer(Layer* layer) {
  if (!layer) {
    layer = Layer::create();
    addChild(layer, 0);
    return layer;
  }
  layer->removeAllChildren();
  // Leaving the parent drops the parent's reference, which may be the last one; this one carries
  // the layer over. Adding it again puts it above its siblings of equal z-order.
  layer->retain();
  if (layer->getParent()) layer->removeFromParentAndCleanup(false);
  addChild(layer, 0);
  layer->release();
  return layer;
}

Layer* DecorateManager::getLayer(T type) const {
  int i = static_cast<int>(type);
  return i >= 0 && i < kLayerCount ? layers[static_cast<size_t>(i)] : nullptr;
}

const std::vector<Node*>& DecorateManager::getExtraTopNodes(T type) const {
  return type == T::ExtraTop2 ? extraTop2 : extraTop1;
}

void DecorateManager::addDecoration(Node* node, T type, const std::string& name, const Vec2& position, int zOrder) {
  if (!node) return;
  // Position and name are set before the checks, so a node that is turned away below has been
  // changed as well.
  node->setPosition(position);
  if (!name.empty()) node->setName(name);
  int index = static_cast<int>(type);
  // slot() indexes the array unchecked, so a number outside 0 to 10 has to stop here.
  if (index < 0 || index >= kLayerCount) {
    log("DecorateManager::addDecoration: no layer of type %d", index);
    return;
  }
  if (type == T::Drink) {
    _addDrink(node, name, position);
    return;
  }
  Layer* layer = slot(type);
  if (!layer) {
    log("DecorateManager::addDecoration: layer %d is not made yet", index);
    return;
  }
  std::vector<Node*>* list = type == T::ExtraTop1 ? &extraTop1 : type == T::ExtraTop2 ? &extraTop2 : nullptr;
  if (!name.empty())
    if (Node* old = layer->getChildByName(name); old && old != node) {
      // The list lets go first, while the layer's own reference still keeps the old node alive for
      // removeChild.
      if (list) dropFrom(*list, old);
      layer->removeChild(old);
    }
  if (node->getParent()) node->removeFromParentAndCleanup(false);
  layer->addChild(node, zOrder);
  if (list) {
    node->retain();
    list->push_back(node);
  }
}

void DecorateManager::setDrinkMaskSprite(Sprite* sprite) {
  setRetainedSprite(drinkMask, sprite);
  // Multiplies what is already drawn by the mask's alpha: 0 wipes the drink, 1 leaves it, 0.5
  // halves it. The mask must therefore be visited after the drink.
  if (drinkMask) drinkMask->setBlendFunc(BlendFunc{GL_ZERO, GL_SRC_ALPHA});
}

void DecorateManager::_addDrink(Node* node, const std::string& name, const Vec2& position) {
  auto* sprite = dynamic_cast<Sprite*>(node);
  if (!sprite || !drinkMask) {
    log("DecorateManager::addDecoration: a drink needs a sprite and a mask first");
    return;
  }
  Layer* layer = slot(T::Drink);
  if (layer && !name.empty())
    if (Node* old = layer->getChildByName(name)) layer->removeChild(old);
  const Size s = screen();
  // The two textures also tell whether there is a drink: showFinishedFood tests this one, doDrink
  // and the finished test look at drinkTexture.
  if (!screenDrinkTexture) {
    screenDrinkTexture = pictureTexture(s.width, s.height);
    if (screenDrinkTexture) screenDrinkTexture->retain();
  }
  if (!drinkTexture) {
    drinkTexture = pictureTexture(s.width, s.height);
    if (drinkTexture) {
      drinkTexture->retain();
      if (layer) layer->addChild(drinkTexture);
    }
  }
  if (!drinkTexture || !screenDrinkTexture) return;
  const float h = sprite->getContentSize().height;
  setRetainedSprite(drinkSprite, sprite);
  // Anchored at its bottom edge, the sprite keeps its foot in place when _showDrink shortens it.
  // The position is lowered to match: centre at y 500 and height 200 put the foot at 400.
  drinkSprite->setAnchorPoint(Vec2(0.5f, 0));
  drinkSprite->setPosition(position.x, position.y - h / 2);
  drinkSprite->setBlendFunc(BlendFunc::DISABLE);
  // The full size is remembered because _showDrink changes the sprite's own rectangle, and every
  // level is measured from the full one.
  drinkSize = drinkSprite->getBoundingBox().size;
  drinkTexture->setPosition(s.width / 2, s.height / 2);
  drinkMask->setPosition(position);
  drinkTexture->begin();
  drinkSprite->visit();
  drinkMask->visit();
  drinkTexture->end();
  Renderer::getInstance()->flush();
}

// --- Eating ------------------------------------------------------------------

void DecorateManager::showFinishedFood(Node* node) {
  if (!node) return;
  node->addChild(getUneatableLayer());
  if (screenDrinkTexture) {
    // The same texture is moved from stage to stage; the holder's reference keeps it alive between
    // parents.
    if (screenDrinkTexture->getParent()) screenDrinkTexture->removeFromParentAndCleanup(false);
    node->addChild(screenDrinkTexture);
    _showDrink(kDrinkFull);
  }
  eatable = getEatableLayer();
  node->addChild(eatable);
  if (Layer* front = slot(T::FoodFront))
    if (Node* bag = front->getChildByName(kBagName)) node->addChild(_bagPicture(bag));
  node->addChild(getFoodFrontLayer());
  node->addChild(getDrinkFrontLayer());
  eatableFront = getEatableFrontLayer();
  node->addChild(eatableFront);
  node->addChild(getUneatableFrontLayer());
  finished = false;
  drinkLevel = kDrinkFull;
}

Node* DecorateManager::_bagPicture(Node* bag) {
  const Size content = bag->getContentSize();
  const float w = content.width * bag->getScaleX(), h = content.height * bag->getScaleY();
  const Vec2 at = bag->getPosition();
  // A bag under one pixel, or mirrored by a negative scale, gets an empty node instead, still
  // named so that a search for the bag finds something.
  RenderTexture* rt = w >= 1 && h >= 1 ? pictureTexture(w, h) : nullptr;
  if (!rt) {
    Node* empty = Node::create();
    empty->setName(kBagName);
    return empty;
  }
  // Moves the bag to the middle of its small texture for the drawing: 200 by 300 at scale 0.5
  // gives a 100 by 150 texture and the point 50, 75. This relies on a centred anchor. The old
  // position is put back afterwards.
  bag->setPosition(w / 2, h / 2);
  rt->beginWithClear(0, 0, 0, 0);
  bag->visit();
  rt->end();
  Renderer::getInstance()->flush();
  bag->setPosition(at);
  Sprite* picture = uprightSprite(rt->getTexture(), at);
  picture->setName(kBagName);
  return picture;
}

void DecorateManager::setEatableLayer(MakeEatLayer* layer) {
  eatable = layer;
  finished = false;
}

void DecorateManager::doEat(const Vec2& worldPoint) {
  if (eatable) eatable->doEat(worldPoint);
  if (eatableFront) eatableFront->doEat(worldPoint);
  // Extra nodes are bitten too but do not count towards the finished test, which is skipped when
  // neither main picture is set.
  for (Node* n : extraEdible)
    if (auto* edible = dynamic_cast<MakeEatLayer*>(n->getChildByName(kExtraEatChild))) edible->doEat(worldPoint);
  if (eatable || eatableFront) _updateFinishedPercent();
}

void DecorateManager::_updateFinishedPercent() {
  // A missing picture counts as eaten and a missing drink as drunk. The flag is only raised here;
  // showFinishedFood, setEatableLayer and reset lower it.
  const bool eatableGone = !eatable || eatable->getPercent() >= kEatenPercent;
  const bool frontGone = !eatableFront || eatableFront->getPercent() >= kEatenPercent;
  // Level 30 gives 110 - 30 = 80, which is not enough; 28 gives 82 and passes. From a full glass
  // that takes 36 sips.
  const bool drunk = !drinkTexture || drinkLevel > kDrinkFull || 110 - drinkLevel > kDrunkValue;
  if (eatableGone && frontGone && drunk) finished = true;
}

void DecorateManager::forgetEdibleLayersIn(Node* stage) {
  auto inStage = [stage](Node* n) {
    // Climbs the parent links, so it must run while the pictures still exist and hang in the
    // stage. The stage itself does not count as inside.
    for (Node* p = n ? n->getParent() : nullptr; p; p = p->getParent())
      if (p == stage) return true;
    return false;
  };
  if (inStage(eatable)) eatable = nullptr;
  if (inStage(eatableFront)) eatableFront = nullptr;
  extraEdible.erase(std::remove_if(extraEdible.begin(), extraEdible.end(), inStage), extraEdible.end());
}

void DecorateManager::doDrink() {
  if (!drinkTexture) return;
  // The first sip comes at once and the rest by timer. The timer belongs to the running scene, so
  // stopDrink finds it only while that scene is still running.
  _updateDrink(0.1f);
  if (Scene* running = Director::getInstance()->getRunningScene())
    running->schedule([](float dt) { DecorateManager::getInstance()->_updateDrink(dt); }, kDrinkInterval,
                      kDrinkUpdateKey);
}

void DecorateManager::stopDrink() {
  log("====DecorateManager::stopDrink()====");
  if (Scene* running = Director::getInstance()->getRunningScene()) running->unschedule(kDrinkUpdateKey);
}

void DecorateManager::_updateDrink(float) {
  // The level never goes below empty: an empty glass stops the sipping.
  if (drinkLevel <= 0 || drinkLevel > kDrinkFull) {
    log("====DecorateManager::_updateDrink() stopDrink====%d", drinkLevel);
    if (Scene* running = Director::getInstance()->getRunningScene()) running->unschedule(kDrinkUpdateKey);
    return;
  }
  // Steps of 2 empty a full glass in 50 sips; the clamp would turn a level of 1 into 0, not -1.
  drinkLevel = std::max(0, drinkLevel - kDrinkSipStep);
  _showDrink(drinkLevel);
  _updateFinishedPercent();
}

void DecorateManager::_showDrink(int level) {
  log("====update %d", level);
  const Size s = screen();
  if (!screenDrinkTexture) {
    screenDrinkTexture = pictureTexture(s.width, s.height);
    if (!screenDrinkTexture) return;
    screenDrinkTexture->retain();
  }
  screenDrinkTexture->setPosition(s.width / 2, s.height / 2);
  // Cuts the height in proportion: level 50 of a 200-high drink leaves 100. With the foot fixed,
  // the surface sinks.
  if (drinkSprite)
    drinkSprite->setTextureRect(Rect(0, 0, drinkSize.width, drinkSize.height * std::max(0, level) / 100.0f));
  // Redraws into the texture already hanging in the stage, so the glass there changes without a
  // new node. The clear removes the higher level drawn before.
  screenDrinkTexture->beginWithClear(0, 0, 0, 0);
  if (drinkSprite) drinkSprite->visit();
  if (drinkMask) drinkMask->visit();
  screenDrinkTexture->end();
  Renderer::getInstance()->flush();
}

// --- Starting over -----------------------------------------------------------

void DecorateManager::_releaseDrink() {
  releaseAndForget(drinkMask);
  releaseAndForget(drinkTexture);
  releaseAndForget(screenDrinkTexture);
  releaseAndForget(drinkSprite);
  drinkMask = nullptr;
  drinkTexture = nullptr;
  screenDrinkTexture = nullptr;
  drinkSprite = nullptr;
}

void DecorateManager::reset() {
  // Destroys the layers that nothing else retains, so the slots must be set to null below before
  // anything uses them; addDecoration then refuses nodes until initWithParent has run again.
  removeAllChildren();
  if (drinkTexture && drinkTexture->getParent()) drinkTexture->removeFromParent();
  if (screenDrinkTexture && screenDrinkTexture->getParent()) screenDrinkTexture->removeFromParent();
  _releaseDrink();
  if (getParent()) removeFromParentAndCleanup(false);
  parentNode = nullptr;
  layers.fill(nullptr);
  eatable = nullptr;
  eatableFront = nullptr;
  drinkLevel = kDrinkFull;
  finished = false;
  clearList(extraTop1);
  clearList(extraTop2);
  extraEdible.clear();
}

void DecorateManager::reDecorate() {
  if (drinkTexture && drinkTexture->getParent()) drinkTexture->removeFromParent();
  // The mask goes along with the drink, so setDrinkMaskSprite is needed again before the next one.
  // The extra top layers and their lists are left as they are.
  _releaseDrink();
  for (T type : {T::FoodUneatable, T::FoodFront, T::DrinkUneatable, T::DrinkFront, T::FoodEatable, T::DrinkEatable,
                 T::Drink, T::EatableFront, T::UneatableFront})
    if (Layer* layer = slot(type)) layer->removeAllChildren();
}

void DecorateManager::saveEatLayer() {
  const Size s = screen();
  RenderTexture* still = pictureTexture(s.width, s.height);
  RenderTexture* edible = pictureTexture(s.width, s.height);
  if (still) {
    still->setPosition(s.width / 2, s.height / 2);
    _drawInto(still, {T::FoodUneatable, T::DrinkUneatable});
  }
  if (edible) {
    edible->setPosition(s.width / 2, s.height / 2);
    _drawInto(edible, {T::FoodEatable});
  }
}

// --- The pictures ------------------------------------------------------------

void DecorateManager::_drawInto(RenderTexture* texture, std::initializer_list<T> sources) {
  // Callers that want a cleared texture begin it themselves, and a second begin is avoided here.
  // The end is made here in either case, so callers must not add their own.
  if (!texture->isBegun()) texture->begin();
  for (T type : sources)
    if (Layer* layer = slot(type)) layer->visit();
  texture->end();
  Renderer::getInstance()->flush();
}

Node* DecorateManager::getUneatableLayer() {
  const Size s = screen();
  Layer* result = Layer::create();
  if (RenderTexture* rt = pictureTexture(kPictureWidth * s.width, s.height)) {
    rt->beginWithClear(0, 0, 0, 0);
    _drawInto(rt, {T::FoodUneatable, T::DrinkUneatable});
    // Centring on half the picture's size puts its lower left corner at the layer's origin, so the
    // food stays where it was: on a screen 1000 wide, the 1400-wide picture is centred at 700 and
    // the extra 400 lie to the right.
    result->addChild(uprightSprite(rt->getTexture(), Vec2(kPictureWidth * s.width / 2, s.height / 2)));
  }
  return result;
}

Node* DecorateManager::getFoodFrontLayer() {
  const Size s = screen();
  Layer* result = Layer::create();
  if (RenderTexture* rt = pictureTexture(kPictureWidth * s.width, s.height)) {
    Node* bag = slot(T::FoodFront) ? slot(T::FoodFront)->getChildByName(kBagName) : nullptr;
    // The bag's visibility is remembered rather than simply switched on again, so a bag that was
    // hidden stays hidden.
    const bool bagShown = bag && bag->isVisible();
    if (bag) bag->setVisible(false);
    rt->beginWithClear(0, 0, 0, 0);
    _drawInto(rt, {T::FoodFront});
    if (bag) bag->setVisible(bagShown);
    result->addChild(readBackSprite(rt, Vec2(kPictureWidth * s.width / 2, s.height / 2)));
  }
  return result;
}

Node* DecorateManager::getDrinkFrontLayer() {
  const Size s = screen();
  Layer* result = Layer::create();
  if (RenderTexture* rt = pictureTexture(kPictureWidth * s.width, s.height)) {
    rt->setPosition(kPictureWidth * s.width / 2, s.height / 2);
    rt->beginWithClear(0, 0, 0, 0);
    _drawInto(rt, {T::DrinkFront});
    // The render texture itself becomes the child here, so its position has to be set, unlike in
    // the pictures shown through a sprite.
    result->addChild(rt);
  }
  return result;
}

MakeEatLayer* DecorateManager::_edibleOf(std::initializer_list<T> sources) {
  const Size s = screen();
  MakeEatLayer* edible = MakeEatLayer::create();
  MyRenderTexture* outer =
      MakeEatLayer::createFoodTexture(static_cast<int>(kPictureWidth * s.width), static_cast<int>(kEdibleHeight * s.height));
  // Without a texture the caller still gets a layer it can add to the stage.
  if (!outer) return edible;
  outer->beginWithClear(0, 0, 0, 0);
  _drawInto(outer, sources);
  // The copy is taken after the sources are drawn, since it is made from what the outer texture
  // holds by then.
  MyRenderTexture* inner = MakeEatLayer::createVeiledCopy(outer);
  edible->setRenderTexture(outer);
  if (inner) edible->setRenderTextureInner(inner);
  return edible;
}

// Food and drink toppings share one picture, so a bite erases both and they have a single
// percentage; the front picture has its own, and both must reach kEatenPercent.
MakeEatLayer* DecorateManager::getEatableLayer() { return _edibleOf({T::FoodEatable, T::DrinkEatable}); }

MakeEatLayer* DecorateManager::getEatableFrontLayer() { return _edibleOf({T::EatableFront}); }

Node* DecorateManager::getUneatableFrontLayer() {
  const Size s = screen();
  Layer* result = Layer::create();
  // As tall as the edible pictures, unlike the other still ones, so parts above the screen's top
  // edge are kept here too.
  if (RenderTexture* rt = pictureTexture(kPictureWidth * s.width, kEdibleHeight * s.height)) {
    rt->beginWithClear(0, 0, 0, 0);
    _drawInto(rt, {T::UneatableFront});
    Sprite* picture = readBackSprite(rt, Vec2(kPictureWidth * s.width / 2, kEdibleHeight * s.height / 2));
    log("%f,%f", picture->getContentSize().width, picture->getContentSize().height);
    result->addChild(picture);
  }
  return result;
}
