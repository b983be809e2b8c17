// What a frame costs on the software GL of the test machines: a screen of
// sprites, a busy particle system, and the eating stage's transparent-pixel
// count over a full-screen render texture.

#include <benchmark/benchmark.h>

#include <vector>

#include "Depends/Extension/MyRenderTexture.h"
#include "TestApp.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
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

static void BM_TransparentShareOfAScreen(benchmark::State& state) {
  testing_support::TestApp app;
  MyRenderTexture* rt = MyRenderTexture::create(640, 960);
  rt->retain();
  rt->beginWithClear(0, 0, 0, 0);
  LayerColor::create(Color4B(255, 255, 255, 255), 320, 960)->visit();
  rt->end();
  for (auto _ : state) benchmark::DoNotOptimize(rt->getPercentageTransparent());
  rt->release();
}
BENCHMARK(BM_TransparentShareOfAScreen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
