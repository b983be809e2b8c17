#pragma once
// The shared handler of the button bar's taps that a scene leaves alone.

#include "app/SingleTon.h"

// Step numbers the scenes write into currentStep; the next button follows them.
enum GameStep {
  kStepStartRegular = 0,
  kStepGrillSausage = 1,
  kStepCutBread = 2,
  kStepGrillBread = 3,
  kStepStartJapanese = 4,
  kStepMixFlour = 5,
  kStepFryPancake = 6,
  kStepFrySausage = 7,
  kStepRollSausage = 8,
  kStepCookGorvin = 9,
  kStepPutinSausage = 10,
  kStepDecorate = 11,
  kStepDecGorvin = 12,
};

class GameUIEvent : public SingleTon<GameUIEvent> {
 public:
  virtual ~GameUIEvent() = default;
  // 6 back, 5 rate, 18 more games, 14 start over, 7 next; anything else nothing.
  virtual void onButtonCallback(int tag);

  int currentStep = 0;
};
