#pragma once
// The GL view: the GL ES 2.0 context, the screen framebuffer, the fit of the
// game's design area to the frame, and the input of the window.
//
// Two kinds of view:
// - headless (tests, tools): EGL on the surfaceless platform. There is no
//   window surface, so the "screen" is an offscreen framebuffer object of the
//   frame size with a colour and a depth-stencil renderbuffer;
//   bindDefaultFramebuffer() binds it. Nothing else in the engine may assume
//   that the screen is framebuffer 0.
// - window: an SDL window with a GL ES 2.0 context; the screen is framebuffer 0.
//   On X11 the context comes through GLX where it can (the faster way to show
//   a frame there), else EGL; SDL_VIDEO_X11_FORCE_EGL=1 forces EGL.
//
// Coordinates: the frame is measured in pixels; the design area in points. The
// resolution policy chooses the scale between them and the viewport (in frame
// pixels, origin bottom-left) that the design area is drawn into.

#include <GLES2/gl2.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/platform/KeyCodes.h"

namespace engine {

class Image;

// Bits of the colour, depth and stencil buffers every new view asks for.
struct GLContextAttrs {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

enum class ResolutionPolicy {
  // Design area stretched over the frame: separate x and y scales.
  EXACT_FIT,
  // One scale, the larger of the ratios: the frame is filled and the design
  // area is cut along one axis.
  NO_BORDER,
  // One scale, the smaller of the ratios: the whole design area shows, with
  // bars along one axis.
  SHOW_ALL,
  // Design height kept, design width follows the frame's shape.
  FIXED_HEIGHT,
  // Design width kept, design height follows the frame's shape.
  FIXED_WIDTH,
};

// The text field that keyboard input goes to while it edits (one at a time).
//
// While a target is set, a window view hands it the typed text (SDL text
// input, through onTextInput as connectViewInput wires it) and the editing
// keys: Backspace deletes backward (with key repeat), Enter and keypad Enter
// return, Escape stops editing. Those keys then do not reach onKey, so they
// are not taken for the back or enter key; their releases are held back too,
// even when the press ended the editing. Setting a target starts SDL text
// input and clearing it stops it, where a window exists. Text fields set
// themselves when editing begins and clear themselves when it ends or when
// they leave the scene.
class TextInputTarget {
 public:
  virtual ~TextInputTarget() = default;
  virtual void insertText(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
  virtual void returnPressed() = 0;
  virtual void escapePressed() = 0;
};

enum class TextEditKey { BACKSPACE, RETURN, ESCAPE };

// What keeps GL work or GL objects for the view's context: the renderer with
// its queued draws, the texture and program caches. The view tells them when
// a context comes and goes without knowing who they are; the render module
// registers its observers when it is linked in. Observers live until the
// process ends.
class GLContextObserver {
 public:
  virtual ~GLContextObserver() = default;
  // Queued GL work must reach the context that is current now (before a
  // switch, a resize, a read-back or the end of the context).
  virtual void flushGLWork() {}
  // A context has become current in which GL objects made in another one do
  // not exist: drop them or make them anew.
  virtual void glContextReady() {}
  // The current context is about to end.
  virtual void glContextEnding() {}
};

class GLView : public Ref {
 public:
  static void setTextInputTarget(TextInputTarget* target);
  static TextInputTarget* getTextInputTarget();
  // Hands typed text or an editing key to the target; false when there is none.
  static bool dispatchTextInput(const std::string& utf8);
  static bool dispatchTextEditKey(TextEditKey key);

  static void addContextObserver(GLContextObserver* observer);

  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static GLContextAttrs getGLContextAttrs();

  // Offscreen view on the EGL surfaceless platform; null (logged) when no GL
  // ES 2.0 context can be made. Autoreleased.
  static GLView* createHeadless(const std::string& viewName, float frameWidth, float frameHeight);
  // SDL window with a GL ES 2.0 context; null (logged) on failure. Autoreleased.
  static GLView* createWithWindow(const std::string& viewName, float width, float height);

  ~GLView() override;

  const std::string& getViewName() const { return _viewName; }
  bool isHeadless() const { return _headless; }
  // What the window's title bar shows (the view name until set); headless
  // views keep it too.
  void setWindowTitle(const std::string& title);
  const std::string& getWindowTitle() const { return _windowTitle.empty() ? _viewName : _windowTitle; }

