#include "app/SceneManager.h"

#include "engine/actions/Transitions.h"

using namespace engine;

Scene* SceneManager::createTransitionScene(Scene* scene, int type) {
  const float t = kTransitionDuration;
  switch (type) {
    case 0: return TransitionFade::create(t, scene, Color3B::WHITE);
    case 1: return TransitionPageTurn::create(t, scene, false);
    case 2: return TransitionPageTurn::create(t, scene, true);
    case 3: return TransitionSplitRows::create(t, scene);
    case 4: return TransitionSplitCols::create(t, scene);
    case 5: return TransitionTurnOffTiles::create(t, scene);
    case 6: return TransitionMoveInR::create(t, scene);
    case 7: return TransitionMoveInT::create(t, scene);
    case 8: return TransitionMoveInB::create(t, scene);
    default: return TransitionFade::create(t, scene);
  }
}

void SceneManager::runOrReplace(Scene* s) {
  Director* d = Director::getInstance();
  if (d->getRunningScene() || d->getSceneStackSize() > 0)
    d->replaceScene(s);
  else
    d->runWithScene(s);
}
