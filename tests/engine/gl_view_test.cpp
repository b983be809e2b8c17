/*
 * Tests the GL view: its screen buffers, the fit of a design area into a frame, conversion of
 * input points, screen reading, and the mapping of SDL events. The fixture tests run on a headless
 * view, whose screen is an offscreen framebuffer; one other test opens a window on SDL's offscreen
 * driver and pushes made-up events. Frame points run down from the top left in pixels, while
 * design points run up from the bottom left, so the fit's scale and viewport also decide where a
 * touch lands.
 */
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "LogCapture.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"

using namespace engine;
using testing_support::HeadlessGLTest;
using testing_support::makeQuad;

namespace {

class GLViewTest : public HeadlessGLTest {};

// Starts at -1 because GL leaves the variable untouched when it rejects the query, and -1 matches
// no expected value.
GLint glInt(GLenum what) {
  GLint v = -1;
  glGetIntegerv(what, &v);
  return v;
}

}  // namespace

TEST_F(GLViewTest, ScreenFramebufferHasTheRequestedBuffers) {
  EXPECT_EQ(view->getViewName(), "TestView");
  EXPECT_TRUE(view->isOpenGLReady());
  ASSERT_NE(view->getDefaultFramebuffer(), 0u) << "headless screen is an offscreen framebuffer";
  // Bound away on purpose, so the next check cannot pass on a binding that was already there.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  view->bindDefaultFramebuffer();
  EXPECT_EQ(static_cast<GLuint>(glInt(GL_FRAMEBUFFER_BINDING)), view->getDefaultFramebuffer());
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  EXPECT_EQ(glInt(GL_RED_BITS), 8);
  EXPECT_EQ(glInt(GL_GREEN_BITS), 8);
  EXPECT_EQ(glInt(GL_BLUE_BITS), 8);
  EXPECT_EQ(glInt(GL_ALPHA_BITS), 8);
  EXPECT_EQ(glInt(GL_DEPTH_BITS), 24);
  EXPECT_EQ(glInt(GL_STENCIL_BITS), 8);
  GLContextAttrs attrs = GLView::getGLContextAttrs();
  EXPECT_EQ(attrs.depth, 24);
  EXPECT_EQ(attrs.stencil, 8);
}

