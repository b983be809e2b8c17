/*
 * Gives the engine a GL ES 2.0 context, either headless through EGL with a framebuffer object as
 * its screen or in an SDL window. Creation ends in contextReady(), which bumps a shared generation
 * counter, makes the view the owner of the shared caches and notifies the registered observers;
 * end() undoes this. With several views, makeCurrent() passes that ownership on, flushing queued
 * draws before the switch and notifying the observers after it. Frame size and policy feed
 * updateDesignResolution(), whose scale and viewport serve both drawing and touch conversion.
 * pollEvents() turns SDL events into the view's callbacks.
 */
#include "engine/platform/GLView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2ext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/GLCheck.h"
#include "engine/platform/GLFramebuffer.h"
#include "engine/platform/Image.h"

namespace engine {
namespace {

// The settings are shared by the views and read when a context is created, and again when a
// headless screen is rebuilt. Changing them leaves an existing window as it is.
GLContextAttrs& contextAttrs() {
  static GLContextAttrs attrs;
  return attrs;
}

// The number goes up when a context becomes ready or ends. Code that stored it beside a GL object
// can compare it later to learn whether that object may belong to a former context.
unsigned& contextGeneration() {
  static unsigned generation = 0;
  return generation;
}

// The view whose context the texture and program caches belong to.
GLView*& cacheOwner() {
  static GLView* owner = nullptr;
  return owner;
}

// Never destroyed: views may end while statics are torn down at exit.
std::vector<GLContextObserver*>& contextObservers() {
  static auto* observers = new std::vector<GLContextObserver*>();
  return *observers;
}

// The list is passed in because the EGL client and display extensions come from separate queries.
// A null list, which EGL returns where it has no client extensions, counts as containing nothing.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    bool startOk = p == list || p[-1] == ' ';
    bool endOk = p[n] == '\0' || p[n] == ' ';
    if (startOk && endOk) return true;
  }
  return false;
}

// Several keys share one code, so Escape and Backspace both act as Back. pollEvents() asks here
// after the text field has had its chance at the key, and drops kKeyCodeNone.
int keyCodeForSdlKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return kKeyCodeBack;
    case SDLK_MENU:
    case SDLK_APPLICATION:
      return kKeyCodeMenu;
    case SDLK_SPACE: return kKeyCodeSpace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyCodeEnter;
    case SDLK_LEFT: return kKeyCodeLeftArrow;
    case SDLK_RIGHT: return kKeyCodeRightArrow;
    case SDLK_UP: return kKeyCodeUpArrow;
    case SDLK_DOWN: return kKeyCodeDownArrow;
    default: return kKeyCodeNone;
  }
}

// There is one target for the whole process, not one per view. The pointer is stored without
// taking ownership, so a target has to be unset before it is destroyed.
TextInputTarget*& textInputTarget() {
  static TextInputTarget* target = nullptr;
  return target;
}

// The editing key an SDL key stands for while a text field edits.
bool textEditKeyForSdlKey(SDL_Keycode key, TextEditKey& out) {
  switch (key) {
    case SDLK_BACKSPACE: out = TextEditKey::BACKSPACE; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = TextEditKey::RETURN; return true;
    case SDLK_ESCAPE: out = TextEditKey::ESCAPE; return true;
    default: return false;
  }
}

// lround rounds halves away from zero: 0.5 becomes 1 and -0.5 becomes -1.
GLint roundToInt(float v) { return static_cast<GLint>(std::lround(v)); }

}  // namespace

// A headless view fills the EGL handles and a window view the SDL ones. end() tests them one by
// one, so it can clean up either kind, even after a creation that stopped halfway.
struct GLView::Platform {
  // Headless.
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  // Window.
  SDL_Window* window = nullptr;
  SDL_GLContext glContext = nullptr;
  // Set when this view started SDL's video subsystem. A view that found it running leaves it
  // running in end().
  bool ownsVideoSubsystem = false;
  // Maps SDL's finger ids to the small touch ids given to the callbacks, for fingers that are down
  // now.
  std::map<SDL_FingerID, int> fingers;
  // Used when the stencil has its own storage; with a packed format it stays 0.
  GLuint stencilRenderbuffer = 0;
};

