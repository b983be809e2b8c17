/*
 * Builds the transitions and decides whether a requested scene change may go ahead. leaveTo stores
 * its transition in g_playersChoice after handing it to the Director; replaceTheScene and
 * pushTheScene ask playersChoiceUnderway first and give up while that transition is pending or
 * fading. leaveTo itself does not ask, so a newer choice by the player replaces the older one.
 */
#include "app/SceneManager.h"

#include "engine/actions/Transitions.h"
#include "engine/base/Log.h"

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
  // The stack is checked as well, for a moment when it already holds a scene but none is running
  // yet.
  if (d->getRunningScene() || d->getSceneStackSize() > 0)
    d->replaceScene(s);
  else
    d->runWithScene(s);
}

namespace {
// Held (retained) so that its address cannot be taken by a later scene while
// it is compared; let go when its scene arrives, or at the first look after
// it has been cut short.
TransitionScene* g_playersChoice = nullptr;

void forgetPlayersChoice() {
  if (g_playersChoice) g_playersChoice->release();
  g_playersChoice = nullptr;
}
}  // namespace

void SceneManager::keepPlayersChoice(Scene* s) {
  forgetPlayersChoice();
  // A scene that is not a transition casts to null, and then nothing is held.
  g_playersChoice = dynamic_cast<TransitionScene*>(s);
  if (g_playersChoice) g_playersChoice->retain();
}

void SceneManager::sceneArrived() {
  // Another scene may arrive while the chosen fade still runs; the choice is then kept.
  if (g_playersChoice && !g_playersChoice->isRunningTransition()) forgetPlayersChoice();
}

bool SceneManager::playersChoiceUnderway() {
  if (!g_playersChoice) return false;
  Director* d = Director::getInstance();
  const bool waiting = d->getNextScene() == g_playersChoice;
  const bool fading = d->getRunningScene() == g_playersChoice && g_playersChoice->isRunningTransition();
  if (waiting || fading) {
    log("scene change dropped: the player chose to leave");
    return true;
  }
  // Neither waiting nor fading: the transition has ended or was cut short, so the hold is released
  // and the change allowed.
  forgetPlayersChoice();
  return false;
}
