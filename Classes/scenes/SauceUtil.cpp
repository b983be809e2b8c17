/*
 * Shows a sauce cup from two pictures and makes a food node from it. initWithIndex fills the two
 * sprites that getDecorateResult reads. The result copies the cup by its texture and draws the
 * sauce into a canvas of its own, so bites on the copy leave the cup here unchanged.
 */
#include "scenes/SauceUtil.h"

#include <string>

#include "Depends/Extension/MyRenderTexture.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "scenes/MakeEatLayer.h"

using namespace engine;

namespace {
const std::string kFolder = "content/category/sauce/";
// Built from kFolder, so it must stay below it: the constants of one file are initialised in
// order.
const std::string kCupPicture = kFolder + "sauce_cup.png";
std::string saucePicture(int index) { return kFolder + "sauce" + std::to_string(index) + ".png"; }
}  // namespace

SauceUtil* SauceUtil::create() { return createObject<SauceUtil>(); }

SauceUtil::~SauceUtil() = default;

bool SauceUtil::init() { return Layer::init(); }

void SauceUtil::initWithIndex(int index) {
  if (sauceCup || sauce) {
    log("SauceUtil: the cup is filled already");
    return;
  }
  sauceCup = Sprite::create(kCupPicture);
  if (sauceCup) {
    sauceCup->setPosition(Vec2::ZERO);
    addChild(sauceCup);
    setContentSize(sauceCup->getContentSize());
  }
  sauce = Sprite::create(saucePicture(index));
  if (sauce) {
    sauce->setPosition(Vec2::ZERO);
    addChild(sauce);
  }
}

Node* SauceUtil::getDecorateResult() {
  Node* result = Node::create();
  if (sauceCup && sauceCup->getTexture()) {
    Sprite* cup = Sprite::createWithTexture(sauceCup->getTexture());
    cup->setPosition(Vec2::ZERO);
    result->addChild(cup);
  }
  if (!sauce) return result;

  const Size size = sauce->getContentSize();
  MyRenderTexture* canvas = MyRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (!canvas) return result;
  canvas->setPosition(Vec2::ZERO);
  const Vec2 at = sauce->getPosition();
  canvas->beginWithClear(0, 0, 0, 0);
  // The sauce sits on the origin, where three quarters of it would fall outside the canvas. For
  // the drawing it moves to the middle, for a 200 by 100 picture to 100, 50, and then returns.
  sauce->setPosition(size.width / 2, size.height / 2);
  sauce->visit();
  sauce->setPosition(at);
  canvas->end();
  Renderer::getInstance()->flush();
  MakeEatLayer::leaveBackgroundRestore(canvas);

  MakeEatLayer* edible = MakeEatLayer::create();
  edible->setRenderTexture(canvas);
  // The texture's corner sits on the layer's origin: shift it so the sauce
  // is centred on the node, over the cup.
  edible->setPosition(-size.width / 2, -size.height / 2);
  edible->setName(kEatLayerName);
  result->addChild(edible);
  return result;
}
