#pragma once
// The ads-loading overlay with the game's loading artwork: the loading
// picture, the chef hopping once and the dots of "loading" in a loop. While
// it is up the background music is paused and the banner hidden.

#include "framework/AdLoadingLayerBase.h"

class AdsLoadingScene : public AdLoadingLayerBase {
 public:
  static AdsLoadingScene* create();
  ~AdsLoadingScene() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void loading();
};
