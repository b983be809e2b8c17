#pragma once
// A small player for the Japanese decoration scene's tests: starts the scene
// on a 640 x 960 screen, and does what a child does with each tool (draw
// sauce with the bottle, scoop and deliver with the spoon, drop a dish on the
// plate, press a bar button), with frames at 1/60 s in between.

#include <string>

#include "TestApp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/ui/Button.h"
#include "scenes/DecGorvinScene.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"

namespace decgorvin_testing {

using engine::Vec2;
using testing_support::TestApp;

// The tools slide in for 1 s; the zigzag's automatic next comes 5.3 s after
// the delivery, a dish's 4.8 s after the drop.
constexpr float kArrival = 1.1f;
constexpr float kZigzagToNext = 5.4f;
constexpr float kPourToNext = 4.9f;

template <class T>
T* runningLayer(TestApp& app) {
  engine::Scene* s = app.director()->getRunningScene();
  if (!s) return nullptr;
  for (engine::Node* c : s->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

inline Vec2 worldOf(const engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// A new scene for snack number finishedBefore + 1 of the batch.
inline DecGorvinScene* startScene(TestApp& app, int finishedBefore) {
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  DecGorvinScene::ms_nSausageCount = finishedBefore;
  engine::AudioEngine::getInstance()->clearHistory();
  app.director()->runWithScene(DecGorvinScene::scene());
  app.tick();
  return runningLayer<DecGorvinScene>(app);
}

inline int plays(const std::string& name) {
  int n = 0;
  for (const auto& e : engine::AudioEngine::getInstance()->history())
    if (e.kind == engine::AudioEvent::PlayEffect && e.path == "sound/" + name) ++n;
  return n;
}

inline bool shown(DecGorvinScene* scene, int tag) {
  engine::ui::Button* b = dynamic_cast<engine::ui::Button*>(scene->uiLayout->getButton(tag));
  return b && b->isVisible();
}

inline void press(TestApp& app, DecGorvinScene* scene, int tag) {
  engine::ui::Button* b = dynamic_cast<engine::ui::Button*>(scene->uiLayout->getButton(tag));
  ASSERT_NE(b, nullptr) << "no bar button " << tag;
  app.tap(worldOf(b));
}

// Pixels with any alpha in a render texture.
inline int paintedPixels(engine::RenderTexture* texture) {
  engine::Image* image = texture->newImage(true);
  int n = 0;
  for (size_t i = 3; i < image->getDataLen(); i += 4) n += image->getData()[i] > 0;
  image->release();
  return n;
}

// The first touch lifts and tilts the bottle; the same touch then draws
// along the snack, the nozzle passing from its left to its right end.
inline void drawSauce(TestApp& app, DecGorvinScene* scene) {
  Vec2 finger = worldOf(scene->sauceBottle);
  app.touchDown(finger);
  app.tickSeconds(0.6f);
  const Vec2 moves[] = {{-170, -290}, {300, 0}};
  for (const Vec2& by : moves) {
    const Vec2 from = finger;
    for (int i = 1; i <= 15; ++i) {
      finger = from + by * (static_cast<float>(i) / 15);
      app.touchMove(finger);
      app.tick();
    }
  }
  app.touchUp(finger);
  app.tick();
}

// One touch on the spoon that moves it by `by` in a single step.
inline void pushSpoon(TestApp& app, DecGorvinScene* scene, Vec2 by) {
  const Vec2 at = worldOf(scene->spoon);
  app.touchDown(at);
  app.tick();
  app.touchMove(at + by);
  app.tick();
  app.touchUp(at + by);
  app.tick();
}

// The spoon's first move, on its plate: it dips in and comes up loaded.
inline void scoop(TestApp& app, DecGorvinScene* scene) {
  pushSpoon(app, scene, Vec2(6, 4));
  app.tickSeconds(1.2f);
}

// Carries the spoon towards the snack's centre until it starts the zigzag.
inline void deliver(TestApp& app, DecGorvinScene* scene) {
  const Vec2 from = worldOf(scene->spoon);
  const Vec2 to = worldOf(scene->snack);
  app.touchDown(from);
  app.tick();
  for (int i = 1; i <= 20 && scene->buttonsActive; ++i) {
    app.touchMove(from.lerp(to, static_cast<float>(i) / 20));
    app.tick();
  }
  app.touchUp(to);
  app.tick();
}

inline void dropOnPlate(TestApp& app, DecGorvinScene* scene, DragNode* dish) {
  app.drag(worldOf(dish), worldOf(scene->plate) + Vec2(0, 20), 12);
}

// Every topping of one snack, ending with the ginger poured; the snack is
// finished once the ginger dish has left.
inline void dressWholeSnack(TestApp& app, DecGorvinScene* scene) {
  app.tickSeconds(kArrival);
  drawSauce(app, scene);
  press(app, scene, kTagNext);
  app.tickSeconds(kArrival);
  scoop(app, scene);
  deliver(app, scene);
  app.tickSeconds(kZigzagToNext + kArrival);
  dropOnPlate(app, scene, scene->seaweedDish);
  app.tickSeconds(kPourToNext + kArrival);
  dropOnPlate(app, scene, scene->gingerDish);
  app.tickSeconds(kPourToNext);
}

// Next at every step as soon as its tool is in (snacks 2 and 3 only).
inline void skipEveryTopping(TestApp& app, DecGorvinScene* scene) {
  for (int i = 0; i < 4; ++i) {
    app.tickSeconds(kArrival);
    press(app, scene, kTagNext);
  }
}

}  // namespace decgorvin_testing