TEST_F(GLViewTest, StencilAndDepthBuffersReallyWork) {
  Renderer* r = Renderer::getInstance();
  r->clear(Color4F(0, 0, 0, 1), 1.0f, 0);
  // Mark the left half in the stencil buffer only.
  r->drawCustom([] {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  });
  r->drawQuad(makeQuad(Rect(0, 0, 320, 960), Color4B::WHITE), Mat4::IDENTITY, nullptr, nullptr, BlendFunc::DISABLE);
  // From here the stencil is read, not written: a pixel passes where it holds 1. The red quad
  // covers the whole screen, yet x = 500 keeps the black of the clear.
  r->drawCustom([] {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  });
  r->drawQuad(makeQuad(Rect(0, 0, 640, 960), Color4B::RED), Mat4::IDENTITY, nullptr, nullptr, BlendFunc::DISABLE);
  r->drawCustom([] { glDisable(GL_STENCIL_TEST); });
  EXPECT_TRUE(near(pixelAt(100, 500), Color4B(255, 0, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(500, 500), Color4B(0, 0, 0, 255), 0));

  // A nearer green quad (larger z under this projection) hides a farther red one.
  r->clear(Color4F(0, 0, 0, 1), 1.0f, 0);
  r->drawCustom([] {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
  });
  r->drawQuad(makeQuad(Rect(0, 0, 640, 960), Color4B::GREEN, 10), Mat4::IDENTITY, nullptr, nullptr,
              BlendFunc::DISABLE);
  // Red is drawn last and would win without the depth test; at z 5 against green's 10 it is
  // farther away and fails GL_LESS.
  r->drawQuad(makeQuad(Rect(0, 0, 640, 960), Color4B::RED, 5), Mat4::IDENTITY, nullptr, nullptr, BlendFunc::DISABLE);
  r->drawCustom([] { glDisable(GL_DEPTH_TEST); });
  EXPECT_TRUE(near(pixelAt(320, 480), Color4B(0, 255, 0, 255), 0));
}

namespace {
// Frame, design and policy are the input; the rest is what the view should report. Scales are
// frame pixels per design point, the viewport is in frame pixels, and the sizes and visible origin
// are in design points.
struct FitCase {
  Size frame;
  Size design;
  ResolutionPolicy policy;
  float scaleX, scaleY;
  Size designAfter;
  Size visible;
  Vec2 visibleOrigin;
  Rect viewport;
};
}  // namespace

TEST_F(GLViewTest, DesignResolutionFitsTheFrame) {
  // For a 1080 x 1920 frame and a 640 x 960 design the ratios are 1.6875 and 2. NO_BORDER takes 2:
  // the viewport is 1280 wide and starts at (1080 - 1280) / 2 = -100, and 1080 / 2 = 540 points
  // stay visible from x = 50. SHOW_ALL takes 1.6875: 960 points fill 1620 pixels, leaving bars of
  // 150. FIXED_HEIGHT and FIXED_WIDTH keep one side and change the other, to 540 or 1137.78.
  const FitCase cases[] = {
      // The game's own area on a screen of the same shape.
      {{640, 960}, {640, 960}, ResolutionPolicy::NO_BORDER, 1, 1, {640, 960}, {640, 960}, {0, 0}, {0, 0, 640, 960}},
      // Pure NO_BORDER: the larger ratio, the design area cut at the sides.
      {{1080, 1920}, {640, 960}, ResolutionPolicy::NO_BORDER, 2, 2, {640, 960}, {540, 960}, {50, 0},
       {-100, 0, 1280, 1920}},
      // ... or cut at top and bottom.
      {{1536, 2048}, {640, 960}, ResolutionPolicy::NO_BORDER, 2.4f, 2.4f, {640, 960}, {640, 853.3333f},
       {0, 53.33333f}, {0, -128, 1536, 2304}},
      // A design area of the frame's shape (what the layout helper asks for).
      {{1080, 1920}, {640, 1137.7778f}, ResolutionPolicy::NO_BORDER, 1.6875f, 1.6875f, {640, 1137.7778f},
       {640, 1137.7778f}, {0, 0}, {0, 0, 1080, 1920}},
      {{1536, 2048}, {720, 960}, ResolutionPolicy::NO_BORDER, 2.133333f, 2.133333f, {720, 960}, {720, 960}, {0, 0},
       {0, 0, 1536, 2048}},
      {{1080, 1920}, {640, 960}, ResolutionPolicy::SHOW_ALL, 1.6875f, 1.6875f, {640, 960}, {640, 960}, {0, 0},
       {0, 150, 1080, 1620}},
      {{1080, 1920}, {640, 960}, ResolutionPolicy::EXACT_FIT, 1.6875f, 2, {640, 960}, {640, 960}, {0, 0},
       {0, 0, 1080, 1920}},
      {{1080, 1920}, {640, 960}, ResolutionPolicy::FIXED_HEIGHT, 2, 2, {540, 960}, {540, 960}, {0, 0},
       {0, 0, 1080, 1920}},
      {{1080, 1920}, {640, 960}, ResolutionPolicy::FIXED_WIDTH, 1.6875f, 1.6875f, {640, 1137.7778f},
       {640, 1137.7778f}, {0, 0}, {0, 0, 1080, 1920}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame.width << "x" << c.frame.height << " design "
                                    << c.design.width << "x" << c.design.height << " policy "
                                    << static_cast<int>(c.policy));
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    EXPECT_NEAR(view->getScaleX(), c.scaleX, 1e-4);
    EXPECT_NEAR(view->getScaleY(), c.scaleY, 1e-4);
    EXPECT_NEAR(view->getDesignResolutionSize().width, c.designAfter.width, 1e-3);
    EXPECT_NEAR(view->getDesignResolutionSize().height, c.designAfter.height, 1e-3);
    EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 1e-3);
    EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 1e-3);
    EXPECT_NEAR(view->getVisibleOrigin().x, c.visibleOrigin.x, 1e-3);
    EXPECT_NEAR(view->getVisibleOrigin().y, c.visibleOrigin.y, 1e-3);
    const Rect& vp = view->getViewPortRect();
    EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-2);
    EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-2);
    EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-2);
    EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-2);
    GLint glvp[4];
    glGetIntegerv(GL_VIEWPORT, glvp);
    EXPECT_EQ(glvp[0], static_cast<GLint>(std::lround(c.viewport.origin.x)));
    EXPECT_EQ(glvp[3], static_cast<GLint>(std::lround(c.viewport.size.height)));

    if (c.policy == ResolutionPolicy::SHOW_ALL) continue;  // the bars are outside the design area
    // The frame's corners are the corners of the visible area.
    Vec2 topLeft = view->convertFrameToDesign(Vec2(0, 0));
    Vec2 bottomRight = view->convertFrameToDesign(Vec2(c.frame.width, c.frame.height));
    EXPECT_NEAR(topLeft.x, c.visibleOrigin.x, 1e-3);
    // The frame's y = 0 is its top edge, hence the visible origin plus the visible height.
    EXPECT_NEAR(topLeft.y, c.visibleOrigin.y + c.visible.height, 1e-3);
    EXPECT_NEAR(bottomRight.x, c.visibleOrigin.x + c.visible.width, 1e-3);
    EXPECT_NEAR(bottomRight.y, c.visibleOrigin.y, 1e-3);
  }
}

