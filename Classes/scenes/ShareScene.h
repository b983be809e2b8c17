#pragma once
// The last scene of both lines: the finished snack slides in, the player eats
// it bite by bite, eats it again, takes a photo for the album, and ends the
// meal with next (through the rate prompt to the style choice) or home
// (after a start-over question). The regular snack comes from the food
// holder; the Japanese snacks from the three pictures saved while decorating.

#include <memory>

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "bridges/RuntimePermission.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine
class DecorateManager;
class EatLayer;
class MakeEatLayer;

class ShareScene : public ExtensionScene, public RuntimePermissionDelegate {
 public:
  SCENE_FACTORIES(ShareScene)
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void onKeyBackClicked() override;
  void onNotificationCallback(engine::Ref*) override {}
  void onButtonCallback(engine::ui::Button* button) override;
  void onPermissionGrantedResult(int requestCode, bool granted) override;
  virtual void _initData();

  // Setting up the food.
  void _showEatScene();
  MakeEatLayer* _createGorvinLayer();
  // Eating.
  void onEatBeinCallback(engine::Vec2 point, bool inDrink);
  void onEatEndCallback(engine::Vec2 point);
  void _playEffectNice();
  void onBgCallback(int index);
  // The photo.
  engine::RenderTexture* getResultRender();
  void _savePhoto();
  void _sendEmail();

  // Bites of the whole run, over every meal: every seventh earns a praise.
  static int biteCount;

  EatLayer* eatLayer = nullptr;
  engine::Layer* eatStage = nullptr;
  DecorateManager* decorateManager = nullptr;
  engine::Sprite* background = nullptr;
  engine::Sprite* hint = nullptr;
  bool leaving = false;
  int backgroundCounter = 1;
  bool emailFlag = false;

 private:
  // The food on the eat stage: the holder's pictures or the Japanese snacks.
  void _buildFood();
  void _askPhotoPermission(bool forEmail);
  void _onPhotoSaved(bool saved);
  void _startOverToHome();
  void _changeBackground(engine::ui::Button* button);
  void _eatAgain();
  // Alive while the scene is; a permission answer that comes later finds it
  // gone and is dropped.
  std::shared_ptr<ShareScene*> permissionGuard;
};
