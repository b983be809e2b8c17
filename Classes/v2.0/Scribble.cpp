/*
 * Stamps a brush sprite into a render texture, with a shader that also receives a second picture,
 * the target. The setters write their values as uniforms into the program the brush currently
 * carries, so setBrushShader comes first and setTarget after it. The paint overloads lead to the
 * one taking a list of points, which converts each point, sets the matching place in the target
 * and draws the brush once. Brush and target are retained for the painter's lifetime or until
 * replaced.
 */
#include "v2.0/Scribble.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Events.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "v2.0/ScribbleShader_frag.h"
#include "v2.0/ScribbleUtil.h"

using namespace engine;

namespace {
constexpr const char* kProgramPrefix = "kScribbleShaderName";
// The brush texture sits on the draw's own unit, the target on the next one.
constexpr GLuint kBrushUnit = 0;
constexpr GLuint kTargetUnit = 1;
// A segment is stamped every quarter of the brush's width.
constexpr float kSpacingPerWidth = 4.0f;

// Only logs; the callers pass a value outside the range on to the shader unchanged.
void checkAlpha(float value) {
  if (value < 0.0f || value > 1.0f) log("Apha value must in [0.0,1.0]");
}
}  // namespace

Scribble::Scribble(Sprite* brushSprite) : brush(brushSprite) {
  if (brush) brush->retain();
}

Scribble::~Scribble() {
  releaseBrushShader();
  if (brush) brush->release();
  if (target) target->release();
}

// The program's cache entry goes with its painter: a long session makes a
// painter per decoration scene, and kept entries would pile up. The program
// itself lives on with the brush until that goes too.
void Scribble::releaseBrushShader() {
  // Built from the same prefix and pointer as in setBrushShader, so it names this painter's own
  // entry.
  const std::string name = ScribbleUtil::getInstance()->createUniqueGLProgramName(kProgramPrefix, this);
  GLProgramCache::getInstance()->removeGLProgram(name);
}

void Scribble::setBrushShader() {
  if (!brush) return;
  ScribbleUtil* util = ScribbleUtil::getInstance();
  const std::string name = util->createUniqueGLProgramName(kProgramPrefix, this);
  GLProgram* program = util->loadGLProgram(GLProgram::kStandardVertexShader, ScribbleShader_frag, name);
  if (!program || brush->getGLProgram() == program) return;
  // The program must be on the brush before the calls below, since they reach it through
  // brush->getGLProgram(). They give it starting values, and the last one sends an antialiasing
  // choice made before the program existed.
  util->setGLProgram(brush, program);
  setBrushAlphaTestValue(0);
  setTargetAlphaTestValue(0);
  setTargetSolid(true, 1.0f);
  setBrushTexture();
  setAntiAliasingBrush(antiAliasingBrush);
}