TEST_F(GLViewTest, FrameToDesignGoesThroughViewportAndScale) {
  // Points convert as x = (frame x - viewport x) / scale and y = (frame height - frame y -
  // viewport y) / scale. For {768, 0} on 1536 x 2048 the scale is 2.4 and the viewport starts at
  // (0, -128): 768 / 2.4 = 320 and (2048 + 128) / 2.4 = 906.67.
  struct Case {
    Size frame;
    ResolutionPolicy policy;
    Vec2 framePoint;
    Vec2 design;
  } cases[] = {
      {{640, 960}, ResolutionPolicy::NO_BORDER, {0, 0}, {0, 960}},
      {{640, 960}, ResolutionPolicy::NO_BORDER, {100, 900}, {100, 60}},
      {{1080, 1920}, ResolutionPolicy::NO_BORDER, {540, 960}, {320, 480}},
      {{1080, 1920}, ResolutionPolicy::NO_BORDER, {0, 1920}, {50, 0}},
      {{1536, 2048}, ResolutionPolicy::NO_BORDER, {768, 0}, {320, 906.6667f}},
      // Letterboxed: a point on the top bar lies above the design area.
      {{1080, 1920}, ResolutionPolicy::SHOW_ALL, {0, 150}, {0, 960}},
      {{1080, 1920}, ResolutionPolicy::SHOW_ALL, {1080, 1770}, {640, 0}},
      {{1080, 1920}, ResolutionPolicy::SHOW_ALL, {540, 0}, {320, 1048.8889f}},
      {{1080, 1920}, ResolutionPolicy::EXACT_FIT, {1080, 960}, {640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame.width << "x" << c.frame.height << " point "
                                    << c.framePoint.x << "," << c.framePoint.y);
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(640, 960, c.policy);
    Vec2 d = view->convertFrameToDesign(c.framePoint);
    EXPECT_NEAR(d.x, c.design.x, 1e-3);
    EXPECT_NEAR(d.y, c.design.y, 1e-3);
  }
}

TEST_F(GLViewTest, BadSizesAreLoggedAndIgnored) {
  testing_support::LogCapture logs;
  view->setDesignResolutionSize(0, 960, ResolutionPolicy::NO_BORDER);
  view->setFrameSize(-5, 100);
  EXPECT_EQ(view->getFrameSize(), Size(640, 960));
  EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 960));
  EXPECT_EQ(logs.count("ignored"), 2);
  EXPECT_EQ(GLView::createHeadless("Zero", 0, 100), nullptr);
  EXPECT_TRUE(logs.contains("cannot create GL view Zero"));
}

