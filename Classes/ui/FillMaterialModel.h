#pragma once
// A placed decoration item, a sticker, in an editing frame: the item picture
// sits in a square frame with a close button at the top-left corner and a
// zoom handle at the bottom-right corner. Dragging inside the frame moves it
// (within moveLimit, when set: moves that would leave it are ignored),
// dragging the handle scales it (0.55 to 1.45) and turns it around its
// centre, the close button deletes it. The frame and handles hide 1.5 s
// after the last touch and come back when the sticker is touched; they are
// also hidden at every draw while shotScreen is set: off stage, or while a
// screenshot is taken (the notification "ShotScreenEvent" with the text
// "No" sets it, "Yes" clears it).

#include <functional>
#include <string>

#include "engine/scene/Events.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ControlButton.h"

class FillMaterialModel : public engine::Sprite {
 public:
  static constexpr const char* kShotScreenEvent = "ShotScreenEvent";

  // small: the 115-point frame instead of the 310-point one. Null when the
  // frame picture is missing.
  static FillMaterialModel* create(const std::string& itemPath, bool small);
  FillMaterialModel();
  ~FillMaterialModel() override;

  virtual bool init(const std::string& itemPath, bool small);
  virtual const std::string& getResourceName() const { return resourceName; }
  virtual bool getEnable() const { return enable; }
  virtual void setEnable(bool on) { enable = on; }
  virtual bool getShotScreen() const { return shotScreen; }
  virtual void setShotScreen(bool on) { shotScreen = on; }
  virtual bool getIsHidden() const { return isHidden; }
  virtual void setIsHidden(bool on) { isHidden = on; }
  // Hides the frame and handles (the time is not used); shows them again.
  virtual void updateTipsFrameStatus(float dt);
  virtual void updateTipsFrameStatusToVisibal();
  virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
  virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
  virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

  void onEnter() override;
  void onExit() override;
  void onExitTransitionDidStart() override;
  using engine::Sprite::visit;
  void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

  void removeTouch();
  void enableTouch();
  void removeCloseBtn();
  void changeItemTexture(const std::string& path);
  void deleteSelf(engine::Ref* sender, engine::Control::EventType event);
  void onReciveNotify(engine::Ref* object);

  engine::ControlButton* getCloseButton() const { return closeButton; }
  engine::Sprite* getZoomHandle() const { return zoomHandle; }
  engine::Sprite* getItemSprite() const { return itemSprite; }
  bool isFrameVisible() const { return frameVisible; }
  int getFrameSide() const { return frameSide; }
  int getTouchMode() const { return touchMode; }

  engine::Rect moveLimit;  // zero: no limit
  std::function<void()> deleteCallback;

 private:
  void _hideFrameLater();

  std::string resourceName;
  bool enable = true;
  bool shotScreen = true;
  bool isHidden = false;
  engine::ControlButton* closeButton = nullptr;
  engine::Sprite* zoomHandle = nullptr;
  engine::Sprite* itemSprite = nullptr;
  engine::EventListenerTouchOneByOne* stickerListener = nullptr;
  int touchMode = 0;  // 0 none yet, 1 move, 2 scale and turn, 3 turn only
  float startRotation = 0;
  bool frameVisible = true;
  int frameSide = 254;
  std::string framePicture;
  std::string transparentImage;
};
