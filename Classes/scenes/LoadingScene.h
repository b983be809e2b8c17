#pragma once
// The first scene: the loading picture with its armature and sound; loads the
// data the game needs, asks the host to preload its ads, and moves on to the
// home scene once both the loading work and the animation are done.

#include "app/SceneManager.h"
#include "engine/scene/LayerColor.h"

class LoadingScene : public engine::LayerColor {
 public:
  SCENE_FACTORIES(LoadingScene)
  ~LoadingScene() override;
  bool init() override;

  void preLoad();
  // One event of the two-event gate.
  void onCallBack();
  int getCallbackCount() const { return callbackCount; }

 private:
  int callbackCount = 0;
};