TEST_F(GLViewTest, ReadScreenPixelsIsTopDownAndFollowsTheFrameSize) {
  Renderer* r = Renderer::getInstance();
  // A red strip along the top edge of the design area.
  r->drawQuad(makeQuad(Rect(0, 940, 640, 20), Color4B::RED), Mat4::IDENTITY, nullptr, nullptr,
              BlendFunc::ALPHA_PREMULTIPLIED);
  // The strip may still wait in the renderer's queue; reading the screen has to include it.
  Image* image = view->readScreenPixels();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->getWidth(), 640);
  ASSERT_EQ(image->getHeight(), 960);
  const unsigned char* top = image->getData();
  // Start of the last row: 959 rows of 640 pixels at 4 bytes. The strip ends 20 points below the
  // top, so this row keeps the cleared, transparent pixels.
  const unsigned char* bottom = image->getData() + (959u * 640u) * 4u;
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[3], 255);
  EXPECT_EQ(bottom[0], 0);
  EXPECT_EQ(bottom[3], 0);

  // A new frame size gets a screen framebuffer of that size, still 24/8.
  view->setFrameSize(300, 200);
  view->bindDefaultFramebuffer();
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  EXPECT_EQ(glInt(GL_DEPTH_BITS), 24);
  EXPECT_EQ(glInt(GL_STENCIL_BITS), 8);
  Image* small = view->readScreenPixels();
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->getWidth(), 300);
  EXPECT_EQ(small->getHeight(), 200);

  std::string path = testing_support::scratchDir("screenshot") + "shot.png";
  ASSERT_TRUE(view->saveScreenshot(path));
  Image back;
  ASSERT_TRUE(back.initWithImageFile(path));
  EXPECT_EQ(back.getWidth(), 300);
  EXPECT_FALSE(back.hasAlpha());
}

// A window view on SDL's offscreen video driver: a real GL ES context without
// a display, and synthetic events for the input mapping.
TEST(GLViewWindow, SdlEventsBecomeTouchesKeysAndLifecycleCalls) {
#if defined(__SANITIZE_ADDRESS__)
  // The window's GL driver is unloaded with the window, and the leak checker
  // at exit could then not tell the driver's own memory (suppressed) from
  // ours: keep the software driver (Debian's path) loaded.
  static void* keepDriver = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW);
  (void)keepDriver;
