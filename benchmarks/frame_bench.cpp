// What a frame costs on the software GL of the test machines (headless):
// a screen of sprites, moving sprites, a busy particle system, a frame of the
// home scene, a frame of a cooking step while it cooks, a screen of the
// game's own pictures, a bite on the share scene after many bites, and the
// eating stage's transparent-pixel count over a full-screen render texture
// beside a plain read-back and copy of the same bytes. The home scene and the
// pictures run with the sprite shortcuts and without. See README.md.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ColorBox.h"
#include "Depends/Extension/MyRenderTexture.h"
#include "BareSpriteLoop.h"
#include "MovingSprites.h"
#include "ShareOfTheFloor.h"
#include "TestApp.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "regular_test_support.h"
#include "scenes/DecorateManager.h"
#include "scenes/GrillBreadScene.h"
#include "scenes/HomeScene.h"
#include "scenes/ShareScene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
Texture2D* smallTexture() {
  std::vector<unsigned char> px(32 * 32 * 4, 180);
  auto* img = new Image();
  img->initWithRawData(px.data(), px.size(), 32, 32, 8);
  Texture2D* t = TextureCache::getInstance()->addImage(img, "bench-tile");
  img->release();
  return t;
}
}  // namespace

static void BM_FrameOfSprites(benchmark::State& state) {
  testing_support::TestApp app;
  Scene* scene = Scene::create();
  Texture2D* tex = smallTexture();
  for (int i = 0; i < state.range(0); ++i) {
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(static_cast<float>(i * 37 % 640), static_cast<float>(i * 53 % 960));
    s->setRotation(static_cast<float>(i % 360));
    scene->addChild(s);
  }
  app.director()->runWithScene(scene);
  app.tick();
  for (auto _ : state) app.tick();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfSprites)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

namespace {
// A frame ticked and finished: the software rasteriser's work is counted too.
void finishedFrame(testing_support::TestApp& app) {
  app.tick();
  glFinish();
}

void setUpGameScreen(testing_support::TestApp& app) {
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
}
}  // namespace

// The same sprites drawn by a bare GL loop into the same headless screen,
// each frame finished: the floor for the engine's figure below.
static void BM_BareFrameOfMovingSprites(benchmark::State& state) {
  testing_support::TestApp app;
  app.view()->bindDefaultFramebuffer();
  glViewport(0, 0, static_cast<GLsizei>(bench::kScreenWidth), static_cast<GLsizei>(bench::kScreenHeight));
  bench::BareSpriteLoop loop(static_cast<int>(state.range(0)));
  loop.frame();
  glFinish();
  bench::FrameRateClock clock;
  for (auto _ : state) {
    loop.frame();
    glFinish();
  }
  bench::recordFloor(state, clock.framesPerSecond(state));
}

// Every sprite moved every frame, as in the windowed figures (window_bench.cpp).
static void BM_FrameOfMovingSprites(benchmark::State& state) {
  testing_support::TestApp app;
  app.director()->runWithScene(bench::MovingSpritesScene::make(static_cast<int>(state.range(0))));
  finishedFrame(app);
  bench::FrameRateClock clock;
  for (auto _ : state) finishedFrame(app);
  bench::reportAgainstFloor(state, clock.framesPerSecond(state));
}
// The engine's own part of that frame: the scene's update moving every
// sprite, and the visit turning them into queued quads. Sending the quads to
// GL, drawing and finishing are left out of the time (the bare loop's own
// part, filling its vertex array, is a small share of its frame).
static void BM_SceneWorkOfMovingSprites(benchmark::State& state) {
  testing_support::TestApp app;
  const int count = static_cast<int>(state.range(0));
  auto* scene = bench::MovingSpritesScene::make(count);
  app.director()->runWithScene(scene);
  finishedFrame(app);
  Director* director = app.director();
  Renderer* renderer = director->getRenderer();
  for (auto _ : state) {
    director->getScheduler()->update(1.0f / 60);
    scene->visit(renderer, Mat4::IDENTITY, 0);
    state.PauseTiming();
    renderer->flush();
    glFinish();
    state.ResumeTiming();
  }
  // The CPU column is this thread's CPU time (the Time column the wall
  // clock's), the paused part left out of both.
  state.counters["sprites"] = count;
}

