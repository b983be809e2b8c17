// Frames shown in a real window (an SDL window; under Xvfb on the test
// machines): an empty frame, and the moving sprites at 1,000 and 10,000.
// Run under a display, e.g.
//   xvfb-run -s "-screen 0 640x960x24" build/benchmarks/snack_window_benchmarks
// Without a display the benchmarks report that they were skipped. The GL
// path is the engine's own choice; SDL_VIDEO_X11_FORCE_EGL=1 or =0 in the
// environment overrides it (see README.md). With --picture FILE the program
// instead draws one frame of 1,000 sprites and saves it: the pictures of the
// two GL paths can then be compared byte for byte.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "MovingSprites.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"

using namespace engine;

namespace {

// One window for the whole run: made on first use, kept to the end.
GLView* windowView() {
  static GLView* view = [] {
    GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8});
    GLView* v = GLView::createWithWindow("snack benchmarks", bench::kScreenWidth, bench::kScreenHeight);
    if (v) {
      v->retain();
      SDL_GL_SetSwapInterval(0);  // vsync off: the figures are how fast frames can be shown
      benchmark::AddCustomContext("GL", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
      benchmark::AddCustomContext("GL renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    return v;
  }();
  return view;
}

// What the game's loop does for a frame: the window's events, then update, draw and show.
void frame() {
  windowView()->pollEvents();
  Director::getInstance()->mainLoop(1.0f / 60);
}

bool startDirector() {
  GLView* v = windowView();
  if (!v) return false;
  Director* d = Director::getInstance();
  d->reset();
  v->setDesignResolutionSize(bench::kScreenWidth, bench::kScreenHeight, ResolutionPolicy::EXACT_FIT);
  d->setOpenGLView(v);
  d->setAnimationInterval(1.0 / 60);
  d->setFixedTimeStep(true);
  d->setViewport();
  return true;
}

bool startDirector(benchmark::State& state) {
  if (startDirector()) return true;
  state.SkipWithError("no window (run under a display, e.g. xvfb-run)");
  return false;
}

// Ten frames of the sprites, then the eleventh drawn again into the back
// buffer and read before it is shown.
int savePicture(const std::string& path) {
  if (!startDirector()) return 1;
  Director* d = Director::getInstance();
  d->runWithScene(bench::MovingSpritesScene::make(1000));
  for (int i = 0; i < 10; ++i) frame();
  Renderer* r = d->getRenderer();
  d->setViewport();
  r->clear(Color4F(0, 0, 0, 1));
  d->getRunningScene()->visit(r, Mat4::IDENTITY, 0);
  Image* picture = r->readPixels(0, 0, static_cast<int>(bench::kScreenWidth), static_cast<int>(bench::kScreenHeight));
  return picture && picture->saveToFile(path, false) ? 0 : 1;
}

void run(benchmark::State& state, Scene* scene) {
  Director::getInstance()->runWithScene(scene);
  for (int i = 0; i < 10; ++i) frame();
  for (auto _ : state) frame();
  glFinish();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Director::getInstance()->reset();
}

}  // namespace

static void BM_WindowEmptyFrame(benchmark::State& state) {
  if (startDirector(state)) run(state, Scene::create());
}
BENCHMARK(BM_WindowEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

static void BM_WindowFrameOfMovingSprites(benchmark::State& state) {
  if (startDirector(state)) run(state, bench::MovingSpritesScene::make(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_WindowFrameOfMovingSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

int main(int argc, char** argv) {
  setLogToStderr(false);
  if (argc == 3 && std::strcmp(argv[1], "--picture") == 0) return savePicture(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
