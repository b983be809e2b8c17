/*
 * Draws the children only where the stencil node has drawn, or has not when inverted. Each nesting
 * level within a framebuffer takes one stencil bit: visit() clears it, draws the stencil node with
 * colour and depth writes off to mark it, draws the children under a test of that bit and all
 * lower ones, then puts the GL state back. The renderer is flushed around these changes so that
 * pending drawing is issued under the state meant for it. The stencil node is not a child, so it
 * is retained here and enter and exit calls are forwarded to it.
 */
#include "engine/scene/ClippingNode.h"

#include <GLES2/gl2.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Stencil bits in use, per framebuffer: render textures drawn while a
// clipping node is active have stencil buffers of their own.
std::map<GLint, int>& layersInUse() {
  // Never freed, so it stays usable during static destruction. The value is the highest layer
  // index in use, and a missing entry means none.
  static auto* layers = new std::map<GLint, int>();
  return *layers;
}

struct StencilState {
  GLboolean enabled = GL_FALSE;
  GLint writeMask = 0, func = GL_ALWAYS, ref = 0, valueMask = 0;
  GLint fail = GL_KEEP, zFail = GL_KEEP, zPass = GL_KEEP;
  GLboolean depthMask = GL_TRUE;
  GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  GLint clearValue = 0;

  // The stencil queries return the front face's values and restore() sets both faces from them, so
  // this suits drawing that keeps the two faces alike.
  void save() {
    enabled = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &zFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &zPass);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);
  }
  void restore() const {
    glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
    glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(zFail), static_cast<GLenum>(zPass));
    glStencilMask(static_cast<GLuint>(writeMask));
    glDepthMask(depthMask);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glClearStencil(clearValue);
    if (enabled)
      glEnable(GL_STENCIL_TEST);
    else
      glDisable(GL_STENCIL_TEST);
  }
};

// Sprites and labels of the stencil draw with the alpha-test program while the
// stencil is drawn; their own programs come back afterwards.
void useAlphaTest(Node* node, GLProgram* program, std::vector<std::pair<Node*, RefPtr<GLProgram>>>& saved) {
  if (dynamic_cast<Sprite*>(node) || dynamic_cast<Label*>(node)) {
    // The RefPtr keeps the node's own program alive until visit() puts it back.
    saved.emplace_back(node, RefPtr<GLProgram>(node->getGLProgram()));
    node->setGLProgram(program);
  }
  for (Node* child : node->getChildren()) useAlphaTest(child, program, saved);
}

}  // namespace

