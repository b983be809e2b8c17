#pragma once
// The home screen: the food truck drives in, the girl shows up and waves, the
// logo spins into place and the start, rate and privacy-policy buttons come
// up. Start opens the framed style choice on this same scene; the back key
// offers to quit the game.

#include <string>

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "bridges/RuntimePermission.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

class KVRMoreGameButton;

// The food truck's skeletal animation.
class HomeCart : public engine::Node {
 public:
  static HomeCart* create() { return engine::createObject<HomeCart>(); }
  bool init() override;
  // Plays "run" looped from its start; a second call restarts it.
  void runCar();
  // Plays "pause", looped: the truck stands with its engine running.
  void stopRunCar();
  // Stops the truck's animation where it is.
  void stopCartAction();
  engine::Armature* getArmature() const { return armature; }

 private:
  engine::Armature* armature = nullptr;
};

// The girl of the home screen: a body and a blinking head on one point.
class HomeGirl : public engine::Node {
 public:
  static HomeGirl* create() { return engine::createObject<HomeGirl>(); }
  bool init() override;
  // The body lifts its arm once and keeps it up.
  void waveArm();

  engine::Sprite* body = nullptr;
  engine::Sprite* head = nullptr;
};

class HomeScene : public ExtensionScene, public RuntimePermissionDelegate {
 public:
  SCENE_FACTORIES(HomeScene)
  ~HomeScene() override = default;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  bool init() override;
  // An open dialog closes; otherwise the quit dialog opens.
  void onKeyBackClicked() override;
  void onButtonCallback(engine::ui::Button* button) override;
  void onPermissionGrantedResult(int requestCode, bool granted) override;
  virtual void _initData();

  void clickedMoreGameButton();
  // Clears the home interface away and opens the style choice.
  void _onStart();
  void _showParticle();

  // The privacy-policy page: $SNACK_PRIVACY_URL, else the default address.
  static std::string privacyPolicyURL();
  static constexpr const char* kDefaultPrivacyURL = "https://example.com/privacy/";

  KVRMoreGameButton* moreGameButton = nullptr;
  engine::Sprite* background = nullptr;
  engine::Sprite* logo = nullptr;
  HomeCart* cart = nullptr;
  HomeGirl* girl = nullptr;
};
