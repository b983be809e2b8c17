// Frames shown in a real window (an SDL window; under Xvfb on the test
// machines): an empty frame, the moving sprites at 1,000 and 10,000, each
// just after the same sprites drawn by a bare GL loop in the same window
// (the engine's rate is printed as a share of it, `of_bare`), and the game's
// own start-up to its first frame shown.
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
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BareSpriteLoop.h"
#include "MovingSprites.h"
#include "ShareOfTheFloor.h"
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

// The engine's frames of the scene; returns their rate.
double run(benchmark::State& state, Scene* scene) {
  Director::getInstance()->runWithScene(scene);
  for (int i = 0; i < 10; ++i) frame();
  bench::FrameRateClock clock;
  for (auto _ : state) frame();
  const double fps = clock.framesPerSecond(state);
  glFinish();
  Director::getInstance()->reset();
  return fps;
}

// What a bare SDL2 program's loop does for a frame: the events, the frame, the swap.
void bareFrame(bench::BareSpriteLoop& loop, SDL_Window* window) {
  for (SDL_Event e; SDL_PollEvent(&e);) {
  }
  loop.frame();
  SDL_GL_SwapWindow(window);
}

}  // namespace

static void BM_WindowEmptyFrame(benchmark::State& state) {
  if (startDirector(state)) state.counters["fps"] = run(state, Scene::create());
}
BENCHMARK(BM_WindowEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

static void BM_WindowBareFrameOfMovingSprites(benchmark::State& state) {
  if (!startDirector(state)) return;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(bench::kScreenWidth), static_cast<GLsizei>(bench::kScreenHeight));
  bench::BareSpriteLoop loop(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) bareFrame(loop, window);
  bench::FrameRateClock clock;
  for (auto _ : state) bareFrame(loop, window);
  bench::recordFloor(state, clock.framesPerSecond(state));
  glFinish();
}

static void BM_WindowFrameOfMovingSprites(benchmark::State& state) {
  if (startDirector(state))
    bench::reportAgainstFloor(state, run(state, bench::MovingSpritesScene::make(static_cast<int>(state.range(0)))));
}

// The floor and the engine in turn at each count, so both meet the same load.
BENCHMARK(BM_WindowBareFrameOfMovingSprites)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_WindowFrameOfMovingSprites)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_WindowBareFrameOfMovingSprites)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_WindowFrameOfMovingSprites)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

namespace {
// One start of the game binary in a window, to its first frame shown and to
// its exit (it stops after that frame). CPU: the whole process's, all threads.
struct StartUp {
  double toFirstFrame = 0;  // s
  double toExit = 0;        // s
  double cpu = 0;           // s
  std::string error;
};

StartUp startTheGameOnce() {
  StartUp result;
  int out[2];
  if (pipe(out) != 0) return {0, 0, 0, "no pipe"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = SNACK_GAME_BINARY;
  std::string option = "--exit-after-first-frame";
  char* args[] = {program.data(), option.data(), nullptr};
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return {0, 0, 0, "cannot start " + program};
  }
  std::string printed;
  char chunk[256];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) printed.append(chunk, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto ended = std::chrono::steady_clock::now();
  result.toExit = std::chrono::duration<double>(ended - started).count();
  result.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  long long shownAt = 0;
  const size_t line = printed.find("first frame shown at ");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.error = "the game did not exit cleanly after its first frame";
  } else if (line == std::string::npos || std::sscanf(printed.c_str() + line, "first frame shown at %lld ns", &shownAt) != 1) {
    result.error = "the game printed no first frame";
  } else {
    const auto shown = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(shownAt));
    result.toFirstFrame = std::chrono::duration<double>(shown - started).count();
  }
  return result;
}
}  // namespace

// The game binary started in a window until its first scene's first frame
// is shown: a process of its own each time, since the game's singletons and
// its desktop host's Java VM (one per process) are made once per process.
static void BM_StartUpToFirstFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display (run under a display, e.g. xvfb-run)");
    return;
  }
  // The game's own files (settings, log) go to a folder of the benchmark's.
  const std::string writable = (std::filesystem::temp_directory_path() / "snack-startup-benchmark").string() + "/";
  std::filesystem::create_directories(writable);
  setenv("SNACK_WRITABLE_PATH", writable.c_str(), 1);
  setenv("SNACK_URL_RECORD_ONLY", "1", 1);
  double toExit = 0, cpu = 0;
  for (auto _ : state) {
    StartUp once = startTheGameOnce();
    if (!once.error.empty()) {
      state.SkipWithError(once.error.c_str());
      return;
    }
    state.SetIterationTime(once.toFirstFrame);
    toExit += once.toExit;
    cpu += once.cpu;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["to_exit_ms"] = toExit / n * 1000;
  state.counters["process_cpu_ms"] = cpu / n * 1000;
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setLogToStderr(false);
  if (argc == 3 && std::strcmp(argv[1], "--picture") == 0) return savePicture(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