ClippingNode* ClippingNode::create() { return createObject<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
  auto* node = new (std::nothrow) ClippingNode();
  if (node && node->init(stencil)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

ClippingNode::~ClippingNode() {
  if (_stencil) {
    if (_stencil->isRunning()) _stencil->onExit();
    _stencil->release();
  }
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
  if (!Node::init()) return false;
  setStencil(stencil);
  // A threshold of 1 turns the alpha test off, as visit() uses it only below 1.
  _alphaThreshold = 1;
  _inverted = false;
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == _stencil) return;
  // The new node is retained before the old one is released, because the old one may hold its last
  // reference, for example as its parent.
  if (stencil) stencil->retain();
  if (_stencil) {
    if (_stencil->isRunning()) _stencil->onExit();
    _stencil->release();
  }
  _stencil = stencil;
  // A stencil set while this node is running has missed the node's own enter calls, so it gets
  // both here.
  if (_stencil && _running) {
    _stencil->onEnter();
    _stencil->onEnterTransitionDidFinish();
  }
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (_stencil) _stencil->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (_stencil) _stencil->onExit();
  Node::onExit();
}

// Children with a negative z order are drawn before the node itself and the rest after, which
// relies on the sort. With orders -1, 0 and 2, one child comes before draw() and two follow.
void ClippingNode::visitChildren(Renderer* renderer, uint32_t flags) {
  sortAllChildren();
  size_t i = 0;
  for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i)
    _children[i]->visit(renderer, _modelViewTransform, flags);
  draw(renderer, _modelViewTransform, flags);
  for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible || !renderer) return;
  uint32_t flags = 0;
  _modelViewTransform = transformForVisit(parentTransform, parentFlags, flags);

  if (!_stencil || !_stencil->isVisible()) {
    // No mask: nothing shows, or everything when inverted.
    if (_inverted) visitChildren(renderer, flags);
    return;
  }

  // Drawing queued so far belongs outside this clip and has to be issued before the stencil state
  // changes.
  renderer->flush();
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  GLint bits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  auto& layers = layersInUse();
  auto found = layers.find(framebuffer);
  // The outermost node in a framebuffer gets -1 + 1 = 0, one nested in it gets 1, and so on.
  int layer = (found == layers.end() ? -1 : found->second) + 1;
  // The limit of 31 keeps the bit within the positive range of GLint, whatever the buffer reports.
  if (layer >= bits || layer >= 31) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      if (bits <= 0)
        logWarning("clipping node: the target has no stencil buffer, children drawn unclipped");
      else
        logWarning("clipping node: more nested clipping nodes than %d stencil bits, children drawn unclipped", bits);
    }
    visitChildren(renderer, flags);
    return;
  }
  layers[framebuffer] = layer;

  const GLuint bit = 1u << layer;
  // Layer 2, for example, has bit 4 and a combined mask of 7, so its children show only where
  // layers 0, 1 and 2 are all set.
  const GLuint bitAndBelow = bit | (bit - 1);
  StencilState saved;
  saved.save();

  // This node's bit: cleared to "outside", then the stencil marks "inside".
  glEnable(GL_STENCIL_TEST);
  // The write mask also limits glClear, so the bits of outer clipping nodes survive both the clear
  // and the marking.
  glStencilMask(bit);
  glClearStencil(_inverted ? static_cast<GLint>(bit) : 0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glDepthMask(GL_FALSE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // With GL_NEVER each fragment fails the test, so the fail operation alone writes the bit: it
  // sets it normally, and zeroes it when inverted, where the clear has set it everywhere.
  glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
  glStencilOp(_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);

  std::vector<std::pair<Node*, RefPtr<GLProgram>>> programs;
  // Without the alpha test a sprite normally marks its whole quad, transparent texels included.
  if (_alphaThreshold < 1) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* alphaTest = cache->getGLProgram(kProgramTextureColorAlphaTest);
    if (!alphaTest) {
      cache->loadDefaultGLPrograms();
      alphaTest = cache->getGLProgram(kProgramTextureColorAlphaTest);
    }
    if (alphaTest) {
      alphaTest->setUniformFloat("u_alpha_value", _alphaThreshold);
      useAlphaTest(_stencil, alphaTest, programs);
    }
  }
  // The earlier value is put back instead of false, since this visit may be part of drawing an
  // outer node's stencil.
  const bool plainBefore = renderer->isPlainSprites();
  renderer->setPlainSprites(true);
  _stencil->visit(renderer, _modelViewTransform, flags);
  // Has to come while the marking state is set; left pending, the stencil's shapes would be drawn
  // visibly under the children's test.
  renderer->flush();
  renderer->setPlainSprites(plainBefore);
  for (auto& [node, program] : programs) node->setGLProgram(program.get());

  // Children where this bit and every outer one are set.
  glDepthMask(saved.depthMask);
  glColorMask(saved.colorMask[0], saved.colorMask[1], saved.colorMask[2], saved.colorMask[3]);
  glStencilFunc(GL_EQUAL, static_cast<GLint>(bitAndBelow), bitAndBelow);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  visitChildren(renderer, flags);
  renderer->flush();

  saved.restore();
  // Gives the bit back to the enclosing level. Erasing at layer 0 keeps entries for finished
  // framebuffers from piling up.
  if (layer == 0)
    layers.erase(framebuffer);
  else
    layers[framebuffer] = layer - 1;
}

}  // namespace engine
