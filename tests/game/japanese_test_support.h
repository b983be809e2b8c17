#pragma once
// What the Japanese cooking tests share: bringing a step up on a 640 x 960
// screen, finding the running step, the picture a sprite shows, sounds heard,
// and a finger that drags an item to a point in small moves.

#include <algorithm>
#include <string>

#include "TestApp.h"
#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "app/RWVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "ui/GuideLayer.h"

namespace japanese_testing {

template <class T>
T* runningLayer(testing_support::TestApp& app) {
  engine::Scene* s = app.director()->getRunningScene();
  if (!s) return nullptr;
  for (engine::Node* c : s->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T>
T* startStep(testing_support::TestApp& app) {
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  engine::AudioEngine::getInstance()->clearHistory();
  app.director()->runWithScene(T::scene());
  app.tick();
  return runningLayer<T>(app);
}

// Ticks until the running scene holds a T (the fade has ended), at most `seconds`.
template <class T>
T* waitForStep(testing_support::TestApp& app, float seconds) {
  for (int frames = 0; frames < seconds * 60; ++frames) {
    if (T* t = runningLayer<T>(app)) return t;
    app.tick();
  }
  return runningLayer<T>(app);
}

// Ticks until `done` holds, at most `seconds`; whether it held.
template <class Pred>
bool tickUntil(testing_support::TestApp& app, float seconds, Pred done) {
  for (int frames = 0; frames < seconds * 60; ++frames) {
    if (done()) return true;
    app.tick();
  }
  return done();
}

inline engine::Vec2 worldOf(engine::Node* n) {
  return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

// Starts of one effect since the history was cleared.
inline int plays(const std::string& name) {
  int n = 0;
  for (const auto& e : engine::AudioEngine::getInstance()->history())
    if (e.kind == engine::AudioEvent::PlayEffect && e.path == "sound/" + name) ++n;
  return n;
}

inline bool loopRuns() { return SingleTon<AudioHelp>::getInstance()->getLoopEffectId() != 0; }

inline bool shows(engine::Sprite* sprite, const std::string& file) {
  return sprite && sprite->getTexture() == engine::TextureCache::getInstance()->addImage(file);
}

// Finger down at `from`, moves of at most `step` points to `to`, a frame each;
// up at the end when `lift`.
inline void fingerTo(testing_support::TestApp& app, engine::Vec2 from, engine::Vec2 to, bool lift = true,
                     float step = 8) {
  app.touchDown(from);
  app.tick();
  const engine::Vec2 d = to - from;
  const int n = std::max(1, static_cast<int>(d.length() / step));
  for (int i = 1; i <= n; ++i) {
    app.touchMove(from + d * (static_cast<float>(i) / n));
    app.tick();
  }
  if (lift) {
    app.touchUp(to);
    app.tick();
  }
}

}  // namespace japanese_testing