// The factors multiply the brush's colour and the canvas's. Fade adds no colour and scales the
// canvas by the brush's alpha: 0.8 under an alpha of 0.5 becomes 0.4. Erase zeroes what it draws
// on, whatever the alpha. Replace reads antiAliasingBrush at this moment, so after changing that
// flag the type has to be set again.
void Scribble::setBrushType(BrushType type) {
  brushType = type;
  if (!brush) return;
  switch (type) {
    case BrushType::Replace:
      brush->setBlendFunc(antiAliasingBrush ? BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} : BlendFunc{GL_ONE, GL_ZERO});
      break;
    case BrushType::PremultipliedBlend:
      brush->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
      break;
    case BrushType::AlphaBlend:
      brush->setBlendFunc({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
      break;
    case BrushType::Fade:
      brush->setBlendFunc({GL_ZERO, GL_SRC_ALPHA});
      break;
    case BrushType::Erase:
      brush->setBlendFunc({GL_ZERO, GL_ZERO});
      break;
  }
}

void Scribble::setTarget(Sprite* sprite) {
  // A sprite with the same texture is not taken over: the earlier one stays, and its position and
  // size go on being used for painting.
  if (target && sprite && target->getTexture() == sprite->getTexture()) return;
  // Retained before the old target is released, in case that one holds the last other reference to
  // it. Null just drops the target, and painting then does nothing.
  if (sprite) sprite->retain();
  if (target) target->release();
  target = sprite;
  setTargetTexture(target);
}

void Scribble::setBrush(Texture2D* texture) {
  if (!brush || !texture) return;
  brush->setTexture(texture);
  // The sprite's size must follow the new texture, because stamp spacing, the corner in
  // setPaintPosition and the size uniform are taken from it.
  brush->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
  setBrushTexture();
}

void Scribble::setBrushTexture() {
  if (!brush) return;
  GLProgram* program = brush->getGLProgram();
  if (!program) return;
  const Size size = brush->getContentSize();
  program->setUniformVec2("v_texSize_brush", Vec2(size.width, size.height));
  if (brush->getTexture()) program->setUniformTexture("s_texture_brush", kBrushUnit, brush->getTexture());
}

void Scribble::setBrushAlphaTestValue(float value) {
  checkAlpha(value);
  if (brush && brush->getGLProgram()) brush->getGLProgram()->setUniformFloat("f_alpha_value_brush", value);
}

void Scribble::setTargetAlphaTestValue(float value) {
  checkAlpha(value);
  if (brush && brush->getGLProgram()) brush->getGLProgram()->setUniformFloat("f_alpha_value_target", value);
}

void Scribble::setTargetTexture(Sprite* sprite) {
  if (!sprite || !brush || !brush->getGLProgram()) return;
  GLProgram* program = brush->getGLProgram();
  const Size size = sprite->getContentSize();
  program->setUniformVec2("v_texSize_target", Vec2(size.width, size.height));
  if (sprite->getTexture()) program->setUniformTexture("s_texture_target", kTargetUnit, sprite->getTexture());
}

void Scribble::setTargetSolid(bool solid, float rate) {
  if (!brush || !brush->getGLProgram()) return;
  brush->getGLProgram()->setUniformInt("v_solid_brush", solid ? 1 : 0);
  brush->getGLProgram()->setUniformFloat("v_solid_rate", rate);
}

void Scribble::setAntiAliasingBrush(bool on) {
  antiAliasingBrush = on;
  if (brush && brush->getGLProgram()) brush->getGLProgram()->setUniformInt("anti_aliasing_brush", on ? 1 : 0);
}

// Changes how the canvas's texture is filtered when it is shown, not the edge of the brush.
void Scribble::antiAliasing(RenderTexture* canvas) {
  if (canvas && canvas->getTexture()) canvas->getTexture()->setAntiAliasTexParameters();
}

void Scribble::disAntiAliasing(RenderTexture* canvas) {
  if (canvas && canvas->getTexture()) canvas->getTexture()->setAliasTexParameters();
}

void Scribble::setPaintPosition(const Vec2& p) {
  if (!brush || !target || !brush->getGLProgram()) return;
  const Vec2 t = target->getPosition();
  const Size ts = target->getContentSize();
  const Size bs = brush->getContentSize();
  // The brush's top left corner within the target, with y counted downwards. For a target of 200 x
  // 200 at (100, 100), a brush of 20 x 20 and p = (100, 150), x is 0 + 100 - 10 = 90 and y is 200
  // - (50 + 100 + 10) = 40. The target's position is taken as its centre, in the same space as p.
  const Vec2 corner((p.x - t.x) + ts.width / 2 - bs.width / 2, ts.height - ((p.y - t.y) + ts.height / 2 + bs.height / 2));
  brush->getGLProgram()->setUniformVec2("v_texCoord_target", corner);
}

void Scribble::paint(RenderTexture* canvas, const Vec2& worldPoint) { paint(canvas, std::vector<Vec2>{worldPoint}); }

// The spacing is cut to a whole number: a brush 50 wide at scale 0.5 gives 6.25, so stamps are
// asked for 6 apart.
void Scribble::paint(RenderTexture* canvas, const Vec2& from, const Vec2& to) {
  if (!brush) return;
  // A brush narrower than four points would give a spacing of 0; one point
  // apart keeps the walk moving.
  const int spacing = std::max(1, static_cast<int>(brush->getContentSize().width / kSpacingPerWidth * brush->getScaleX()));
  paint(canvas, ScribbleUtil::getInstance()->interpolate(from, to, static_cast<float>(spacing)));
}

void Scribble::paint(RenderTexture* canvas, const std::vector<Vec2>& worldPoints) {
  if (!canvas || !canvas->getSprite() || !brush || !brush->getTexture() || !target) return;
  Sprite* picture = canvas->getSprite();
  const Size size = picture->getContentSize();
  for (const Vec2& world : worldPoints) {
    const Vec2 p = picture->convertToNodeSpace(world);
    // Tests the brush's centre only: a point on the edge is painted, while one just outside leaves
    // no mark even if the brush would overlap the canvas.
    if (p.x < 0 || p.x > size.width || p.y < 0 || p.y > size.height) continue;
    setPaintPosition(p);
    brush->setPosition(p);
    canvas->begin();
    brush->visit();
    canvas->end();
    // All stamps share one corner uniform, so this one has to be drawn before the next point
    // overwrites it.
    Renderer::getInstance()->flush();
  }
}

// Afterwards the canvas no longer hears the two notices about the app going to the background and
// coming back.
void Scribble::removeTargetObserver(RenderTexture* canvas) {
  if (!canvas) return;
  NotificationCenter::getInstance()->removeObserver(canvas, "event_come_to_background");
  NotificationCenter::getInstance()->removeObserver(canvas, "event_come_to_foreground");
}