#endif
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Order matters here: SDL reads SDL_VIDEODRIVER when its video part starts, and buffer sizes
  // apply to windows made afterwards.
  GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
  RefPtr<GLView> view = GLView::createWithWindow("WindowView", 320, 480);
  ASSERT_TRUE(view) << SDL_GetError();
  EXPECT_FALSE(view->isHeadless());
  EXPECT_EQ(view->getDefaultFramebuffer(), 0u);
  EXPECT_EQ(view->getFrameSize(), Size(320, 480));
  // Window 320 x 480, design 640 x 960: scale 0.5, so one window pixel is two design points in the
  // checks below.
  view->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);

  // The context draws: clear to a colour and read it back.
  Renderer::getInstance()->clear(Color4F(0, 0, 1, 1));
  unsigned char px[4] = {};
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(px[2], 255);

  std::vector<std::string> calls;
  auto point = [](Vec2 p) { return std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y))); };
  view->onTouchBegan = [&](int id, Vec2 p) { calls.push_back("began " + std::to_string(id) + " " + point(p)); };
  view->onTouchMoved = [&](int id, Vec2 p) { calls.push_back("moved " + std::to_string(id) + " " + point(p)); };
  view->onTouchEnded = [&](int id, Vec2 p) { calls.push_back("ended " + std::to_string(id) + " " + point(p)); };
  view->onTouchCancelled = [&](int id, Vec2) { calls.push_back("cancelled " + std::to_string(id)); };
  view->onKey = [&](int code, bool down) { calls.push_back("key " + std::to_string(code) + (down ? " down" : " up")); };
  view->onQuit = [&] { calls.push_back("quit"); };
  view->onEnterBackground = [&] { calls.push_back("background"); };
  view->onEnterForeground = [&] { calls.push_back("foreground"); };
  view->onTextInput = [&](std::string t) { calls.push_back("text " + t); };

  SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
  ASSERT_NE(sdlWindow, nullptr);
  const Uint32 windowId = SDL_GetWindowID(sdlWindow);
  auto push = [&](SDL_Event e) {
    SDL_PushEvent(&e);
  };
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events are different members of the SDL_Event union; the fields must go
    // into the one that the type names.
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = windowId;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = windowId;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    push(e);
  };
  auto key = [&](Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    push(e);
  };
  auto window = [&](Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = ev;
    push(e);
  };
  // Opening the window can queue events of its own. They are pumped in and thrown away so that
  // pollEvents sees just the made-up ones.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  mouse(SDL_MOUSEMOTION, 10, 10);           // no button: no touch
  mouse(SDL_MOUSEBUTTONDOWN, 160, 240);     // frame centre, scale 0.5
  mouse(SDL_MOUSEMOTION, 0, 0);
  mouse(SDL_MOUSEBUTTONUP, 320, 480);
  mouse(SDL_MOUSEMOTION, 5, 5);             // released: no touch
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_ESCAPE, 1);         // auto-repeat is dropped
  key(SDL_KEYUP, SDLK_ESCAPE);
  // Backspace arrives as the same code as Escape, 6 in the expected list.
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  key(SDL_KEYDOWN, SDLK_F7);                // no engine code: dropped
  {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "abc");
    push(e);
  }
  // Left pressed without a release, so that minimising finds a touch to cancel.
  mouse(SDL_MOUSEBUTTONDOWN, 0, 480);
  window(SDL_WINDOWEVENT_MINIMIZED);        // cancels the touch in progress
  // Repeated minimise and restore events are swallowed: the expected list has one background and
  // one foreground.
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_RESTORED);
  {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.5 * 320 = 160 becomes x 320, and
    // 0.25 * 480 = 120 from the top becomes (480 - 120) / 0.5 = 720. Finger id 77 comes out as
    // touch 1.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e.type = SDL_FINGERUP;
    push(e);
  }
  // Closing the window and SDL_QUIT below together yield a single quit call.
  window(SDL_WINDOWEVENT_CLOSE);
  {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
  }
  view->pollEvents();

  const std::vector<std::string> expected = {
      "began 0 320,480", "moved 0 0,960", "ended 0 640,0", "key 6 down", "key 6 up", "key 6 down", "text abc",
      "began 0 0,0", "cancelled 0", "background", "foreground", "began 1 320,720", "ended 1 320,720", "quit",
  };
  EXPECT_EQ(calls, expected);

  // The RefPtr keeps the view object alive past end(), so its state can still be asked.
  view->end();
  EXPECT_FALSE(view->isOpenGLReady());
}

TEST_F(GLViewTest, TheWindowTitleIsApartFromTheViewName) {
  GLView* view = testing_support::headlessView();
  ASSERT_NE(view, nullptr);
  // Copied before the title changes, so the last check compares against the earlier name.
  const std::string name = view->getViewName();
  EXPECT_EQ(view->getWindowTitle(), name) << "the view name until a title is set";
  view->setWindowTitle("Sausage Snack");
  EXPECT_EQ(view->getWindowTitle(), "Sausage Snack");
  EXPECT_EQ(view->getViewName(), name);
  view->setWindowTitle("");
}
