#pragma once
// The scene-graph node: transform, children, lifecycle, schedules, actions.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class GLProgram;
class Touch;
class EventDispatcher;
class Scheduler;
class ActionManager;

// Flags passed down the visit.
enum : uint32_t { kFlagTransformDirty = 1u };

class Node : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;
  static Node* create();
  // Nodes made and not yet deleted in the whole process: what a long session
  // keeps alive shows here.
  static size_t getLiveCount();

  Node();
  ~Node() override;
  virtual bool init();

  // --- Transform -------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return _position; }
  void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
  void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
  float getPositionX() const { return _position.x; }
  float getPositionY() const { return _position.y; }
  // Position as a fraction of the parent's content size.
  void setNormalizedPosition(const Vec2& p);

  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return _anchorPoint; }
  const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
  // When false (layers, scenes) the anchor does not move the node's origin.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return _contentSize; }

  virtual void setScale(float scale);
  void setScale(float sx, float sy);
  virtual void setScaleX(float sx);
  virtual void setScaleY(float sy);
  float getScale() const { return _scaleX; }
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }

  // Degrees, positive clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return _rotationZ; }
  // Extra rotation about the x and y axes (degrees), for 3D flips.
  void setRotation3D(const Vec3& degrees);
  Vec3 getRotation3D() const { return {_rotationX, _rotationY, _rotationZ}; }
  void setSkewX(float degrees);
  void setSkewY(float degrees);
  float getSkewX() const { return _skewX; }
  float getSkewY() const { return _skewY; }
  void setPositionZ(float z);
  float getPositionZ() const { return _positionZ; }

  AffineTransform getNodeToParentAffineTransform() const;
  AffineTransform getParentToNodeAffineTransform() const;
  AffineTransform getNodeToWorldAffineTransform() const;
  AffineTransform getWorldToNodeAffineTransform() const;
  // Full 3D form (includes the x/y rotations and z position).
  const Mat4& getNodeToParentTransform() const;
  // Kept until the node or one of its ancestors moves, turns, scales,
  // skews, changes its anchor or content size, or changes parent.
  Mat4 getNodeToWorldTransform() const;
  Mat4 getWorldToNodeTransform() const;

  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Relative to the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

  // Content rectangle mapped into the parent's space.
  virtual Rect getBoundingBox() const;

  // --- Appearance ------------------------------------------------------
  virtual void setVisible(bool visible);
  bool isVisible() const { return _visible; }

  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return _realOpacity; }
  uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  void setCascadeOpacityEnabled(bool on);
  bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }

  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return _realColor; }
  const Color3B& getDisplayedColor() const { return _displayedColor; }
  virtual void updateDisplayedColor(const Color3B& parentColor);
  void setCascadeColorEnabled(bool on);
  bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
  // Whether opacity changes also scale the colour (premultiplied textures).
  virtual void setOpacityModifyRGB(bool) {}
  virtual bool isOpacityModifyRGB() const { return false; }

  void setGLProgram(GLProgram* program);
  GLProgram* getGLProgram() const { return _glProgram; }
  // Sets the program on this node and all its descendants.
  void setGLProgramRecursively(GLProgram* program);

  // --- Tree ------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeFromParent();
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void reorderChild(Node* child, int localZOrder);
  void sortAllChildren();

  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  template <class T>
  T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
  const std::vector<Node*>& getChildren() const { return _children; }
  size_t getChildrenCount() const { return _children.size(); }
  Node* getParent() const { return _parent; }
  void setParent(Node* parent);
  Scene* getScene() const;

  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return _localZOrder; }
  unsigned getOrderOfArrival() const { return _orderOfArrival; }

  void setTag(int tag) { _tag = tag; }
  int getTag() const { return _tag; }
  void setName(const std::string& name) { _name = name; }
  const std::string& getName() const { return _name; }
  void setUserData(void* data) { _userData = data; }
  void* getUserData() const { return _userData; }
  // Retained for the node's lifetime.
  void setUserObject(Ref* object) { setRetained(_userObject, object); }
  Ref* getUserObject() const { return _userObject; }

  // --- Lifecycle -------------------------------------------------------
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and schedules of this node and its children.
  virtual void cleanup();
  bool isRunning() const { return _running; }

  // --- Drawing ---------------------------------------------------------
  virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
  virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {}
  // Draws the node as if it were a root (parent transform = identity), as render textures do.
  void visit();

  // --- Actions ---------------------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- Schedules -------------------------------------------------------
  static constexpr unsigned kRepeatForever = 0xfffffffeu;
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  virtual void update(float dt) {}
  void schedule(const std::function<void(float)>& callback, const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  // Pauses and resumes schedules, actions and touch listeners of this node.
  virtual void pause();
  virtual void resume();

  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const;

 protected:
  // Every change to what getNodeToParentTransform depends on goes through here.
  void markTransformDirty();
  // No turn about x or y and no skew: the node-to-parent transform is an
  // affine map of the plane (and a depth).
  bool isFlat() const;
  void writeFlatTransform(Mat4& out) const;
  // Visits the child at index, asking the memory for a later one meanwhile.
  void visitChild(size_t index, Renderer* renderer, const Mat4& modelView, uint32_t flags);
  void prefetchForVisit() const;
  // The world transforms of this node and its descendants are stale.
  void invalidateWorldTransform();
  const Mat4& cachedNodeToWorldTransform() const;
  // Calls fn on each child of a snapshot of the children; with onlyStillChildren,
  // skips those that an earlier call removed.
  void forEachChild(const std::function<void(Node*)>& fn, bool onlyStillChildren = true);
  // Logs and refuses a null child, one that has a parent, or the node itself.
  bool canAdopt(const Node* child) const;
  void insertChild(Node* child, int z);
  void detachChild(Node* child, size_t index, bool cleanup);
  void updateCascadeOpacity();
  void updateCascadeColor();
  // parentTransform x node-to-parent for the rendering path.
  Mat4 transformForVisit(const Mat4& parentTransform, uint32_t parentFlags, uint32_t& flags);

  // The members are laid out by how often a frame touches them: what a frame
  // seldom reads first, then, from _position to the end, what moving a node
  // and visiting it read (two cache lines, with what its transform is made
  // of), so that they run on into a sprite's draw data. A scene of thousands
  // of moving sprites is bound by the memory its frame touches, not by
  // arithmetic (see prefetchForVisit).
  Vec2 _anchorPoint;
  Size _contentSize;
  // Kept for getNodeToParentTransform until the node changes.
  mutable Mat4 _transform;
  // The model-view of the last visit, for the nodes whose visit draws more
  // than their children (clipping, grids, render textures, transitions).
  Mat4 _modelViewTransform;
  mutable Mat4 _worldTransform;

  uint8_t _realOpacity = 255;
  Color3B _realColor = Color3B::WHITE;
  bool _cascadeOpacityEnabled = false, _cascadeColorEnabled = false;

  Node* _parent = nullptr;
  unsigned _orderOfArrival = 0;
  int _tag = INVALID_TAG;
  std::string _name;
  void* _userData = nullptr;
  Ref* _userObject = nullptr;

  bool _running = false;
  bool _updateScheduled = false;

  Vec2 _position;
  mutable bool _transformDirty = true;
  mutable bool _inverseDirty = true;
  // A node stays world-dirty only while all its descendants are, so
  // invalidation can stop at a node that is already dirty.
  mutable bool _worldTransformDirty = true;
  bool _visible = true;
  bool _reorderChildDirty = false;
  bool _ignoreAnchorPointForPosition = false;
  uint8_t _displayedOpacity = 255;
  Color3B _displayedColor = Color3B::WHITE;
  int _localZOrder = 0;
  std::vector<Node*> _children;

  float _positionZ = 0;
  Vec2 _anchorPointInPoints;
  float _scaleX = 1, _scaleY = 1;
  float _rotationX = 0, _rotationY = 0, _rotationZ = 0;
  float _skewX = 0, _skewY = 0;
  // The cosine and sine of the turn _turnOfTrig (radians of -_rotationZ):
  // a node that moves but does not turn keeps them from frame to frame.
  mutable float _turnOfTrig = 0, _cosOfTurn = 1, _sinOfTurn = 0;
  GLProgram* _glProgram = nullptr;
};

}  // namespace engine
