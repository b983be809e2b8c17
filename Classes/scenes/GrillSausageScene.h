#pragma once
// The first step of the regular line: three raw sausages on a plate at the
// left go onto the grill, up to three at a time, each in the lowest free
// slot. A sausage's timer starts 1.5 s later for each sausage already on the
// grill; it is golden at mark 4, burns from mark 7 and is burnt at mark 10,
// when it falls back raw onto the plate. Three sausages on the right plate
// lead to the bun cutting.

#include "app/SceneManager.h"
#include "scenes/TimedCooking.h"

class GrillSausageScene : public TimedCookingScene {
 public:
  SCENE_FACTORIES(GrillSausageScene)
  bool init() override;
  // Reports the line's screen to the host's analytics each time it enters.
  void onEnter() override;
  virtual void _initData();

  engine::Sprite* grill = nullptr;
  engine::Sprite* grillGlow = nullptr;

 protected:
  void _startNextStep() override;
};
