#pragma once
// The holder of one decoration placed on the food: the scene adds the
// topping's sprite to it at its origin and the holder to the food. A touch on
// the holder moves it inside its limit rectangle; around the content there is
// a frame with a zoom handle (bottom right: drag to scale and turn about the
// centre) and a close button (top left: removes the holder). The frame shows
// for 1.5 s after the holder enters and after each touch, then hides.
//
// setIgnoreTip(true) reduces the holder to a plain movable item (the frame
// never shows, every drag moves it); ignoreRotation(true) makes a drag that
// starts on the handle move too. The frame is never drawn while the holder is
// off a running scene, so pictures rendered of the food leave it out.

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"

enum class DecorationTouchMode { Idle = 0, Move = 1, ScaleRotate = 2 };

class DecorationUtil : public engine::Node {
 public:
  // Smallest frame side, so that the two controls never overlap.
  static constexpr float kMinFrameSide = 130.0f;
  // How long the frame stays after entering and after a touch.
  static constexpr float kFrameShowSeconds = 1.5f;
  static constexpr float kMinScale = 0.5f;
  static constexpr float kMaxScale = 1.5f;
  // Where a scale beyond the limits is held.
  static constexpr float kClampedMinScale = 0.55f;
  static constexpr float kClampedMaxScale = 1.45f;

  static DecorationUtil* create(const engine::Size& size, const std::string& framePath, const std::string& zoomPath,
                                const std::string& closePath);
  // With the shared frame, handle and close pictures.
  static DecorationUtil* createDefault(const engine::Size& size);

  DecorationUtil() = default;
  ~DecorationUtil() override;
  virtual bool init(const engine::Size& size, const std::string& framePath, const std::string& zoomPath,
                    const std::string& closePath);

  virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
  virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
  virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
  // Hides the frame and its controls; the argument is ignored, so that it can
  // serve as a one-shot schedule.
  virtual void updateFrameStatus(float unused);
  virtual void updateFrameStatusToVisible();
  virtual bool getSwallow() const { return swallowTouches; }
  // Takes effect at the next onEnter, when the listener is made.
  virtual void setSwallow(bool swallow) { swallowTouches = swallow; }
  virtual bool getTouchEnable() const { return touchEnabled; }
  virtual void setTouchEnable(bool enabled) { touchEnabled = enabled; }

  void setIgnoreTip(bool ignore);
  void ignoreRotation(bool ignore) { ignoreRotationFlag = ignore; }
  // In the parent's coordinates; the zero rectangle means no limit.
  void setMoveLimitRect(const engine::Rect& rect) { moveLimitRect = rect; }
  const engine::Rect& getMoveLimitRect() const { return moveLimitRect; }

  void onEnter() override;
  void onExit() override;
  void onExitTransitionDidStart() override;
  using engine::Node::visit;
  void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

  bool isFrameVisible() const { return frameVisible; }
  DecorationTouchMode getTouchMode() const { return touchMode; }
  engine::Scale9Sprite* getFrameSprite() const { return frameSprite; }
  engine::Sprite* getZoomHandle() const { return zoomHandle; }
  engine::ui::Button* getCloseButton() const { return closeButton; }

  // Run when the close button is released, before the holder removes itself.
  std::function<void()> closeCallback;

 private:
  void _onClose(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  // A rectangle of the holder's space as a world rectangle (bounds of its
  // transform into the parent, origin taken to world space).
  engine::Rect _toWorld(const engine::Rect& local) const;
  void _move(engine::Touch* touch);
  void _scaleAndRotate(engine::Touch* touch);

  bool swallowTouches = true;
  bool touchEnabled = true;
  engine::Scale9Sprite* frameSprite = nullptr;
  engine::ui::Button* closeButton = nullptr;
  engine::Sprite* zoomHandle = nullptr;
  DecorationTouchMode touchMode = DecorationTouchMode::Idle;
  std::string framePath;
  std::string zoomPath;
  engine::Rect moveLimitRect;
  bool frameVisible = true;
  bool hideFrameOnVisit = true;
  bool ignoreTipFlag = false;
  bool ignoreRotationFlag = false;
  float startRotation = 0;
  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
