// Sprites drawn with the engine's shortcuts (blank margins left out, opaque
// pictures unblended) against plain sprites: the home scene, and a screen of
// the game's own pictures moving about.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestApp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/HomeScene.h"

using namespace engine;

namespace {

void finishedFrame(testing_support::TestApp& app) {
  app.tick();
  glFinish();
}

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

// A scene whose update moves every sprite by a whole pixel a frame, as the
// game's slides and drags move its pictures at scale 1.
class MovingPicturesScene : public Scene {
 public:
  static MovingPicturesScene* make(int count) {
    auto* s = createObject<MovingPicturesScene>();
    const std::vector<std::string> pictures = trimmablePictures();
    for (int i = 0; i < count && !pictures.empty(); ++i) {
      Sprite* sprite = Sprite::create(pictures[static_cast<size_t>(i) % pictures.size()]);
      sprite->setPosition(static_cast<float>(i * 37 % 640), static_cast<float>(i * 53 % 960));
      s->addChild(sprite);
      s->_sprites.push_back(sprite);
      s->_velocities.emplace_back(static_cast<float>(i % 5 - 2), static_cast<float>(i % 3 - 1));
    }
    s->scheduleUpdate();
    return s;
  }
  void update(float) override {
    for (size_t i = 0; i < _sprites.size(); ++i) {
      Vec2 p = _sprites[i]->getPosition() + _velocities[i];
      if (p.x < 0 || p.x > 640) _velocities[i].x = -_velocities[i].x;
      if (p.y < 0 || p.y > 960) _velocities[i].y = -_velocities[i].y;
      _sprites[i]->setPosition(p);
    }
  }

 private:
  std::vector<Sprite*> _sprites;
  std::vector<Vec2> _velocities;
};

}  // namespace

// range(0): 1 = the shortcuts (the engine's way), 0 = plain sprites.
static void BM_HomeSceneWithOrWithoutShortcuts(benchmark::State& state) {
  testing_support::TestApp app;
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  Renderer::getInstance()->setPlainSprites(state.range(0) == 0);
  app.director()->runWithScene(HomeScene::scene());
  app.tickSeconds(6);  // past the intro
  for (auto _ : state) finishedFrame(app);
  Renderer::getInstance()->setPlainSprites(false);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HomeSceneWithOrWithoutShortcuts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): the number of pictures; range(1) as above.
static void BM_GamePicturesWithOrWithoutShortcuts(benchmark::State& state) {
  testing_support::TestApp app;
  Renderer::getInstance()->setPlainSprites(state.range(1) == 0);
  app.director()->runWithScene(MovingPicturesScene::make(static_cast<int>(state.range(0))));
  finishedFrame(app);
  for (auto _ : state) finishedFrame(app);
  Renderer::getInstance()->setPlainSprites(false);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePicturesWithOrWithoutShortcuts)
    ->ArgsProduct({{200, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
