/*
 * Lets food be eaten away by stamping a bite shape out of render textures. The outer texture shows
 * the whole food, and the inner one lies behind it and appears through the bites. doEat cuts both
 * at the touched point, and from time to time measures how much of the outer one is gone. The
 * layer retains the textures it is given and releases them when they are replaced or when it is
 * destroyed.
 */
#include "scenes/MakeEatLayer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "Depends/Extension/MyRenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Events.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
// The veil over the food seen inside a bite.
const Color4B kVeilColour(180, 180, 180, 150);
// Drawing with it cuts the shape's opaque part out of what lies below.
constexpr BlendFunc kCutOut{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
// Drawing with it keeps what lies below only where the shape is opaque.
constexpr BlendFunc kKeepUnder{GL_ZERO, GL_SRC_ALPHA};

Vec2 halfSizeOf(MyRenderTexture* texture) {
  // Without a sprite the half size is zero.
  Size s = texture->getSprite() ? texture->getSprite()->getContentSize() : Size();
  return Vec2(s.width / 2, s.height / 2);
}
}  // namespace

MakeEatLayer* MakeEatLayer::create() { return createObject<MakeEatLayer>(); }

MakeEatLayer::MakeEatLayer() {
  biteSprite = Sprite::create(kBiteShape);
  // The shape is never added to a parent, so this reference is what keeps it alive between bites.
  if (biteSprite) biteSprite->retain();
}

MakeEatLayer::~MakeEatLayer() {
  if (biteSprite) biteSprite->release();
  if (outerTexture) outerTexture->release();
  if (innerTexture) innerTexture->release();
}

bool MakeEatLayer::init() {
  if (!Layer::init()) return false;
  percent = 0;
  biteCount = 0;
  return true;
}

void MakeEatLayer::onEnter() { Layer::onEnter(); }

void MakeEatLayer::_hold(MyRenderTexture*& slot, MyRenderTexture* texture, int zOrder) {
  // Setting the same texture again must stop here, or the release below could destroy it.
  if (slot == texture) return;
  if (slot) {
    if (slot->getParent() == this) removeChild(slot);
    slot->release();
  }
  slot = texture;
  if (!texture) return;
  // Retained before it leaves its old parent, which may hold the last other reference.
  texture->retain();
  texture->removeFromParentAndCleanup(false);
  texture->setPosition(halfSizeOf(texture));
  addChild(texture, zOrder);
  leaveBackgroundRestore(texture);
}

void MakeEatLayer::setRenderTexture(MyRenderTexture* texture) { _hold(outerTexture, texture, 0); }

void MakeEatLayer::setRenderTextureInner(MyRenderTexture* texture) { _hold(innerTexture, texture, -1); }

void MakeEatLayer::_bite(MyRenderTexture* texture, const Vec2& worldPoint, float scale) {
  biteSprite->setBlendFunc(kCutOut);
  // The node's origin is the texture's centre, while drawing counts from its corner. In a 400 x
  // 300 texture the point (10, -20) becomes (210, 130).
  biteSprite->setPosition(texture->convertToNodeSpace(worldPoint) + halfSizeOf(texture));
  biteSprite->setScale(scale);
  texture->begin();
  biteSprite->visit();
  texture->end();
  biteSprite->setScale(1.0f);
  // Draws the bite now, as doEat may measure the texture straight afterwards.
  Renderer::getInstance()->flush();
}

// Measures before the callback, so biteCallback sees a percent that includes this bite when one
// was due; between measurements percent keeps its last value. The inner texture is cut after the
// callback.
void MakeEatLayer::doEat(const Vec2& worldPoint) {
  if (outerTexture && biteSprite) _bite(outerTexture, worldPoint, 1.0f);
  ++biteCount;
  if (outerTexture && biteCount % kBitesPerMeasurement == 0)
    percent = static_cast<int>(outerTexture->getPercentageTransparent());
  if (biteCallback) biteCallback();
  if (innerTexture && biteSprite) _bite(innerTexture, worldPoint, kInnerBiteScale);
}

MyRenderTexture* MakeEatLayer::createFoodTexture(int width, int height) {
  MyRenderTexture* texture =
      MyRenderTexture::create(width, height, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
  if (texture) leaveBackgroundRestore(texture);
  return texture;
}

// Draws the food, lays the veil over the full rectangle, then multiplies the result by the food's
// alpha. Where the food is clear (alpha 0) the veil vanishes; where it is opaque (alpha 1) the
// veiled food stays. Returns null without food or a texture.
MyRenderTexture* MakeEatLayer::createVeiledCopy(MyRenderTexture* food) {
  if (!food || !food->getTexture()) return nullptr;
  Size size = food->getSprite()->getContentSize();
  MyRenderTexture* inner = createFoodTexture(static_cast<int>(size.width), static_cast<int>(size.height));
  if (!inner) return nullptr;
  const Vec2 centre(size.width / 2, size.height / 2);
  auto foodSprite = [&](const BlendFunc& blend) {
    Sprite* s = Sprite::createWithTexture(food->getTexture());
    // A render texture's picture is stored upside down, so it is flipped to come out upright.
    s->setFlippedY(true);
    s->setPosition(centre);
    s->setBlendFunc(blend);
    return s;
  };
  Sprite* copy = foodSprite(BlendFunc::DISABLE);
  LayerColor* veil = LayerColor::create(kVeilColour, size.width, size.height);
  Sprite* outline = foodSprite(kKeepUnder);
  inner->beginWithClear(0, 0, 0, 0);
  copy->visit();
  veil->visit();
  outline->visit();
  inner->end();
  Renderer::getInstance()->flush();
  return inner;
}

// Takes the texture off both notices, so it no longer reacts to them. _hold calls this too, which
// covers textures not made by createFoodTexture.
void MakeEatLayer::leaveBackgroundRestore(Node* renderTexture) {
  auto* center = NotificationCenter::getInstance();
  center->removeObserver(renderTexture, "event_come_to_background");
  center->removeObserver(renderTexture, "event_come_to_foreground");
}
