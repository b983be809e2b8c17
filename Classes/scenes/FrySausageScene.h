#pragma once
// The third step of the Japanese line: three raw sausages on a plate at the
// left go into the pan, up to three side by side, each in the lowest free
// slot. A sausage's timer starts 1.5 s later for each sausage already in the
// pan; it is golden at mark 4, takeable until mark 6, burns from mark 6 and
// is burnt at mark 9, when it falls back raw onto the plate. Three sausages
// on the right plate lead to the rolling.

#include "app/SceneManager.h"
#include "scenes/TimedCooking.h"

class FrySausageScene : public TimedCookingScene {
 public:
  SCENE_FACTORIES(FrySausageScene)
  bool init() override;
  void onEnter() override;
  void onExit() override;
  virtual void _initData();

  engine::Sprite* stove = nullptr;
  engine::Sprite* pan = nullptr;
  engine::Sprite* panOil = nullptr;

 protected:
  void _startNextStep() override;
};