  // Frame size in pixels. Setting it resizes the screen framebuffer (or the
  // window) and fits the design area again with the current policy.
  const Size& getFrameSize() const { return _frameSize; }
  void setFrameSize(float width, float height);

  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return _designSize; }
  ResolutionPolicy getResolutionPolicy() const { return _policy; }
  // The part of the design space that the frame shows, in points.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }
  // Where the design area lies in the frame, in pixels, origin bottom-left.
  // Under NO_BORDER it can reach beyond the frame.
  const Rect& getViewPortRect() const { return _viewPortRect; }

  // glViewport for the design area (call after drawing into another framebuffer).
  void applyViewPort() const;
  // glViewport / glScissor for a rectangle in design points.
  void setViewPortInPoints(float x, float y, float w, float h) const;
  void setScissorInPoints(float x, float y, float w, float h) const;
  bool isScissorEnabled() const;
  // Rectangle in design points of the current scissor box.
  Rect getScissorRect() const;

  // A point of the frame (pixels, origin top-left, y down) in design points
  // (origin bottom-left, y up).
  Vec2 convertFrameToDesign(const Vec2& framePixelTopLeftOrigin) const;

  // GL id of the screen framebuffer: the offscreen one when headless, 0 in a window.
  GLuint getDefaultFramebuffer() const { return _screenFramebuffer; }
  void bindDefaultFramebuffer() const;

  bool isOpenGLReady() const { return _ready; }
  void makeCurrent();
  void swapBuffers();
  // Releases the context, the screen framebuffer and the window. GL objects
  // of the caches are dropped first; the view is unusable afterwards.
  void end();

  // Window only (headless: nothing to poll). Turns the pending SDL events
  // into calls of the callbacks below.
  void pollEvents();

  // The whole frame read back from the screen framebuffer, RGBA, rows top-down.
  // Autoreleased; null (logged) on failure.
  Image* readScreenPixels();
  // readScreenPixels saved as PNG (RGB) or JPEG by the file's extension.
  bool saveScreenshot(const std::string& path);

  // Input callbacks; design points. The mouse is touch 0 while its button is down.
  std::function<void(int id, Vec2 designPoint)> onTouchBegan;
  std::function<void(int id, Vec2 designPoint)> onTouchMoved;
  std::function<void(int id, Vec2 designPoint)> onTouchEnded;
  std::function<void(int id, Vec2 designPoint)> onTouchCancelled;
  std::function<void(int keyCode, bool pressed)> onKey;
  std::function<void()> onQuit;
  std::function<void()> onEnterBackground;
  std::function<void()> onEnterForeground;
  std::function<void(std::string text)> onTextInput;
  // The window's drawable size changed; the design area has been fitted again.
  std::function<void(Size frameSize)> onFrameResized;

  // Counts contexts made and ended. GL objects remember the value they were
  // made under and do not delete their ids once it has changed.
  static unsigned getContextGeneration();

 private:
  struct Platform;
  GLView();
  bool initHeadless(const std::string& name, float w, float h);
  bool initWindow(const std::string& name, float w, float h);
  bool createScreenFramebuffer(int w, int h);
  void destroyScreenFramebuffer();
  void updateDesignResolution();
  void contextReady();
  static void flushObservers();
  Vec2 windowToFramePixels(float x, float y) const;
  int touchIdForFinger(long long fingerId, bool create);

  std::string _viewName;
  std::string _windowTitle;
  bool _headless = true;
  bool _ready = false;
  std::unique_ptr<Platform> _platform;
  GLuint _screenFramebuffer = 0;
  GLuint _colorRenderbuffer = 0;
  GLuint _depthStencilRenderbuffer = 0;

  Size _frameSize;
  Size _designSize;
  Size _requestedDesignSize;
  ResolutionPolicy _policy = ResolutionPolicy::NO_BORDER;
  bool _hasDesignResolution = false;
  float _scaleX = 1, _scaleY = 1;
  Rect _viewPortRect;

  bool _mouseDown = false;
  bool _minimized = false;
  // Editing keys whose press went to the text input target; their releases are dropped.
  std::set<int> _textKeysDown;
};

}  // namespace engine
