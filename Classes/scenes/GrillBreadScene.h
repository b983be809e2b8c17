#pragma once
// The regular line's bun grilling: the three cut buns go onto the grill one
// at a time. A bun is golden at mark 5 of its timer (about 15 s), burns from
// mark 8 and is burnt at mark 11, when it falls back raw onto its plate
// place. Three golden buns on the right plate lead to putting the sausages in.

#include "app/SceneManager.h"
#include "scenes/TimedCooking.h"

class GrillBreadScene : public TimedCookingScene {
 public:
  SCENE_FACTORIES(GrillBreadScene)
  bool init() override;
  virtual void _initData();

  engine::Sprite* grill = nullptr;
  engine::Sprite* grillGlow = nullptr;

 protected:
  void _startNextStep() override;
};
