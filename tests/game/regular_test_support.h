#pragma once
// What the regular line's scene tests share: starting a scene headless,
// finding the running layer, where a node is on screen, and counting sounds.

#include <string>

#include "TestApp.h"
#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "scenes/TimedCooking.h"
#include "ui/ProgressBarNew.h"
#include "engine/scene/Scene.h"

namespace regular_testing {

template <class T>
T* runningLayer(testing_support::TestApp& app) {
  engine::Scene* s = app.director()->getRunningScene();
  if (!s) return nullptr;
  for (engine::Node* c : s->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

// Runs the scene without a transition, one frame ticked.
template <class T>
T* startScene(testing_support::TestApp& app) {
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  SingleTon<AudioHelp>::getInstance()->stopLoopEffect();
  SingleTon<AudioHelp>::getInstance()->stopFryBurnedEffect();
  engine::AudioEngine::getInstance()->clearHistory();
  app.director()->runWithScene(T::scene());
  app.tick();
  return runningLayer<T>(app);
}

// A node's position in the world (where a finger touches it).
inline engine::Vec2 onScreen(const engine::Node* n) {
  return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

inline engine::Vec2 adapted(float x, float y) {
  return RWVisibleRect::getPositionAdapted(engine::Vec2(x, y), kBorderNone, kBorderNone);
}

// Starts of one effect since the history was cleared.
inline int plays(const std::string& name) {
  int n = 0;
  for (const auto& e : engine::AudioEngine::getInstance()->history())
    if ((e.kind == engine::AudioEvent::PlayEffect) && e.path == "sound/" + name) ++n;
  return n;
}

// Runs the item's timer `updates` steps at once, without drawing frames: for
// the cooking a test does not look at (a step is a step, frames or not).
inline void cookFast(DragNode* item, int updates) {
  for (int i = 0; i < updates; ++i) {
    ProgressBarNew* timer = TimedCookingScene::timerOf(item);
    if (!timer || timer->isFinished()) return;
    timer->doSchedule();
  }
}

// cookFast until `done` answers true (at most one whole run).
template <class Done>
void cookFastUntil(DragNode* item, Done done) {
  for (int i = 0; i < 5000 && !done(); ++i) cookFast(item, 1);
}

inline bool loopRunning() { return SingleTon<AudioHelp>::getInstance()->getLoopEffectId() != 0; }

// The sprite shows the picture of that file.
inline bool shows(const engine::Node* node, const std::string& file) {
  auto* sprite = dynamic_cast<const engine::Sprite*>(node);
  return sprite && sprite->getTexture() &&
         sprite->getTexture() == engine::TextureCache::getInstance()->getTextureForKey(file);
}

}  // namespace regular_testing
