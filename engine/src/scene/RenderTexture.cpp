/*
 * Draws scene content into an off-screen texture through a GL framebuffer and shows that texture
 * with a sprite the node owns. Initialisation builds the texture, the framebuffer and the optional
 * depth and stencil buffers, then makes the sprite and registers the context handlers. Drawing
 * happens between begin() and end(), which must be paired: begin() pushes the current GL state on
 * a stack and redirects output, end() pops it. The clear methods and the automatic drawing in
 * visit() are built on that pair. Before the application goes to the background the pixels are
 * copied to memory, and a changed context generation on return makes the GL objects be built again
 * from them.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/platform/GLFramebuffer.h"

#include <GLES2/gl2ext.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLCheck.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

constexpr const char* kBackgroundEvent = "event_come_to_background";
constexpr const char* kForegroundEvent = "event_come_to_foreground";

// Plain substring search, so a prefix such as GL_QCOM matches as soon as one extension name
// contains it. glGetString gives null when no context is current, and that counts as not found.
bool glExtensionPrefix(const char* prefix) {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return list && std::strstr(list, prefix) != nullptr;
}

// Lets through the formats worth trying as a colour attachment. OpenGL ES 2.0 does not promise
// that RGB888 works, so the completeness check in createGLObjects() still has the last word.
bool isColorRenderable(Texture2D::PixelFormat f) {
  using F = Texture2D::PixelFormat;
  return f == F::RGBA8888 || f == F::RGB888 || f == F::RGB565 || f == F::RGBA4444 || f == F::RGB5A1;
}

Renderer* renderer() {
  Renderer* r = Director::getInstance()->getRenderer();
  return r ? r : Renderer::getInstance();
}

}  // namespace

// Returns an autoreleased object, so a caller that wants to keep it must retain it. On failure the
// half-built object is deleted directly, which works because the destructor tests each member
// before releasing it.
RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
  auto* rt = new (std::nothrow) RenderTexture();
  if (rt && rt->initWithWidthAndHeight(width, height, format, depthStencilFormat)) {
    rt->autorelease();
    return rt;
  }
  delete rt;
  return nullptr;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
  // The observers capture this, so they go first, before anything they use is torn down.
  NotificationCenter::getInstance()->removeAllObservers(this);
  if (_sprite) {
    // Someone else may still hold the sprite, so it must not keep a parent pointer to a dead node.
    _sprite->setParent(nullptr);
    _sprite->release();
  }
  releaseGLObjects();
  if (_texture) _texture->release();
  if (_textureCopy) _textureCopy->release();
  if (_backgroundImage) _backgroundImage->release();
}

// Can be called again on a live object to change size or format. The size and format are checked
// before anything is released, so a call refused for either leaves the existing framebuffer in
// use.
bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                           GLuint depthStencilFormat) {
  if (!Node::init()) return false;
  if (width <= 0 || height <= 0) {
    logWarning("render texture: cannot make %d x %d", width, height);
    return false;
  }
  if (!isColorRenderable(format)) {
    logWarning("render texture: pixel format %s cannot be drawn into", Texture2D::getStringForFormat(format));
    return false;
  }
  // Made again at another size: the old framebuffer goes, and the context
  // handlers are not registered a second time.
  releaseGLObjects();
  NotificationCenter::getInstance()->removeAllObservers(this);
  _width = width;
  _height = height;
  _pixelFormat = format;
  _depthStencilFormat = depthStencilFormat;
  if (!createGLObjects(nullptr)) return false;

  Sprite* sprite = Sprite::createWithTexture(_texture);
  if (!sprite) return false;
  setSprite(sprite);

  // Registered last, so a failed initialisation leaves no handler behind.
  auto* center = NotificationCenter::getInstance();
  center->addObserver(this, [this](Ref*) { onBackground(); }, kBackgroundEvent);
  center->addObserver(this, [this](Ref*) { onForeground(); }, kForegroundEvent);
  return true;
}

// Builds the GL side from the stored size and formats. With null pixels the texture starts
// transparent; otherwise it starts with the given rows, which must be in _pixelFormat and in GL
// order. Returns false, with no framebuffer left, when the driver refuses the combination.
bool RenderTexture::createGLObjects(const void* pixels) {
  Renderer* r = renderer();
  r->flush();
  // Drops errors left by earlier code so that the check at the end reports only this method's own.
  // The limit of 32 keeps a context that reports errors without end from hanging the loop.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
  if (!_texture) _texture = new Texture2D();
  // The cast comes first so that the product is computed in size_t. A 100 x 50 texture at 32 bits
  // per pixel gives 100 * 50 * 32 / 8 = 20000 bytes.
  size_t bytes = static_cast<size_t>(_width) * _height * Texture2D::getBitsPerPixelForFormat(_pixelFormat) / 8;
  Size size(static_cast<float>(_width), static_cast<float>(_height));
  if (!_texture->initWithData(pixels, pixels ? bytes : 0, _pixelFormat, _width, _height, size)) {
    logWarning("render texture: cannot make the %d x %d texture", _width, _height);
    return false;
  }
  // Sprites draw premultiplied colours into it.
  _texture->setPremultipliedAlpha(true);
  // Ties the GL names made below to the current context; releaseGLObjects() and onForeground()
  // compare against it.
  _generation = GLView::getContextGeneration();

  // The bindings are read back rather than assumed to be 0, because on some platforms the screen
  // itself is a non-zero framebuffer.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLint previousRenderbuffer = 0;
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);

  // The second texture serves only the double clear in clearTarget(). Failing to make it is not an
  // error: a null _textureCopy just turns that step off.
  if (glExtensionPrefix("GL_QCOM")) {
    if (!_textureCopy) _textureCopy = new Texture2D();
    if (!_textureCopy->initWithData(nullptr, 0, _pixelFormat, _width, _height, size)) {
      _textureCopy->release();
      _textureCopy = nullptr;
    }
  }

  glGenFramebuffers(1, &_FBO);
  glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);

  // Zero means colour only. Packed depth-stencil and plain stencil have their own branches, and
  // any other value is taken as a depth format.
  if (_depthStencilFormat == GL_DEPTH24_STENCIL8_OES) {
    attachDepthStencil(_width, _height, _depthRenderBuffer, _stencilRenderBuffer);
  } else if (_depthStencilFormat == GL_STENCIL_INDEX8) {
    _stencilRenderBuffer = attachRenderbuffer(GL_STENCIL_INDEX8, GL_STENCIL_ATTACHMENT, _width, _height);
  } else if (_depthStencilFormat != 0) {
    _depthRenderBuffer = attachRenderbuffer(_depthStencilFormat, GL_DEPTH_ATTACHMENT, _width, _height);
  }

  // Completeness depends on the driver and on how the attachments combine, so it can be judged
  // only after they are all in place.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  bool ok = status == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) {
    logWarning("render texture: framebuffer incomplete (0x%04X) for %d x %d %s", static_cast<unsigned>(status), _width,
        _height, Texture2D::getStringForFormat(_pixelFormat));
  } else if (!pixels) {
    // A new render texture is fully transparent.
    GLboolean colorMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    // glClear obeys the scissor box and the colour mask, so both are opened for the clear. They
    // and the clear colour are global state and are put back for the code that set them.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLfloat clearColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
  }
  // Restored before the failure path deletes the framebuffer, since deleting a bound one would
  // leave 0 bound instead of the previous one.
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  ENGINE_CHECK_GL_ERROR("RenderTexture::createGLObjects");
  if (!ok) releaseGLObjects();
  return ok;
}

// Names from a lost context may already belong to other objects in the new one, so they are
// deleted only while the generation still matches. They are zeroed either way, which makes a
// second call harmless and makes begin() and readBack() refuse to work.
void RenderTexture::releaseGLObjects() {
  bool live = _generation == GLView::getContextGeneration();
  if (live) {
    if (_FBO) glDeleteFramebuffers(1, &_FBO);
    if (_depthRenderBuffer) glDeleteRenderbuffers(1, &_depthRenderBuffer);
    if (_stencilRenderBuffer) glDeleteRenderbuffers(1, &_stencilRenderBuffer);
  }
  _FBO = _depthRenderBuffer = _stencilRenderBuffer = 0;
}

// The sprite is not in _children, so this class sets its parent and forwards enter and exit
// itself. Null is allowed and leaves the node with nothing to show.
void RenderTexture::setSprite(Sprite* sprite) {
  if (sprite == _sprite) return;
  if (sprite) sprite->retain();
  if (_sprite) {
    if (_running) _sprite->onExit();
    _sprite->setParent(nullptr);
    _sprite->release();
  }
  _sprite = sprite;
  if (!_sprite) return;
  _sprite->setParent(this);
  // GL stores the bottom row first, so the sprite is flipped to stand upright.
  _sprite->setFlippedY(true);
  _sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
  // The texture's colours are already multiplied by alpha, so fading the sprite has to scale its
  // RGB as well as its alpha.
  _sprite->setOpacityModifyRGB(true);
  if (_running) _sprite->onEnter();
}

// --- Drawing into the texture ----------------------------------------------

void RenderTexture::begin() {
  if (!_FBO) {
    logWarning("render texture: begin without a framebuffer");
    return;
  }
  retain();  // alive until end() has drawn
  Renderer* r = renderer();
  // Commands queued so far belong to the previous framebuffer and must be drawn before the switch.
  r->flush();
  Saved saved;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.fbo);
  glGetIntegerv(GL_VIEWPORT, saved.viewport);
  saved.stencilTest = glIsEnabled(GL_STENCIL_TEST);
  saved.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
  // A stack, so that pairs can nest: when B begins inside A, B saves A's framebuffer and viewport,
  // and B's end() returns to A rather than to the screen.
  _saved.push_back(saved);
  _oldFBO = saved.fbo;
  ++_begun;
  r->pushProjection();
  // Unless the caller keeps its own matrix, one unit is one texture pixel with the origin at the
  // bottom left.
  if (!_keepMatrix)
    r->setProjection(Mat4::orthographic(0, static_cast<float>(_width), 0, static_cast<float>(_height), -1024, 1024));
  glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
  glViewport(0, 0, _width, _height);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
}

// Leaves the texture open for drawing, so the caller still has to call end(). The depth and
// stencil arguments are placeholders, since their bits are not in the mask.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  clearTarget(GL_COLOR_BUFFER_BIT, Color4F(r, g, b, a), 1, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth) {
  begin();
  clearTarget(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, Color4F(r, g, b, a), depth, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
  begin();
  clearTarget(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, Color4F(r, g, b, a), depth,
              stencil);
}

void RenderTexture::clearTarget(GLbitfield mask, const Color4F& color, float depth, int stencil) {
  // If begin() found no framebuffer, nothing was redirected, and this test keeps the clear from
  // wiping whatever is bound instead.
  if (!_begun || mask == 0) return;
  Renderer* r = renderer();
  // Draws queued since begin() must come before the clear, not on top of it.
  r->flush();
  // A clear covers the whole texture whatever the masks and scissor say.
  GLboolean colorMask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
  GLboolean depthMask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  GLint stencilMask = 0;
  glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFFFFFFFFu);
  if (_textureCopy && (mask & GL_COLOR_BUFFER_BIT)) {
    // Some drivers keep stale tiles unless the clear goes to another texture first.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _textureCopy->getName(), 0);
    r->clear(color, depth, stencil, mask);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
  }
  r->clear(color, depth, stencil, mask);
  glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
  glDepthMask(depthMask);
  glStencilMask(static_cast<GLuint>(stencilMask));
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void RenderTexture::end() {
  if (!_begun) {
    logWarning("render texture: end without begin");
    return;
  }
  Renderer* r = renderer();
  // Must precede the rebinding below, or the queued draws would land in the previous framebuffer.
  r->flush();
  Saved saved = _saved.back();
  _saved.pop_back();
  --_begun;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved.fbo));
  glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
  if (saved.stencilTest)
    glEnable(GL_STENCIL_TEST);
  else
    glDisable(GL_STENCIL_TEST);
  if (saved.scissorTest)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
  r->popProjection();
  ENGINE_CHECK_GL_ERROR("RenderTexture::end");
  release();  // the reference taken by begin(); may be the last one
}

void RenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

void RenderTexture::clearDepth(float depth) {
  begin();
  clearTarget(GL_DEPTH_BUFFER_BIT, Color4F(), depth, 0);
  end();
}

void RenderTexture::clearStencil(int stencil) {
  begin();
  clearTarget(GL_STENCIL_BUFFER_BIT, Color4F(), 1, stencil);
  end();
}

// --- Scene graph ------------------------------------------------------------

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  if (!_autoDraw) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  uint32_t flags = 0;
  _modelViewTransform = transformForVisit(parentTransform, parentFlags, flags);
  // end() gives back the reference taken by begin(), and draw() still needs this object
  // afterwards.
  RefPtr<RenderTexture> keep(this);
  begin();
  // With no clear flags the children are drawn over what the texture already holds.
  if (_clearFlags) clearTarget(_clearFlags, _clearColor, _clearDepth, _clearStencil);
  sortAllChildren();
  // A copy, because a child's visit may change _children during the loop.
  std::vector<Node*> children = _children;
  // The identity transform places children relative to the texture; the node's own transform is
  // applied once, when the sprite is drawn.
  for (Node* c : children) c->visit(renderer, Mat4::IDENTITY, kFlagTransformDirty);
  end();
  draw(renderer, _modelViewTransform, flags);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (_sprite) _sprite->visit(renderer, transform, flags);
}

void RenderTexture::onEnter() {
  Node::onEnter();
  if (_sprite) _sprite->onEnter();
}

void RenderTexture::onExit() {
  if (_sprite) _sprite->onExit();
  Node::onExit();
}

// --- Read-back --------------------------------------------------------------

Image* RenderTexture::readBack(bool flipImage) {
  if (!_FBO || !_texture) {
    logWarning("render texture: nothing to read");
    return nullptr;
  }
  if (_pixelFormat != Texture2D::PixelFormat::RGBA8888)
    logWarning("render texture: reading a %s texture back as RGBA8888", Texture2D::getStringForFormat(_pixelFormat));
  Renderer* r = renderer();
  r->flush();
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
  size_t stride = static_cast<size_t>(_width) * 4;
  std::vector<unsigned char> pixels(stride * static_cast<size_t>(_height));
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  GLenum err = glGetError();
  // Restored before the error test, so a failed read leaves the binding as it was.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (err != GL_NO_ERROR) {
    logWarning("render texture: glReadPixels failed (0x%04X)", static_cast<unsigned>(err));
    return nullptr;
  }
  if (flipImage) {
    // GL rows run bottom-up; the picture's first row is its top.
    std::vector<unsigned char> flipped(pixels.size());
    // With a height of 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (int row = 0; row < _height; ++row)
      std::memcpy(&flipped[static_cast<size_t>(row) * stride], &pixels[static_cast<size_t>(_height - 1 - row) * stride],
                  stride);
    pixels.swap(flipped);
  }
  auto* image = new Image();
  if (!image->initWithRawData(pixels.data(), pixels.size(), _width, _height, 8, true)) {
    image->release();
    return nullptr;
  }
  return image;
}

Image* RenderTexture::newImage(bool flipImage) { return readBack(flipImage); }

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA) {
  if (fileName.empty()) {
    logWarning("render texture: no file name to save to");
    return false;
  }
  FileUtils* fu = FileUtils::getInstance();
  // Relative names are placed under the writable directory; absolute paths are used unchanged.
  std::string path = fu->isAbsolutePath(fileName) ? fileName : fu->getWritablePath() + fileName;
  Image* image = readBack(true);
  if (!image) return false;
  bool ok = image->saveToFile(path, !isRGBA);
  image->release();
  return ok;
}

// --- Background and foreground ---------------------------------------------

void RenderTexture::onBackground() {
  if (_backgroundImage) _backgroundImage->release();
  // GL order: the rows upload again as they are.
  _backgroundImage = readBack(false);
}

void RenderTexture::onForeground() {
  Image* image = _backgroundImage;
  _backgroundImage = nullptr;
  // If the context survived, the texture is intact and the saved image is simply dropped.
  if (_generation != GLView::getContextGeneration()) {
    // The old context took its objects with it.
    _FBO = _depthRenderBuffer = _stencilRenderBuffer = 0;
    const void* pixels = nullptr;
    // The saved rows are RGBA8888, so they fit only a texture of that format. Others are made
    // again empty.
    if (image && _pixelFormat == Texture2D::PixelFormat::RGBA8888) pixels = image->getData();
    if (!createGLObjects(pixels)) logWarning("render texture: could not be made again after the context was lost");
  }
  if (image) image->release();
}

}  // namespace engine
