/*
 * Turns finger moves or direct calls into rows of brush stamps on a canvas owned by the node. A
 * segment is first cut into world points by interpolate(), each point is converted to node space,
 * and stampInto() draws one reused sprite there. Touch handlers and segment calls share the list
 * version of paint(), which applies the tint and scale; the single-point version draws the plain
 * brush.
 */
#include "v2.0/ScribbleSauce.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "v2.0/ScribbleUtil.h"
#include "ui/TouchListening.h"

using namespace engine;

namespace {
// The canvas keeps depth and stencil so that clipped content can be drawn into it.
constexpr GLuint kDepthStencil24_8 = 0x88F0;  // GL_DEPTH24_STENCIL8_OES
}  // namespace

ScribbleSauce* ScribbleSauce::create(const Size& size) { return createObject<ScribbleSauce>(size); }

ScribbleSauce::~ScribbleSauce() = default;

bool ScribbleSauce::init(const Size& size) {
  if (!Node::init()) return false;
  canvasSize = size;
  setContentSize(size);
  const int w = static_cast<int>(size.width);
  const int h = static_cast<int>(size.height);
  RenderTexture* made = RenderTexture::create(w, h, Texture2D::PixelFormat::RGBA8888, kDepthStencil24_8);
  if (!made) {
    log("ScribbleSauce: no canvas of %d x %d", w, h);
    return false;
  }
  canvas = made;
  // Centring the canvas on half the size makes its bottom-left corner the node's origin, so a
  // point from convertToNodeSpace can be used as a canvas position unchanged.
  canvas->setPosition(size.width / 2, size.height / 2);
  addChild(canvas);

  // Touches are listened to only after the canvas exists, so the handlers can pass it on without a
  // check.
  listenToTouches(this, false);
  return true;
}

// A null sprite removes the brush, after which painting does nothing until another is set.
void ScribbleSauce::setBrush(Sprite* sprite) { brush = sprite ? sprite->getTexture() : nullptr; }

void ScribbleSauce::setBrush(Texture2D* texture) { brush = texture; }

std::vector<Vec2> ScribbleSauce::interpolate(const Vec2& from, const Vec2& to, float step) {
  return ScribbleUtil::getInstance()->interpolate(from, to, step);
}

void ScribbleSauce::stampInto(RenderTexture* target, Sprite* stamp) {
  target->begin();
  stamp->visit();
  target->end();
  Director::getInstance()->getRenderer()->flush();
  target->getTexture()->setAntiAliasTexParameters();
}

// Points are converted with this node's space whatever the target is, so another canvas must share
// the painter's origin for the stamps to land under the points.
void ScribbleSauce::paint(RenderTexture* target, const std::vector<Vec2>& worldPoints, Texture2D* brushTexture) {
  if (!target || !brushTexture || worldPoints.empty()) return;
  Sprite* stamp = Sprite::createWithTexture(brushTexture);
  stamp->setColor(drawColor);
  stamp->setScale(brushScale);
  for (const Vec2& world : worldPoints) {
    const Vec2 local = convertToNodeSpace(world);
    log("=lPosition===%f,%f", local.x, local.y);
    stamp->setPosition(local);
    stampInto(target, stamp);
  }
}

void ScribbleSauce::paint(const Vec2& worldPoint) {
  if (!canvas || !brush) return;
  Sprite* stamp = Sprite::createWithTexture(brush);
  stamp->setPosition(convertToNodeSpace(worldPoint));
  stampInto(canvas, stamp);
}

// No check is needed here: a missing canvas or brush ends in the list version's early return.
void ScribbleSauce::paint(const Vec2& from, const Vec2& to) {
  paint(canvas, interpolate(from, to, kStampStep), brush);
}

void ScribbleSauce::reset() {
  if (canvas) canvas->clear(0, 0, 0, 0);
}

bool ScribbleSauce::onTouchBegan(Touch* touch, Event*) {
  if (touchCallback) touchCallback(touch, touchType::Began);
  if (touchBeginPainting && brush && drawingEnabled) paint(canvas, {touch->getLocation()}, brush);
  // Claimed even while drawing is off, so that the later phases are reported.
  return true;
}

void ScribbleSauce::onTouchMoved(Touch* touch, Event*) {
  if (!drawingEnabled || !brush) return;
  if (touchCallback) touchCallback(touch, touchType::Moved);
  // The end point is left out because the next move starts from it; stamping it in both segments
  // would double a translucent brush there.
  paint(canvas, interpolate(touch->getPreviousLocation(), touch->getLocation(), kStampStep), brush);
}

void ScribbleSauce::onTouchEnded(Touch* touch, Event*) {
  if (touchCallback) touchCallback(touch, touchType::Ended);
}

void ScribbleSauce::onTouchCancelled(Touch* touch, Event*) {
  if (touchCallback) touchCallback(touch, touchType::Cancelled);
}
