#pragma once
// Every change of scene goes through here: build the next scene through its
// class's scene() factory, wrap it in a one-second transition, and replace,
// push or pop on the engine's scene stack.

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class SceneManager {
 public:
  // Transition kinds: 0 fade through white, 1 page turn forwards, 2 backwards,
  // 3 split rows, 4 split columns, 5 turn-off tiles, 6/7/8 move in from the
  // right/top/bottom, anything else fade through black.
  static engine::Scene* createTransitionScene(engine::Scene* scene, int type);

  // Every replacement uses the fade through white, whatever type says.
  template <class T>
  static void replaceTheScene(bool withTransition, int type) {
    (void)type;
    if (playersChoiceUnderway()) return;
    engine::Scene* s = T::scene();
    if (withTransition) s = createTransitionScene(s, 0);
    runOrReplace(s);
  }

  // A push always has a transition, of the given kind.
  template <class T>
  static void pushTheScene(int type) {
    if (playersChoiceUnderway()) return;
    engine::Scene* s = createTransitionScene(T::scene(), type);
    engine::Director* d = engine::Director::getInstance();
    if (d->getRunningScene())
      d->pushScene(s);
    else
      d->runWithScene(s);
  }

  // The player's own way out (home, start over, the back key): the stack is
  // emptied to its root, which a new T replaces through the fade. The choice
  // wins: until T stands on its own, a change that the scenes being left had
  // queued (a hand-over timed by the scene) is dropped instead of cutting the
  // fade short and taking the player back in.
  template <class T>
  static void leaveTo() {
    popToRootScene();
    engine::Scene* s = createTransitionScene(T::scene(), 0);
    runOrReplace(s);
    keepPlayersChoice(s);
  }

  // A scene's entry transition has ended: the player's choice, if that was
  // it, has arrived and is let go (with the scene it left).
  static void sceneArrived();

  static void popScene() { engine::Director::getInstance()->popScene(); }
  static void popToRootScene() { engine::Director::getInstance()->popToRootScene(); }

  static constexpr float kTransitionDuration = 1.0f;

 private:
  static void runOrReplace(engine::Scene* s);
  static void keepPlayersChoice(engine::Scene* s);
  // True while the scene of the player's last choice waits to be shown or
  // is still fading in; a change asked for then is logged and dropped.
  static bool playersChoiceUnderway();
};

// The factory convention of every scene class: create() runs init() and hands
// the object to the autorelease pool (null when init fails); scene() wraps a
// new instance in an engine scene.
#define SCENE_FACTORIES(T)                                            \
  static T* create() { return engine::createObject<T>(); }            \
  static engine::Scene* scene() {                                     \
    engine::Scene* s = engine::Scene::create();                       \
    if (T* layer = T::create()) s->addChild(layer, layer->getLocalZOrder()); \
    return s;                                                         \
  }
