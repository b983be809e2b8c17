#pragma once
// The item the player picks up and moves: sausages, buns, knives, spoons,
// bottles, plates.
//
// A DragNode holds one sprite (the drag sprite) at its origin, claims touches
// that land on it, follows the finger, keeps its position inside an optional
// limit rectangle and reports four events to its owner. Every callback gets
// the item and its action point in world coordinates (the tip of the knife,
// the mouth of the bottle), not the finger.
//
// For one touch the owner sees: began; zero or more moved; then exactly one of
// ended (the finger went more than 10 points along x or y from where it
// started) or clicked (it did not), provided the item is still touch-enabled
// when the touch ends. An item whose touch is turned off stops following at
// once and reports nothing more for that touch; turned on again while the
// finger is still down, it goes on following it.
//
//     auto* knife = DragNode::create("content/make/knife.png");
//     knife->setLimitRect(Rect(0, 90, visibleSize.width, visibleSize.height));
//     knife->movedCallback = [this](DragNode* n, Vec2 tip) { _cutAt(tip); };
//     layer->addChild(knife);

#include <functional>
#include <string>

#include "engine/scene/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class DragNode : public engine::Node {
 public:
  using Callback = std::function<void(DragNode*, engine::Vec2)>;

  // Axis lock modes and decisions. An item in a sideways list is pulled out
  // upwards: with kAxisVertical it holds its x until the finger shows its
  // way. Five points along y decide for the vertical (both axes then follow
  // the finger); twenty along x first decide for the horizontal, and the item
  // stays still for the rest of the touch. kAxisHorizontal is the mirror
  // image. lockedAxis keeps the decision (kAxisVertical or kAxisHorizontal).
  enum Axis : int { kAxisFree = 0, kAxisVertical = 1, kAxisHorizontal = 2 };

  // The drag sprite from an image file, a cached sprite frame or a texture.
  // Null (with the loader's log line) when the picture cannot be had.
  static DragNode* create(const std::string& image);
  static DragNode* createWithSpriteFrameName(const std::string& frameName);
  static DragNode* create(engine::Texture2D* texture);

  DragNode() = default;
  ~DragNode() override;

  using engine::Node::init;
  // Node initialisation plus the touch defaults; makes no sprite.
  bool init() override;
  virtual bool init(const std::string& image);
  virtual bool initWithSpriteFrameName(const std::string& frameName);
  virtual bool initWithTexture(engine::Texture2D* texture);

  virtual bool getTouchEnabled() const { return touchEnabled; }
  virtual void setTouchEnabled(bool enabled) { touchEnabled = enabled; }
  // A still item still reports began and clicked.
  virtual bool getMovable() const { return movable; }
  virtual void setMovable(bool enabled) { movable = enabled; }
  // Stored only: touches arrive in drawing order whatever it says.
  virtual int getTouchPriority() const { return touchPriority; }
  virtual void setTouchPriority(int priority) { touchPriority = priority; }
  // In the drag sprite's own coordinates; the sprite's anchor by default.
  virtual const engine::Vec2& getActionPoint() const { return actionPoint; }
  virtual void setActionPoint(const engine::Vec2& point) { actionPoint = point; }
  // World rectangle that bounds the item's position (the drag sprite's
  // anchor), not its outline; the zero rectangle means no limit.
  virtual const engine::Rect& getLimitRect() const { return limitRect; }
  virtual void setLimitRect(const engine::Rect& rect) { limitRect = rect; }
  // Home position, the target of back().
  virtual const engine::Vec2& getOrgPosition() const { return orgPosition; }
  virtual void setOrgPosition(const engine::Vec2& position) { orgPosition = position; }
  virtual engine::Sprite* getDragSprite() const { return dragSprite; }
  // Swaps the picture (a raw sausage for a grilled one): the old sprite leaves,
  // the new one goes behind the item's other children (z-order -1) and gives
  // the item its size. The action point stays as it was.
  virtual void setDragSprite(engine::Sprite* sprite);

  // The listener's handlers.
  virtual bool ccTouchBegan(engine::Touch* touch, engine::Event* event);
  virtual void ccTouchMoved(engine::Touch* touch, engine::Event* event);
  virtual void ccTouchEnded(engine::Touch* touch, engine::Event* event);
  virtual void ccTouchCancelled(engine::Touch* touch, engine::Event* event);

  void onEnter() override;
  void onExit() override;

  // The current position becomes the home position.
  void setOrgPositionDefault() { orgPosition = getPosition(); }
  // The action point in world coordinates: what every callback receives.
  engine::Vec2 getWorldSpaceActionPoint() const;
  // Stops the item's actions, moves it home in 0.5 s, then sets its local
  // z-order and calls `done` (when set).
  void back(int zOrder, std::function<void()> done = nullptr);
  // The touch movement of the last accepted move.
  engine::Vec2 getOffset() const { return lastDelta; }

  int getAxisLockMode() const { return axisLockMode; }
  void setAxisLockMode(int mode) { axisLockMode = mode; }
  int getLockedAxis() const { return lockedAxis; }
  // Stops movedCallback from being called.
  void setSuppressMoved(bool suppress) { suppressMoved = suppress; }
  // Given to the listener when the item enters a scene.
  void setSwallowTouches(bool swallow) { swallowTouches = swallow; }

 private:
  bool _initWithSprite(engine::Sprite* sprite);
  // The hit rectangle in world coordinates (see ccTouchBegan).
  engine::Rect _hitRect() const;
  engine::Vec2 _parentToWorld(const engine::Vec2& p) const;
  void _applyAxisLock(engine::Vec2& proposed, const engine::Vec2& travel);

 public:
  Callback beganCallback;
  Callback movedCallback;
  // At touch end or cancel after a drag.
  Callback endedCallback;
  // At touch end or cancel otherwise.
  Callback clickedCallback;

 protected:
  bool touchEnabled = true;
  bool movable = true;
  int touchPriority = 0;
  engine::Vec2 actionPoint;
  engine::Rect limitRect;
  engine::Vec2 orgPosition;
  engine::Sprite* dragSprite = nullptr;  // a child

 public:
  // Free for the owning scene; the item neither sets nor reads them. The
  // cooking steps keep an item's stage in itemState and its pan or grill slot
  // in itemSlot; the later steps use dragState and dragIndex the same way.
  int itemState = 0;
  int itemSlot = 0;
  int dragState = 0;
  int dragIndex = 0;

 protected:
  bool suppressMoved = false;
  // Where the current touch began, in world coordinates.
  engine::Vec2 touchStart;
  engine::Vec2 lastDelta;
  // The current touch has gone more than 10 points along x or y.
  bool hasMoved = false;
  bool axisUndecided = false;
  bool swallowTouches = true;
  int axisLockMode = kAxisFree;
  int lockedAxis = kAxisFree;
  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
