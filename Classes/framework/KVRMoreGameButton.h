#pragma once
// The animated button that opens the host's more-games page. Its pictures
// are local files that the host supplies:
//
// - small (create(true)): the host's small button image at 90 x 96 points;
//   the button bar of the cooking, decoration and share screens;
// - large (create(false)): the host's button image at 103 x 142 points with
//   an app icon of 160 x 160 points clipped by "moregames/moregame_mask.png",
//   the icon changing every 7 s; the home screen.
//
// It stays invisible until the host has supplied its pictures (looked at one
// frame after creation, and again when the host reports new downloads), then
// shows itself with an entrance. A tap runs the click call its owner sets.

#include <functional>
#include <string>
#include <vector>

#include "bridges/KVRMoreGameManager.h"
#include "engine/scene/Sprite.h"

namespace engine {
class ClippingNode;
class Event;
class Touch;
}  // namespace engine

class KVRMoreGameButton : public engine::Sprite, public KVRMoreGameDelegate {
 public:
  // Where the host's pictures come from: the more-games manager unless
  // replaced (tools and tests put local files in). Empty members ask the
  // manager.
  struct ImageSource {
    std::function<std::string()> smallButtonImagePath;
    std::function<std::string()> buttonImagePath;
    std::function<std::string()> firstAppIconPath;
    std::function<std::vector<std::string>()> iconsPath;
  };
  static void setImageSource(ImageSource source);

  static constexpr int kZOrder = 9999;
  static constexpr float kIconInterval = 7.0f;
  static const engine::Size kDefaultSmallButtonSize;  // 90 x 96
  static const engine::Size kDefaultButtonSize;       // 103 x 142
  static const engine::Size kDefaultIconSize;         // 160 x 160

  static KVRMoreGameButton* create(bool small);
  explicit KVRMoreGameButton(bool small);
  ~KVRMoreGameButton() override;
  bool init() override;

  void setClickCall(std::function<void(KVRMoreGameButton*)> call) { clickCall = std::move(call); }

  // Adds the button to the parent at z-order 9999 when it has no parent yet
  // and puts its centre near the parent's bottom-right corner. Nothing for a
  // null parent.
  void showButton(engine::Node* parent, bool withBanner);
  engine::Size getMarginSize(bool withBanner);
  bool isLandscape();

  // A zero size restores the default.
  void setSmallButtonSize(const engine::Size& size);
  void setButtonSize(const engine::Size& size);
  void setIconSize(const engine::Size& size);
  const engine::Size& getSmallButtonSize() const { return smallButtonSize; }
  const engine::Size& getButtonSize() const { return buttonSize; }

  bool isSmall() const { return small; }
  engine::Sprite* getIconSprite() const { return iconSprite; }
  // The index of the next icon changeIcon shows; shared by all buttons.
  static unsigned getIconIndex() { return iconIndex; }

  void showParticleEffect(float) {}
  void repeatFunc(float) {}

  virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
  // The host has downloaded new pictures.
  void downloadImagesFinished() override;

 private:
  void updateButtonInfo();
  void initButton();
  // The entrance, at most once per button.
  void showButton();
  void changeIcon();
  // Loads a picture as this sprite's or the icon's image; false when the
  // file gives nothing to show.
  static bool loadPicture(engine::Sprite* sprite, const std::string& path);
  bool hasImages();
  void tint(const engine::Color3B& color);

  std::function<void(KVRMoreGameButton*)> clickCall;
  engine::Sprite* iconSprite = nullptr;
  engine::ClippingNode* iconClip = nullptr;
  engine::Vec2 restPosition;
  bool small = false;
  bool iconShown = false;
  bool smallShown = false;
  engine::Size smallButtonSize;
  engine::Size buttonSize;
  engine::Size iconSize;

  static unsigned iconIndex;
};
