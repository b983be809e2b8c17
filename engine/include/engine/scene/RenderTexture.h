#pragma once
// An offscreen target: a texture with its own framebuffer object, drawn into
// between begin() and end(), and shown through its sprite.
//
// While begun, draws go into the texture with a projection of the texture's
// own size: origin at the bottom-left corner, one point per texel. begin()
// flushes the renderer (queued draws belong to the previous target), saves the
// bound framebuffer, the viewport, the projection and the stencil and scissor
// tests (both off inside: they belong to the other target); end() flushes the
// draws into the texture and restores them all, so begin/end pairs nest. Nodes are
// drawn in between with node->visit() (the node's own transform from the
// texture's origin) or node->visit(renderer, parentTransform, flags). The
// render texture holds a reference on itself from begin() to end().
//
// Texture rows: the first row in memory (t = 0) is the bottom row of the
// picture, as GL reads framebuffers; the sprite is flipped vertically so that
// it shows the picture upright, centred on the render texture's position. The
// contents are premultiplied (sprites blend that way), and the sprite blends
// accordingly. The render texture node itself keeps a zero content size.
//
// On "event_come_to_background" the pixels are kept in memory; on
// "event_come_to_foreground" they are uploaded again when the GL context was
// made anew meanwhile.

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Sprite;

class RenderTexture : public Node {
 public:
  // depthStencilFormat: 0 for none, GL_DEPTH24_STENCIL8_OES for depth and
  // stencil (separate 16-bit depth and 8-bit stencil buffers when the packed
  // format is not supported), GL_DEPTH_COMPONENT16 for depth only,
  // GL_STENCIL_INDEX8 for stencil only. Null (logged) on failure. Autoreleased.
  static RenderTexture* create(int width, int height,
                               Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                               GLuint depthStencilFormat = 0);

  RenderTexture();
  ~RenderTexture() override;
  // The texture starts fully transparent.
  virtual bool initWithWidthAndHeight(int width, int height,
                                      Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                      GLuint depthStencilFormat = 0);

  void begin();
  void beginWithClear(float r, float g, float b, float a);
  void beginWithClear(float r, float g, float b, float a, float depth);
  void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
  void end();
  bool isBegun() const { return _begun > 0; }

  // Outside begin/end: begin, clear, end.
  void clear(float r, float g, float b, float a);
  void clearDepth(float depth);
  void clearStencil(int stencil);

  Sprite* getSprite() const { return _sprite; }
  void setSprite(Sprite* sprite);
  Texture2D* getTexture() const { return _texture; }
  Texture2D::PixelFormat getPixelFormat() const { return _pixelFormat; }
  GLuint getFramebuffer() const { return _FBO; }

  // The pixels read back as RGBA, premultiplied. flipImage: rows top-down
  // (the picture as seen); false keeps GL's bottom-up order. The caller owns
  // the returned image (reference count 1, not autoreleased) and releases it.
  // Null (logged) on failure.
  Image* newImage(bool flipImage = true);
  // PNG (alpha kept when isRGBA) or JPEG (never alpha) by the extension. A
  // relative name goes into FileUtils::getWritablePath(). False (logged) on failure.
  bool saveToFile(const std::string& fileName, bool isRGBA = true);

  // Keeps the current projection in begin() instead of the texture's own
  // (the design area then maps onto the whole texture).
  void setKeepMatrix(bool keep) { _keepMatrix = keep; }
  bool isKeepMatrix() const { return _keepMatrix; }

  // Auto draw: each visit draws the render texture's children into the
  // texture (cleared first with the clear flags), then shows the sprite.
  void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
  bool isAutoDraw() const { return _autoDraw; }
  void setClearFlags(GLbitfield flags) { _clearFlags = flags; }
  GLbitfield getClearFlags() const { return _clearFlags; }
  void setClearColor(const Color4F& color) { _clearColor = color; }
  const Color4F& getClearColor() const { return _clearColor; }
  void setClearDepth(float depth) { _clearDepth = depth; }
  void setClearStencil(int stencil) { _clearStencil = stencil; }

  using Node::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  void onEnter() override;
  void onExit() override;

 protected:
  bool createGLObjects(const void* pixels);
  void releaseGLObjects();
  void clearTarget(GLbitfield mask, const Color4F& color, float depth, int stencil);
  Image* readBack(bool flipImage);
  void onBackground();
  void onForeground();

  int _width = 0;
  int _height = 0;
  GLuint _depthStencilFormat = 0;
  GLuint _FBO = 0;
  // The framebuffer that was bound when begin() ran.
  GLint _oldFBO = 0;
  GLuint _depthRenderBuffer = 0;
  GLuint _stencilRenderBuffer = 0;
  Texture2D* _texture = nullptr;
  // A spare texture of the same size, made only on drivers that need it to
  // clear the framebuffer (those reporting GL_QCOM extensions); null otherwise.
  Texture2D* _textureCopy = nullptr;
  Texture2D::PixelFormat _pixelFormat = Texture2D::PixelFormat::RGBA8888;
  Sprite* _sprite = nullptr;
  unsigned _generation = 0;

  struct Saved {
    GLint fbo = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLboolean stencilTest = GL_FALSE;
    GLboolean scissorTest = GL_FALSE;
  };
  std::vector<Saved> _saved;
  int _begun = 0;

  bool _keepMatrix = false;
  bool _autoDraw = false;
  GLbitfield _clearFlags = 0;
  Color4F _clearColor{0, 0, 0, 0};
  float _clearDepth = 1;
  int _clearStencil = 0;
  Image* _backgroundImage = nullptr;
};

}  // namespace engine