void GLView::setTextInputTarget(TextInputTarget* target) {
  TextInputTarget*& current = textInputTarget();
  if (current == target) return;
  bool wasSet = current != nullptr;
  current = target;
  // Without SDL video, as in a headless run, the target is still stored and can be fed through the
  // dispatch methods.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  // SDL text input starts when the first target arrives and stops when the last one goes. Moving
  // from one field straight to another leaves it running.
  if (target && !wasSet) SDL_StartTextInput();
  if (!target && wasSet) SDL_StopTextInput();
}

TextInputTarget* GLView::getTextInputTarget() { return textInputTarget(); }

bool GLView::dispatchTextInput(const std::string& utf8) {
  TextInputTarget* target = textInputTarget();
  if (!target) return false;
  target->insertText(utf8);
  return true;
}

bool GLView::dispatchTextEditKey(TextEditKey key) {
  TextInputTarget* target = textInputTarget();
  if (!target) return false;
  switch (key) {
    case TextEditKey::BACKSPACE: target->deleteBackward(); break;
    case TextEditKey::RETURN: target->returnPressed(); break;
    case TextEditKey::ESCAPE: target->escapePressed(); break;
  }
  return true;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }
unsigned GLView::getContextGeneration() { return contextGeneration(); }

GLView::GLView() : _platform(std::make_unique<Platform>()) {}

GLView::~GLView() { end(); }

