#pragma once
// The home screen: the food truck drives in, the girl shows up and waves, the
// logo spins into place and the start, rate and privacy-policy buttons come
// up. Start opens the framed style choice on this same scene; the back key
// offers to quit the game.

#include <string>

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "bridges/RuntimePermission.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}  // namespace engine

class HomeCart;
class KVRMoreGameButton;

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
