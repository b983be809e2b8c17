/*
 * Builds up a picture on a canvas, either by stamping parts of a target sprite through a brush or
 * by drawing whole sprites into it. The constructor makes the Scribble that does the stamping and
 * init() makes the canvas, so painting needs an init() that succeeded, which create() sees to.
 * Point, segment and list paints hand the canvas to the Scribble with its current brush and
 * target; the sprite and file versions bypass both.
 */
#include "v2.0/ScribbleNode.h"

#include <GLES2/gl2ext.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"

using namespace engine;

namespace {
// Scales this close to 1 take the shared cached texture as it is.
constexpr float kUnscaledTolerance = 0.001f;
}  // namespace

ScribbleNode* ScribbleNode::create(const Size& size) {
  auto* node = new (std::nothrow) ScribbleNode();
  if (node && node->init(size)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

ScribbleNode::ScribbleNode() {
  // The brush has no texture yet, so stamps draw nothing until useBrush.
  scribble = new Scribble(Sprite::create());
  scribble->setBrushShader();
  scribble->setBrushType(Scribble::BrushType::Replace);
  scribble->setTargetSolid(true, 1.0f);
}

ScribbleNode::~ScribbleNode() {
  // The targets map is destroyed after this body, so its sprites still exist while the Scribble is
  // deleted.
  delete scribble;
  if (canvas) canvas->release();
}

bool ScribbleNode::init(const Size& size) {
  if (!Node::init()) return false;
  canvasSize = size;
  canvas = MyRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (!canvas) return false;
  // This reference comes on top of the one addChild takes and is given back in the destructor, so
  // the pointer stays valid even if the child is removed.
  canvas->retain();
  addChild(canvas);
  setContentSize(size);
  return true;
}

// On failure the former brush and blend type stay in use, since both are set only once a texture
// is found. A scale of 0.9995 is within the tolerance and takes the cached texture; at 0.5 a 65 x
// 40 picture is drawn into a new 32 x 20 texture, the width of 32.5 being cut to whole pixels.
bool ScribbleNode::useBrush(const std::string& imageFile, Scribble::BrushType type, float scale) {
  log("Warning: Dot use this function frequently");
  if (imageFile.empty()) return false;
  Texture2D* texture = nullptr;
  if (std::fabs(scale - 1.0f) <= kUnscaledTolerance) {
    texture = TextureCache::getInstance()->addImage(imageFile);
  } else if (Sprite* picture = Sprite::create(imageFile)) {
    const Size scaled(picture->getContentSize().width * scale, picture->getContentSize().height * scale);
    RenderTexture* prescaled = RenderTexture::create(static_cast<int>(scaled.width), static_cast<int>(scaled.height),
                                                     Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
    if (prescaled) {
      prescaled->getTexture()->setAliasTexParameters();
      picture->setScale(scale);
      picture->setPosition(scaled.width / 2, scaled.height / 2);
      prescaled->begin();
      picture->visit();
      prescaled->end();
      texture = prescaled->getTexture();
    }
  }
  if (!texture) {
    log("brush is null");
    return false;
  }
  scribble->setBrush(texture);
  scribble->setBrushType(type);
  return true;
}

bool ScribbleNode::useBrush(Scribble::BrushType type) {
  scribble->setBrushType(type);
  return true;
}

bool ScribbleNode::addTarget(const std::string& imageFile, const Vec2& position) {
  if (targets.count(imageFile)) return true;
  Sprite* target = Sprite::create(imageFile);
  if (!target) return true;
  target->setPosition(position);
  targets[imageFile] = target;
  return true;
}

bool ScribbleNode::addTarget(const std::string& imageFile) {
  return addTarget(imageFile, Vec2(canvasSize.width / 2, canvasSize.height / 2));
}

bool ScribbleNode::useTarget(const std::string& imageFile, const Vec2& position) {
  addTarget(imageFile, position);
  Sprite* target = getTargetFor(imageFile);
  // A file that did not load has no entry, so the Scribble keeps its previous target.
  if (!target) return true;
  // addTarget does not move an existing sprite, so the position is applied here as well.
  target->setPosition(position);
  scribble->setTarget(target);
  return true;
}

bool ScribbleNode::useTarget(const std::string& imageFile) {
  addTarget(imageFile);
  if (Sprite* target = getTargetFor(imageFile)) scribble->setTarget(target);
  return true;
}

bool ScribbleNode::useTarget(Sprite* target, const Vec2& position) {
  if (target) target->setPosition(position);
  scribble->setTarget(target);
  return true;
}

bool ScribbleNode::useTarget(Sprite* target) {
  scribble->setTarget(target);
  return true;
}

Sprite* ScribbleNode::getTargetFor(const std::string& imageFile) const {
  // An unknown name must not gain an entry here, as operator[] would give it: addTarget would then
  // take the file as already made.
  auto found = targets.find(imageFile);
  return found == targets.end() ? nullptr : found->second.get();
}

// The sprite's own position is read as canvas coordinates, because it is visited with the canvas
// as the drawing target.
void ScribbleNode::paint(Sprite* sprite) {
  if (!sprite) return;
  canvas->begin();
  sprite->visit();
  canvas->end();
}

void ScribbleNode::paint(const std::string& imageFile) {
  Sprite* picture = Sprite::create(imageFile);
  if (!picture) return;
  picture->setAnchorPoint(Vec2::ZERO);
  picture->setPosition(Vec2::ZERO);
  paint(picture);
}

void ScribbleNode::paint(const Vec2& worldPoint) { scribble->paint(canvas, worldPoint); }
void ScribbleNode::paint(const Vec2& from, const Vec2& to) { scribble->paint(canvas, from, to); }
void ScribbleNode::paint(const std::vector<Vec2>& worldPoints) { scribble->paint(canvas, worldPoints); }

bool ScribbleNode::resetCanvas() {
  // Opacity and tint belong to the sprite that shows the canvas, so clearing the pixels alone
  // would leave a faded canvas faded.
  if (Sprite* picture = canvas->getSprite()) {
    picture->setOpacity(255);
    picture->setColor(Color3B(255, 255, 255));
  }
  canvas->clear(0, 0, 0, 0);
  return true;
}

bool ScribbleNode::setBrushSolid(bool solid, float rate) {
  scribble->setTargetSolid(solid, rate);
  return true;
}

bool ScribbleNode::setBrushAlphaTestValue(float value) {
  scribble->setBrushAlphaTestValue(value);
  return true;
}

void ScribbleNode::antiAliasing() { Scribble::antiAliasing(canvas); }
void ScribbleNode::disAntiAliasing() { Scribble::disAntiAliasing(canvas); }
// Call useBrush(type) afterwards, since the blend function follows this flag only when the type is
// set.
void ScribbleNode::setAntiAliasingBrush(bool on) { scribble->setAntiAliasingBrush(on); }