// The floor and the engine in turn at each count, so both meet the same load;
// two seconds each, as in the window, so that one slow stretch of a shared
// machine moves the share less.
BENCHMARK(BM_BareFrameOfMovingSprites)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FrameOfMovingSprites)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_BareFrameOfMovingSprites)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FrameOfMovingSprites)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SceneWorkOfMovingSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// range(0): 1 = the sprite shortcuts (blank margins left out, opaque
// pictures unblended; the engine's way), 0 = plain sprites.
static void BM_FrameOfTheHomeScene(benchmark::State& state) {
  testing_support::TestApp app;
  setUpGameScreen(app);
  Renderer::getInstance()->setPlainSprites(state.range(0) == 0);
  app.director()->runWithScene(HomeScene::scene());
  app.tickSeconds(6);  // past the intro: the cart, the buttons and their idle animations
  for (auto _ : state) finishedFrame(app);
  Renderer::getInstance()->setPlainSprites(false);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOfTheHomeScene)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
// The game's pictures that have blank margins to leave out.
std::vector<std::string> trimmablePictures() {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SNACK_ASSET_ROOT)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    Sprite* s = Sprite::create(entry.path().string());
    if (s && s->getTexture()->getVisibleRect()) found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}
}  // namespace

// range(0) of the game's own pictures with blank margins, each moved a whole
// pixel a frame as the game's slides and drags move them at scale 1;
// range(1): 1 = the sprite shortcuts, 0 = plain sprites.
static void BM_GamePicturesWithOrWithoutShortcuts(benchmark::State& state) {
  testing_support::TestApp app;
  Renderer::getInstance()->setPlainSprites(state.range(1) == 0);
  const std::vector<std::string> pictures = trimmablePictures();
  bench::MovingSpritesScene* scene = bench::MovingSpritesScene::make();
  for (int i = 0; i < state.range(0) && !pictures.empty(); ++i)
    scene->addMoving(Sprite::create(pictures[static_cast<size_t>(i) % pictures.size()]), i,
                     {static_cast<float>(i % 5 - 2), static_cast<float>(i % 3 - 1)});
  app.director()->runWithScene(scene);
  finishedFrame(app);
  for (auto _ : state) finishedFrame(app);
  Renderer::getInstance()->setPlainSprites(false);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePicturesWithOrWithoutShortcuts)
    ->ArgsProduct({{200, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

namespace {
// Landed on the grill, a bun cooks from its first mark to golden in 898
// frames; its light smoke rises from 2 s after landing until it is served
// or burnt. The frames are timed in between: timer running, smoke alive.
constexpr float kUntilSmokeSeconds = 2.5f;
constexpr int kCookingFramesTimed = 600;

bool stillCooking(GrillBreadScene* step, DragNode* bun) {
  ProgressBarNew* timer = TimedCookingScene::timerOf(bun);
  return timer && !timer->isFinished() && bun->itemState == 0 && step->contentLayer->getChildByName("smoke");
}
}  // namespace

// A frame of the bun grilling step with a bun on the grill, its timer
// running and its smoke rising, finished.
static void BM_FrameOfACookingStep(benchmark::State& state) {
  testing_support::TestApp app;
  GrillBreadScene* step = regular_testing::startScene<GrillBreadScene>(app);
  if (!step) {
    state.SkipWithError("the bun grilling step did not start");
    return;
  }
  app.tickSeconds(1.1f);  // the plate and the buns slid in
  DragNode* bun = step->items[0];
  // The buns on the plate overlap downwards: the upper edge of each is its own.
  app.drag(regular_testing::onScreen(bun) + Vec2(0, 25), regular_testing::onScreen(step->grill));
  app.tickSeconds(0.5f + kUntilSmokeSeconds);
  if (!stillCooking(step, bun)) {
    state.SkipWithError("the bun is not cooking with its smoke");
    return;
  }
  for (auto _ : state) finishedFrame(app);
  if (!stillCooking(step, bun)) state.SkipWithError("the bun stopped cooking while frames were timed");
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOfACookingStep)->Iterations(kCookingFramesTimed)->Unit(benchmark::kMillisecond)->UseRealTime();

// One bite (touch down, frame, touch up, frame) on the regular snack after
// state.range(0) bites. The bites land on a few spots, so the snack is never
// finished and every bite does the whole work: the bite mask drawn into the
// edible picture, its particles, and the eaten share measured every fifth.
static void BM_BiteOnTheShareScene(benchmark::State& state) {
  testing_support::TestApp app;
  setUpGameScreen(app);
  SingleTon<GameDataManager>::getInstance()->packageStyle = PackageStyle::Regular;
  engine::Scene* decoration = engine::Scene::create();
  engine::Layer* foodLayer = engine::Layer::create();
  decoration->addChild(foodLayer);
  app.director()->runWithScene(decoration);
  app.tick(2);
  auto* holder = DecorateManager::getInstance();
  holder->reset();
  holder->initWithParent(foodLayer, 0);
  const engine::Rect snack(170, 430, 300, 100);
  holder->addDecoration(testing_support::ColorBox::make(snack.size, engine::Color4B(220, 160, 60, 255)),
                        DecorationLayerType::FoodEatable, "bun", snack.origin, 0);
  SceneManager::pushTheScene<ShareScene>(0);
  app.tickSeconds(3);
  const engine::Vec2 spots[] = {snack.origin + engine::Vec2(40, 50), snack.origin + engine::Vec2(150, 50),
                                snack.origin + engine::Vec2(260, 50)};
  int bites = 0;
  auto bite = [&] {
    app.tap(spots[bites++ % 3]);
    glFinish();
  };
  for (int i = 0; i < state.range(0); ++i) {
    bite();
    app.tickSeconds(0.25f);  // a child's pace: earlier bites' particles come and go
  }
  for (auto _ : state) {
    bite();
    state.PauseTiming();
    app.tickSeconds(0.25f);
    state.ResumeTiming();
  }
  holder->reset();
}
BENCHMARK(BM_BiteOnTheShareScene)->Arg(0)->Arg(50)->Arg(200)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_FrameOfParticles(benchmark::State& state) {
  testing_support::TestApp app;
  Scene* scene = Scene::create();
  ParticleSystem* p = ParticleSystem::createWithTotalParticles(static_cast<int>(state.range(0)));
  p->setDuration(ParticleSystem::DURATION_INFINITY);
  p->setLife(2);
  p->setEmissionRate(static_cast<float>(state.range(0)) / 2);
  p->setPosition(320, 480);
  scene->addChild(p);
  app.director()->runWithScene(scene);
  app.tickSeconds(2);
  for (auto _ : state) app.tick();
}
BENCHMARK(BM_FrameOfParticles)->Arg(500)->Unit(benchmark::kMillisecond);

namespace {
// A full-screen render texture, its left half covered. Retained.
MyRenderTexture* halfCoveredScreen() {
  MyRenderTexture* rt = MyRenderTexture::create(640, 960);
  rt->retain();
  rt->beginWithClear(0, 0, 0, 0);
  LayerColor::create(Color4B(255, 255, 255, 255), 320, 960)->visit();
  rt->end();
  return rt;
}
}  // namespace

static void BM_TransparentShareOfAScreen(benchmark::State& state) {
  testing_support::TestApp app;
  MyRenderTexture* rt = halfCoveredScreen();
  for (auto _ : state) benchmark::DoNotOptimize(rt->getPercentageTransparent());
  rt->release();
}
BENCHMARK(BM_TransparentShareOfAScreen)->Unit(benchmark::kMillisecond);

// The limit for the count above: the same 640 x 960 RGBA bytes read back
// from the same render texture, then only copied.
static void BM_ReadBackOfAScreen(benchmark::State& state) {
  testing_support::TestApp app;
  MyRenderTexture* rt = halfCoveredScreen();
  std::vector<unsigned char> bytes(640 * 960 * 4);
  for (auto _ : state) {
    rt->begin();
    Renderer::getInstance()->flush();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 960, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    rt->end();
    benchmark::DoNotOptimize(bytes.data());
  }
  rt->release();
}
BENCHMARK(BM_ReadBackOfAScreen)->Unit(benchmark::kMillisecond);

static void BM_PlainCopyOfAScreen(benchmark::State& state) {
  std::vector<unsigned char> from(640 * 960 * 4, 7), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCopyOfAScreen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setLogToStderr(false);  // the game's own lines would bury the figures
  // The game's scenes read the generated asset tree and write into a folder of their own.
  FileUtils::getInstance()->setResourceRoot(SNACK_ASSET_ROOT);
  const std::string dir = (std::filesystem::temp_directory_path() / "snack-benchmarks").string();
  std::filesystem::create_directories(dir);
  FileUtils::getInstance()->setWritablePath(dir + "/");
  UserDefault::resetInstanceForPath(dir + "/UserDefault.plist");
  setenv("SNACK_URL_RECORD_ONLY", "1", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
