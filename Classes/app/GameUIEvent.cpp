/*
 * Acts on button bar taps by tag and holds the order of the cooking steps in one switch. The next
 * button turns currentStep, which the scene sets before the call, into the scene that follows.
 * Steps 0 to 3 and 10 to 11 form the regular path, ending in the share scene; steps 4 to 9 form
 * the Japanese one.
 */
#include "app/GameUIEvent.h"

#include "app/AudioHelp.h"
#include "app/SceneManager.h"
#include "bridges/KVRMoreGameManager.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "scenes/Scenes.h"
#include "ui/Dialog.h"
#include "ui/RateUsManager.h"

using namespace engine;

namespace {
// The step names the stage being left, not the one to open: 1 (grill sausage) opens CutBreadScene.
// kStepDecGorvin has no case, so it opens nothing.
void nextByStep(int step) {
  switch (step) {
    case kStepStartRegular: SceneManager::pushTheScene<GrillSausageScene>(0); break;
    case kStepGrillSausage: SceneManager::pushTheScene<CutBreadScene>(0); break;
    case kStepCutBread: SceneManager::pushTheScene<GrillBreadScene>(0); break;
    case kStepGrillBread: SceneManager::pushTheScene<PutinSausageScene>(0); break;
    case kStepStartJapanese: SceneManager::pushTheScene<MixFlourScene>(0); break;
    case kStepMixFlour: SceneManager::pushTheScene<FryPancakeScene>(0); break;
    case kStepFryPancake: SceneManager::pushTheScene<FrySausageScene>(0); break;
    case kStepFrySausage: SceneManager::pushTheScene<RollSausageScene>(0); break;
    case kStepRollSausage: SceneManager::pushTheScene<CookGorvinScene>(0); break;
    case kStepCookGorvin: SceneManager::pushTheScene<DecGorvinScene>(0); break;
    // Replaces the scene where the other steps push, so going back from decorating does not return
    // to the sausage step.
    case kStepPutinSausage: SceneManager::replaceTheScene<DecorateScene>(true, -1); break;
    case kStepDecorate: SceneManager::pushTheScene<ShareScene>(0); break;
    default: break;
  }
}
}  // namespace

void GameUIEvent::onButtonCallback(int tag) {
  AudioHelp* audio = SingleTon<AudioHelp>::getInstance();
  switch (tag) {
    case 6:
      audio->playPreviousEffect();
      SceneManager::popScene();
      break;
    case 5:
      SingleTon<RateUsManager>::getInstance()->showRateUs();
      break;
    case 18:
      KVRMoreGameManager::getInstance()->show(2, nullptr);
      break;
    case 14: {
      Dialog* dialog = Dialog::showOnRunningScene(Size(504, 360), 2, "Do you want to start over with a new food?");
      if (!dialog) break;
      // Runs after this handler has returned, so it captures nothing and fetches AudioHelp again.
      dialog->onConfirm = [](void*) {
        AudioHelp* a = SingleTon<AudioHelp>::getInstance();
        a->resetEffect();
        // A cooking loop must not carry into the home scene.
        a->stopLoopEffect();
        SceneManager::leaveTo<HomeScene>();
      };
      break;
    }
    case 7:
      audio->stopLoopEffect();
      audio->stopFryEffect();
      audio->playNextEffect();
      // Done before the next scene loads its pictures, to make room for them; textures still in
      // use by the current scene stay cached.
      TextureCache::getInstance()->removeUnusedTextures();
      nextByStep(currentStep);
      break;
    default:  // 9, 19 and anything else: nothing
      break;
  }
}
