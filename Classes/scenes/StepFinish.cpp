/*
 * Plays the closing sounds and effect of a cooking step, then hands control to the given
 * continuation through a delayed action on the scene.
 */
#include "scenes/StepFinish.h"

#include "app/AudioHelp.h"
#include "app/ExtensionScene.h"
#include "app/GameDefines.h"
#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {
constexpr int kFinishParticlesZOrder = 10;
}

void finishCookingStep(ExtensionScene* scene, std::function<void()> next) {
  AudioHelp* audio = SingleTon<AudioHelp>::getInstance();
  audio->playEffect("done.mp3");
  audio->_playEffectNiceWork();
  // The confetti is optional: if it cannot be loaded, the delay below still starts and the step
  // still moves on.
  if (ParticleSystem* finish = ParticleSystem::create("particle/finish.plist")) {
    finish->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    finish->setAutoRemoveOnFinish(true);
    scene->uiLayer->addChild(finish, kFinishParticlesZOrder);
  }
  scene->runAction(Sequence::create(DelayTime::create(kStepFinishSeconds), CallFunc::create(std::move(next))));
}