GLView* GLView::createHeadless(const std::string& viewName, float frameWidth, float frameHeight) {
  auto* view = new GLView();
  if (!view->initHeadless(viewName, frameWidth, frameHeight)) {
    // The destructor runs end(), which releases whatever a failed init had already created.
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

GLView* GLView::createWithWindow(const std::string& viewName, float width, float height) {
  auto* view = new GLView();
  if (!view->initWindow(viewName, width, height)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool GLView::initHeadless(const std::string& name, float w, float h) {
  _viewName = name;
  _headless = true;
  // Fractions are cut off before the check, so a width of 0.5 becomes 0 and is refused.
  int pw = static_cast<int>(w), ph = static_cast<int>(h);
  if (pw <= 0 || ph <= 0) {
    logWarning("cannot create GL view %s: frame size %g x %g", name.c_str(), w, h);
    return false;
  }
  // Client extensions are asked for without a display, because they decide whether the surfaceless
  // display can be requested at all.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay || !hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    logWarning("cannot create GL view %s: EGL has no surfaceless platform", name.c_str());
    return false;
  }
  Platform& p = *_platform;
  p.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (p.display == EGL_NO_DISPLAY || !eglInitialize(p.display, &major, &minor)) {
    logWarning("cannot create GL view %s: eglInitialize failed (0x%04X)", name.c_str(), eglGetError());
    p.display = EGL_NO_DISPLAY;
    return false;
  }
  if (!hasExtension(eglQueryString(p.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    logWarning("cannot create GL view %s: EGL cannot make a context current without a surface", name.c_str());
    return false;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  // The surface type is set to 0 because EGL otherwise asks for configs that support windows,
  // which a surfaceless platform need not offer.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(p.display, configAttribs, &config, 1, &count) || count < 1) {
    logWarning("cannot create GL view %s: no GL ES 2.0 config", name.c_str());
    return false;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  p.context = eglCreateContext(p.display, config, EGL_NO_CONTEXT, contextAttribs);
  if (p.context == EGL_NO_CONTEXT) {
    logWarning("cannot create GL view %s: eglCreateContext failed (0x%04X)", name.c_str(), eglGetError());
    return false;
  }
  if (!eglMakeCurrent(p.display, EGL_NO_SURFACE, EGL_NO_SURFACE, p.context)) {
    logWarning("cannot create GL view %s: eglMakeCurrent failed (0x%04X)", name.c_str(), eglGetError());
    eglDestroyContext(p.display, p.context);
    p.context = EGL_NO_CONTEXT;
    return false;
  }
  // _ready has to be set before the framebuffer is built: end() deletes GL objects only for a
  // ready view, and the failure path below relies on that.
  _ready = true;
  _frameSize = Size(static_cast<float>(pw), static_cast<float>(ph));
  if (!createScreenFramebuffer(pw, ph)) {
    end();
    return false;
  }
  contextReady();
  return true;
}

bool GLView::createScreenFramebuffer(int w, int h) {
  const GLContextAttrs& a = contextAttrs();
  GLenum colorFormat = GL_RGBA4;
  // These limits are what the 16-bit formats can hold: 5, 6 and 5 bits of colour in RGB565 and 4
  // bits of alpha in RGBA4. A request for 8/8/8/8 gets RGBA8 if the extension is there and falls
  // back to RGBA4 if not.
  if (a.red > 5 || a.green > 6 || a.blue > 5 || a.alpha > 4) {
    if (hasGLExtension("GL_OES_rgb8_rgba8"))
      colorFormat = a.alpha > 0 ? GL_RGBA8_OES : GL_RGB8_OES;
    else
      colorFormat = a.alpha > 0 ? GL_RGBA4 : GL_RGB565;
  } else if (a.alpha == 0) {
    colorFormat = GL_RGB565;
  }
  glGenFramebuffers(1, &_screenFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _screenFramebuffer);
  glGenRenderbuffers(1, &_colorRenderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorRenderbuffer);

  // Packing pays off when both depth and stencil are wanted; one renderbuffer is then attached at
  // both points.
  bool packed = a.depth > 0 && a.stencil > 0 && hasGLExtension("GL_OES_packed_depth_stencil");
  if (a.depth > 0) {
    GLenum depthFormat = packed ? GL_DEPTH24_STENCIL8_OES
                         : (a.depth > 16 && hasGLExtension("GL_OES_depth24")) ? GL_DEPTH_COMPONENT24_OES
                                                                               : GL_DEPTH_COMPONENT16;
    glGenRenderbuffers(1, &_depthStencilRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencilRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencilRenderbuffer);
    if (packed)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencilRenderbuffer);
  }
  if (a.stencil > 0 && !packed) {
    glGenRenderbuffers(1, &_platform->stencilRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _platform->stencilRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _platform->stencilRenderbuffer);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // The objects made so far are not deleted here; destroyScreenFramebuffer() still has their
  // names.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    logWarning("cannot create GL view %s: screen framebuffer incomplete (0x%04X)", _viewName.c_str(), status);
    return false;
  }
  ENGINE_CHECK_GL_ERROR("createScreenFramebuffer");
  return true;
}

// The context that made these objects must be current. Setting the names back to 0 makes a second
// call harmless.
void GLView::destroyScreenFramebuffer() {
  if (_screenFramebuffer) glDeleteFramebuffers(1, &_screenFramebuffer);
  if (_colorRenderbuffer) glDeleteRenderbuffers(1, &_colorRenderbuffer);
  if (_depthStencilRenderbuffer) glDeleteRenderbuffers(1, &_depthStencilRenderbuffer);
  if (_platform->stencilRenderbuffer) glDeleteRenderbuffers(1, &_platform->stencilRenderbuffer);
  _screenFramebuffer = _colorRenderbuffer = _depthStencilRenderbuffer = 0;
  _platform->stencilRenderbuffer = 0;
}

void GLView::setWindowTitle(const std::string& title) {
  _windowTitle = title;
  if (_platform->window) SDL_SetWindowTitle(_platform->window, title.c_str());
}

bool GLView::initWindow(const std::string& name, float w, float h) {
  _viewName = name;
  _headless = false;
  int ww = static_cast<int>(w), wh = static_cast<int>(h);
  if (ww <= 0 || wh <= 0) {
    logWarning("cannot create GL view %s: frame size %g x %g", name.c_str(), w, h);
    return false;
  }
  Platform& p = *_platform;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // No EGL forced on X11: SDL's GLX path makes the same GL ES 2.0 context
    // and shows frames through shared memory, where EGL on X11 writes every
    // frame through the X socket (the empty frame took about four times the
    // CPU, measured with benchmarks/window_bench.cpp under Xvfb). Where GLX
    // cannot make a GL ES context, SDL falls back to EGL by itself.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      logWarning("cannot create GL view %s: %s", name.c_str(), SDL_GetError());
      return false;
    }
    p.ownsVideoSubsystem = true;
  }
  const GLContextAttrs& a = contextAttrs();
  // SDL keeps these attributes from one window to the next, so they are reset first. They must be
  // set before SDL_CreateWindow, which picks a pixel format from them.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  p.window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!p.window) {
    logWarning("cannot create GL view %s: %s", name.c_str(), SDL_GetError());
    end();
    return false;
  }
  p.glContext = SDL_GL_CreateContext(p.window);
  if (!p.glContext || SDL_GL_MakeCurrent(p.window, p.glContext) != 0) {
    logWarning("cannot create GL view %s: %s", name.c_str(), SDL_GetError());
    end();
    return false;
  }
  SDL_GL_SetSwapInterval(1);
  _ready = true;
  int dw = 0, dh = 0;
  // On high-density displays the drawable has more pixels than the window has units: an 800 x 600
  // window may have a 1600 x 1200 frame. The requested size is the fallback if SDL reports none.
  SDL_GL_GetDrawableSize(p.window, &dw, &dh);
  if (dw <= 0 || dh <= 0) {
    dw = ww;
    dh = wh;
  }
  _frameSize = Size(static_cast<float>(dw), static_cast<float>(dh));
  // Framebuffer 0 is the window's own, so bindDefaultFramebuffer() works the same for both kinds
  // of view.
  _screenFramebuffer = 0;
  contextReady();
  return true;
}

// Generation and owner are updated before the observers run, so that they see the new values and a
// makeCurrent() from inside them does not start another switch. The design resolution comes last
// because it also sets the viewport of the new context.
void GLView::contextReady() {
  ++contextGeneration();
  cacheOwner() = this;
  bindDefaultFramebuffer();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_DITHER);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  for (GLContextObserver* o : contextObservers()) o->glContextReady();
  updateDesignResolution();
}

// Null is ignored, but duplicates are not filtered: an observer added twice is called twice. The
// list does not own its observers.
void GLView::addContextObserver(GLContextObserver* observer) {
  if (observer) contextObservers().push_back(observer);
}

void GLView::flushObservers() {
  for (GLContextObserver* o : contextObservers()) o->flushGLWork();
}

void GLView::end() {
  Platform& p = *_platform;
  if (_ready) {
    // The order matters from here on: this view's context must be current for the queued draws to
    // land in it and for its objects to be deleted, and the observers must hear of the end while
    // the context still exists.
    makeCurrent();
    flushObservers();
    for (GLContextObserver* o : contextObservers()) o->glContextEnding();
    if (_headless) destroyScreenFramebuffer();
    glFinish();
    ++contextGeneration();
    if (cacheOwner() == this) cacheOwner() = nullptr;
    _ready = false;
  }
  if (p.context != EGL_NO_CONTEXT) {
    // A context that is still current would not be destroyed at once, so it is released first.
    eglMakeCurrent(p.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(p.display, p.context);
    p.context = EGL_NO_CONTEXT;
  }
  // The display is forgotten but not terminated. EGL hands out the same display for the same
  // platform, so terminating it would also take down the contexts of other headless views.
  p.display = EGL_NO_DISPLAY;
  if (p.glContext) {
    SDL_GL_MakeCurrent(p.window, nullptr);
    SDL_GL_DeleteContext(p.glContext);
    p.glContext = nullptr;
  }
  if (p.window) {
    SDL_DestroyWindow(p.window);
    p.window = nullptr;
  }
  // This comes after the window and its context are gone, since both depend on the video
  // subsystem.
  if (p.ownsVideoSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    p.ownsVideoSubsystem = false;
  }
  p.fingers.clear();
  _mouseDown = false;
}

// Switches the thread to this view's context. If the caches belonged to another view, its pending
// draws are flushed while its context is still current, and contextReady() then claims the caches.
// If this view already owns them, the call does nothing more than bind the context.
void GLView::makeCurrent() {
  Platform& p = *_platform;
  bool switching = _ready && cacheOwner() != this;
  // Queued draws belong to the context that is current now.
  if (switching && cacheOwner()) flushObservers();
  if (p.context != EGL_NO_CONTEXT)
    eglMakeCurrent(p.display, EGL_NO_SURFACE, EGL_NO_SURFACE, p.context);
  else if (p.glContext)
    SDL_GL_MakeCurrent(p.window, p.glContext);
  if (!switching) return;
  // GL objects of the caches were made in another context: make them anew.
  contextReady();
}

void GLView::swapBuffers() {
  if (!_ready) return;
  if (_platform->window)
    SDL_GL_SwapWindow(_platform->window);
  else
    glFlush();
}

void GLView::bindDefaultFramebuffer() const {
  if (_ready) glBindFramebuffer(GL_FRAMEBUFFER, _screenFramebuffer);
}

// ---- frame and design resolution -------------------------------------------

void GLView::setFrameSize(float width, float height) {
  int w = static_cast<int>(width), h = static_cast<int>(height);
  if (w <= 0 || h <= 0) {
    logWarning("GL view %s: frame size %g x %g ignored", _viewName.c_str(), width, height);
    return;
  }
  if (_ready && _headless) {
    // The screen framebuffer lives in this view's context, which need not be current.
    makeCurrent();
    // Draws already queued were meant for the old framebuffer, so they go out before it is
    // deleted.
    flushObservers();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    destroyScreenFramebuffer();
    _frameSize = Size(static_cast<float>(w), static_cast<float>(h));
    if (!createScreenFramebuffer(w, h)) logWarning("GL view %s: screen framebuffer lost", _viewName.c_str());
    if (static_cast<GLuint>(previous) != 0) bindDefaultFramebuffer();
  } else if (_platform->window) {
    SDL_SetWindowSize(_platform->window, w, h);
    // The drawable is measured again after the resize, because its pixels may differ from the
    // window units requested.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(_platform->window, &dw, &dh);
    _frameSize = dw > 0 && dh > 0 ? Size(static_cast<float>(dw), static_cast<float>(dh))
                                  : Size(static_cast<float>(w), static_cast<float>(h));
  } else {
    _frameSize = Size(static_cast<float>(w), static_cast<float>(h));
  }
  updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(width > 0) || !(height > 0)) {
    logWarning("GL view %s: design resolution %g x %g ignored", _viewName.c_str(), width, height);
    return;
  }
  // The request is kept apart from _designSize because the fixed policies overwrite one side of
  // the latter, and the next resize must start from the original numbers.
  _requestedDesignSize = Size(width, height);
  _policy = policy;
  _hasDesignResolution = true;
  updateDesignResolution();
}

// Take a 960 x 640 frame and a 480 x 400 design, so sx is 2 and sy is 1.6. NO_BORDER scales by 2
// and SHOW_ALL by 1.6; FIXED_HEIGHT keeps 1.6 and widens the design to 600, while FIXED_WIDTH
// keeps 2 and lowers its height to 320. EXACT_FIT uses both factors and so distorts the picture.
void GLView::updateDesignResolution() {
  const Size& f = _frameSize;
  if (!_hasDesignResolution) {
    _designSize = f;
    _scaleX = _scaleY = 1;
  } else {
    _designSize = _requestedDesignSize;
    float sx = f.width / _designSize.width;
    float sy = f.height / _designSize.height;
    switch (_policy) {
      case ResolutionPolicy::EXACT_FIT:
        _scaleX = sx;
        _scaleY = sy;
        break;
      case ResolutionPolicy::NO_BORDER:
        _scaleX = _scaleY = std::max(sx, sy);
        break;
      case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(sx, sy);
        break;
      case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY = sy;
        _designSize.width = f.width / sy;
        break;
      case ResolutionPolicy::FIXED_WIDTH:
        _scaleX = _scaleY = sx;
        _designSize.height = f.height / sx;
        break;
    }
  }
  float vw = _designSize.width * _scaleX;
  float vh = _designSize.height * _scaleY;
  // The viewport is centred in the frame. In the example NO_BORDER gives 960 x 800 at (0, -80),
  // cropped above and below, and SHOW_ALL gives 768 x 640 at (96, 0), with bars at the sides.
  _viewPortRect = Rect((f.width - vw) / 2, (f.height - vh) / 2, vw, vh);
  if (_ready) applyViewPort();
}

Size GLView::getVisibleSize() const {
  // NO_BORDER is the policy that can push part of the design area out of the frame. In the example
  // above 960 / 2 by 640 / 2 leaves 480 x 320 of the 480 x 400 visible.
  if (_hasDesignResolution && _policy == ResolutionPolicy::NO_BORDER)
    return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
  return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
  if (_hasDesignResolution && _policy == ResolutionPolicy::NO_BORDER) {
    Size v = getVisibleSize();
    // Half of the cropped part lies below the frame: (400 - 320) / 2 puts the origin at (0, 40).
    // The max() stops rounding from producing a tiny negative value on the side that fits.
    return Vec2(std::max(0.0f, (_designSize.width - v.width) / 2), std::max(0.0f, (_designSize.height - v.height) / 2));
  }
  return Vec2::ZERO;
}

void GLView::applyViewPort() const {
  glViewport(roundToInt(_viewPortRect.origin.x), roundToInt(_viewPortRect.origin.y),
             roundToInt(_viewPortRect.size.width), roundToInt(_viewPortRect.size.height));
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) const {
  // The position is scaled and then moved by the viewport's origin, while the size is just scaled.
  // With scale 2 and origin y of -80, design y 40 lands on frame row 0.
  glViewport(roundToInt(x * _scaleX + _viewPortRect.origin.x), roundToInt(y * _scaleY + _viewPortRect.origin.y),
             roundToInt(w * _scaleX), roundToInt(h * _scaleY));
}

void GLView::setScissorInPoints(float x, float y, float w, float h) const {
  glScissor(roundToInt(x * _scaleX + _viewPortRect.origin.x), roundToInt(y * _scaleY + _viewPortRect.origin.y),
            roundToInt(w * _scaleX), roundToInt(h * _scaleY));
}

bool GLView::isScissorEnabled() const { return _ready && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }

// Undoes the mapping of setScissorInPoints(), apart from the rounding to whole pixels. Without a
// context the box is taken as zeros.
Rect GLView::getScissorRect() const {
  GLint box[4] = {0, 0, 0, 0};
  if (_ready) glGetIntegerv(GL_SCISSOR_BOX, box);
  return Rect((box[0] - _viewPortRect.origin.x) / _scaleX, (box[1] - _viewPortRect.origin.y) / _scaleY,
              box[2] / _scaleX, box[3] / _scaleY);
}

// Frame coordinates run down from the top and design coordinates run up from the bottom, hence the
// subtraction from the frame height. In the NO_BORDER example the frame's lower left corner (0,
// 640) becomes (0, 40), the visible origin.
Vec2 GLView::convertFrameToDesign(const Vec2& p) const {
  return Vec2((p.x - _viewPortRect.origin.x) / _scaleX,
              (_frameSize.height - p.y - _viewPortRect.origin.y) / _scaleY);
}

// ---- read-back --------------------------------------------------------------

Image* GLView::readScreenPixels() {
  if (!_ready) {
    logWarning("GL view %s: no GL context to read the screen from", _viewName.c_str());
    return nullptr;
  }
  // Queued draws have to reach the framebuffer first, or the picture would lack them. The view's
  // context must already be current, as it is not switched here.
  flushObservers();
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  bindDefaultFramebuffer();
  Image* image = readFramebufferPixels(0, 0, static_cast<int>(_frameSize.width),
                                       static_cast<int>(_frameSize.height));
  // The caller may be in the middle of drawing into another framebuffer, so its binding is put
  // back even when the read failed.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return image;
}

bool GLView::saveScreenshot(const std::string& path) {
  Image* image = readScreenPixels();
  // The image is autoreleased, so it is not deleted here.
  return image && image->saveToFile(path, true);
}

// ---- input ------------------------------------------------------------------

Vec2 GLView::windowToFramePixels(float x, float y) const {
  int ww = 0, wh = 0;
  if (_platform->window) SDL_GetWindowSize(_platform->window, &ww, &wh);
  if (ww <= 0 || wh <= 0) return Vec2(x, y);
  // Mouse positions come in window units: at a window width of 800 and a frame width of 1600, x =
  // 100 becomes 200.
  return Vec2(x * _frameSize.width / ww, y * _frameSize.height / wh);
}

// Returns -1 for an unknown finger unless create is set, which happens for a finger whose touches
// were cancelled while it was still down. With ids 1 and 3 in use, a new finger gets 2.
int GLView::touchIdForFinger(long long fingerId, bool create) {
  auto& fingers = _platform->fingers;
  auto it = fingers.find(fingerId);
  if (it != fingers.end()) return it->second;
  if (!create) return -1;
  // Touch 0 is the mouse; fingers take the smallest free id above it.
  std::set<int> taken;
  for (auto& entry : fingers) taken.insert(entry.second);
  int id = 1;
  while (taken.count(id)) ++id;
  fingers[fingerId] = id;
  return id;
}

// Drains SDL's queue and reports through the callbacks, which may be unset and are therefore
// tested before use. A view without a window returns at once and leaves the queue untouched.
void GLView::pollEvents() {
  Platform& p = *_platform;
  if (!p.window) return;
  // Closing the last window makes SDL send a quit event as well, so onQuit is limited to one call
  // per poll.
  bool quitSent = false;
  auto quit = [&] {
    if (!quitSent && onQuit) onQuit();
    quitSent = true;
  };
  // Touches that are down are cancelled before the game goes to the background, because their
  // release may not arrive. Cancelled touches report the point (0, 0), not their last position.
  auto cancelTouches = [&] {
    if (_mouseDown) {
      _mouseDown = false;
      if (onTouchCancelled) onTouchCancelled(0, Vec2());
    }
    for (auto& [finger, id] : p.fingers)
      if (onTouchCancelled) onTouchCancelled(id, Vec2());
    p.fingers.clear();
  };
  auto toBackground = [&] {
    // Minimising and the app events can both announce the same change; the flag lets the first one
    // through and keeps the callbacks in pairs.
    if (_minimized) return;
    _minimized = true;
    cancelTouches();
    if (onEnterBackground) onEnterBackground();
  };
  auto toForeground = [&] {
    if (!_minimized) return;
    _minimized = false;
    if (onEnterForeground) onEnterForeground();
  };
  Uint32 windowId = SDL_GetWindowID(p.window);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        toBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        toForeground();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != windowId) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: quit(); break;
          case SDL_WINDOWEVENT_MINIMIZED: toBackground(); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            toForeground();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(p.window, &dw, &dh);
            // Sizes already known are skipped, such as those set by setFrameSize(). The design
            // resolution is updated before the callback so that the handler sees the new scale.
            if (dw > 0 && dh > 0 && Size(static_cast<float>(dw), static_cast<float>(dh)) != _frameSize) {
              _frameSize = Size(static_cast<float>(dw), static_cast<float>(dh));
              updateDesignResolution();
              if (onFrameResized) onFrameResized(_frameSize);
            }
            break;
          }
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also turns finger touches into mouse events marked with SDL_TOUCH_MOUSEID. They are
        // dropped here because the finger events below already report them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _mouseDown) break;
        _mouseDown = true;
        if (onTouchBegan) onTouchBegan(0, convertFrameToDesign(windowToFramePixels(e.button.x, e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        // Movement without the button held is hovering and is not reported as a touch.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
        if (onTouchMoved) onTouchMoved(0, convertFrameToDesign(windowToFramePixels(e.motion.x, e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
        _mouseDown = false;
        if (onTouchEnded) onTouchEnded(0, convertFrameToDesign(windowToFramePixels(e.button.x, e.button.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // An id is created on finger down alone, so motion or release of an unknown finger is
        // ignored.
        int id = touchIdForFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        // SDL gives finger positions as fractions from 0 to 1, so they are scaled by the frame
        // size directly and skip windowToFramePixels().
        Vec2 point = convertFrameToDesign(Vec2(e.tfinger.x * _frameSize.width, e.tfinger.y * _frameSize.height));
        if (e.type == SDL_FINGERDOWN) {
          if (onTouchBegan) onTouchBegan(id, point);
        } else if (e.type == SDL_FINGERMOTION) {
          if (onTouchMoved) onTouchMoved(id, point);
        } else {
          // The id is freed before the callback runs; the next finger down may receive the same
          // number.
          p.fingers.erase(e.tfinger.fingerId);
          if (onTouchEnded) onTouchEnded(id, point);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        SDL_Keycode sym = e.key.keysym.sym;
        TextEditKey editKey;
        if (textEditKeyForSdlKey(sym, editKey)) {
          if (e.type == SDL_KEYDOWN && textInputTarget()) {
            // Holding Backspace goes on deleting, while repeats of Return and Escape are swallowed
            // without effect.
            if (!e.key.repeat || editKey == TextEditKey::BACKSPACE) {
              // The key is noted before the dispatch, because the target may unset itself in
              // response.
              _textKeysDown.insert(sym);
              dispatchTextEditKey(editKey);
            }
            break;
          }
          // The release of a key that went to the text field is swallowed too, even if the field
          // has closed since. Otherwise Return ending an edit would send onKey a release without a
          // press.
          if (e.type == SDL_KEYUP && _textKeysDown.erase(sym)) break;
        }
        if (e.key.repeat) break;
        int code = keyCodeForSdlKey(e.key.keysym.sym);
        if (code != kKeyCodeNone && onKey) onKey(code, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT:
        // The text goes to the callback and not straight to the target; dispatchTextInput() is
        // there for whoever receives it.
        if (onTextInput) onTextInput(std::string(e.text.text));
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
