/*
 * Keeps a tree of reference-counted nodes and draws it. Parents retain their children, while the
 * link back to the parent is a plain pointer cleared on removal. Geometry setters mark cached
 * matrices dirty, to be rebuilt when next asked for; visit multiplies transforms on its way down
 * the tree. Entering and leaving the running tree goes through onEnter and onExit, which resume
 * and pause the node's schedules, actions and event listeners in the Director's services. Opacity
 * and colour pass from parent to child as displayed values, kept beside the node's own real ones.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
// A frame of many sprites mostly waits for their memory: while one child is
// visited, the one this far ahead is asked for. What a visit reads of a node
// is its start (the object's table) and the lines from its position on,
// where the members a frame uses lie, a sprite's draw data after them.
constexpr size_t kPrefetchAhead = 4;
constexpr int kCacheLine = 64;
// Five lines of 64 bytes cover 320 bytes from _position on; members that lie beyond get no hint.
constexpr int kVisitedLines = 5;
}  // namespace

// Shared by the whole program, so a later addition or reorder gets a higher number and is drawn
// later among siblings of equal z.
static unsigned s_globalOrderOfArrival = 1;
static size_t s_liveNodes = 0;

Node* Node::create() { return createObject<Node>(); }

size_t Node::getLiveCount() { return s_liveNodes; }

Node::Node() { ++s_liveNodes; }

Node::~Node() {
  --s_liveNodes;
  // A child may outlive its parent if something else retains it, so its link is cleared and its
  // world matrix marked stale before the reference is given up.
  for (Node* child : _children) {
    child->_parent = nullptr;
    child->invalidateWorldTransform();
    child->release();
  }
  _children.clear();
  if (_userObject) _userObject->release();
  if (_glProgram) _glProgram->release();
  Director* d = Director::getInstance();
  // The scheduled lambdas below hold a plain pointer to the node, and the services know it as
  // their target, so these registrations have to go before the memory does.
  if (d->getEventDispatcher()) d->getEventDispatcher()->removeEventListenersForTarget(this);
  if (d->getActionManager()) d->getActionManager()->removeAllActionsFromTarget(this);
  if (d->getScheduler()) d->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::init() { return true; }

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- Transform -------------------------------------------------------------

void Node::markTransformDirty() {
  _transformDirty = true;
  _inverseDirty = true;
  invalidateWorldTransform();
}

void Node::invalidateWorldTransform() {
  // A dirty node has dirty descendants throughout, so the walk can stop here, and repeated setter
  // calls stay cheap. Clearing the flag on a child while its parent stays dirty would break this
  // rule and leave stale matrices.
  if (_worldTransformDirty) return;
  _worldTransformDirty = true;
  for (Node* c : _children) c->invalidateWorldTransform();
}

// Changes the back link alone; child lists and reference counts are the work of insertChild and
// detachChild.
void Node::setParent(Node* parent) {
  if (_parent == parent) return;
  _parent = parent;
  invalidateWorldTransform();
}

void Node::setPosition(const Vec2& p) {
  if (_position == p) return;
  _position = p;
  markTransformDirty();
}

void Node::setNormalizedPosition(const Vec2& p) {
  // Converted at once and not remembered, so a later resize of the parent does not move the node.
  // In a 200 by 100 parent, (0.5, 0.5) gives (100, 50); without a parent the result is (0, 0).
  Size s = _parent ? _parent->getContentSize() : Size::ZERO;
  setPosition(Vec2(p.x * s.width, p.y * s.height));
}

void Node::setPositionZ(float z) {
  _positionZ = z;
  markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a) {
  if (a == _anchorPoint) return;
  _anchorPoint = a;
  // Kept in step here and in setContentSize, so the matrices can use it directly: (0.5, 0.5) on a
  // 100 by 50 node is (50, 25).
  _anchorPointInPoints = Vec2(_contentSize.width * a.x, _contentSize.height * a.y);
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  _ignoreAnchorPointForPosition = ignore;
  markTransformDirty();
}

void Node::setContentSize(const Size& s) {
  if (s == _contentSize) return;
  _contentSize = s;
  _anchorPointInPoints = Vec2(s.width * _anchorPoint.x, s.height * _anchorPoint.y);
  markTransformDirty();
}

void Node::setScale(float s) { setScale(s, s); }
void Node::setScale(float sx, float sy) {
  _scaleX = sx;
  _scaleY = sy;
  markTransformDirty();
}
void Node::setScaleX(float sx) { _scaleX = sx; markTransformDirty(); }
void Node::setScaleY(float sy) { _scaleY = sy; markTransformDirty(); }
void Node::setRotation(float d) { _rotationZ = d; markTransformDirty(); }
void Node::setRotation3D(const Vec3& d) {
  _rotationX = d.x;
  _rotationY = d.y;
  _rotationZ = d.z;
  markTransformDirty();
}
void Node::setSkewX(float d) { _skewX = d; markTransformDirty(); }
void Node::setSkewY(float d) { _skewY = d; markTransformDirty(); }

// Rotation about z is allowed because it stays in the plane; a tilt or a skew needs the general
// product.
bool Node::isFlat() const { return _rotationX == 0 && _rotationY == 0 && _skewX == 0 && _skewY == 0; }

// The flat case, most nodes every frame: translation x rotation x scale x
// anchor offset multiplied out, each element the same arithmetic in the same
// order as the general product below, so the results are equal.
void Node::writeFlatTransform(Mat4& out) const {
  Vec2 origin = _position;
  // Adding the anchor offset back makes the position refer to the unscaled, unturned lower-left
  // corner, while scale and rotation still work around the anchor.
  if (_ignoreAnchorPointForPosition) origin += _anchorPointInPoints;
  float c = 1, s = 0;
  if (_rotationZ != 0) {
    // Clockwise degrees in the engine's y-up space = negative math angle.
    const float a = -degreesToRadians(_rotationZ);
    // Cosine and sine are kept with the angle they belong to, so a node that moves without turning
    // skips the trigonometry. The three fields must change together.
    if (a != _turnOfTrig) {
      _turnOfTrig = a;
      _cosOfTurn = std::cos(a);
      _sinOfTurn = std::sin(a);
    }
    c = _cosOfTurn;
    s = _sinOfTurn;
  }
  // Columns are stored one after another, with the translation in m[12] to m[14]. A rotation of 90
  // degrees has c = 0 and s = -1, so at scale 1 the x axis maps to (0, -1), a clockwise turn.
  float* m = out.m;
  m[0] = c * _scaleX;
  m[1] = s * _scaleX;
  m[2] = m[3] = 0;
  m[4] = -s * _scaleY;
  m[5] = c * _scaleY;
  m[6] = m[7] = m[8] = m[9] = 0;
  m[10] = 1;
  m[11] = 0;
  // Puts the anchor on the position: scale 2, anchor offset (50, 25) and position (100, 100),
  // without rotation or the ignore flag, place the lower-left corner at (0, 50).
  m[12] = m[0] * -_anchorPointInPoints.x + m[4] * -_anchorPointInPoints.y + origin.x;
  m[13] = m[1] * -_anchorPointInPoints.x + m[5] * -_anchorPointInPoints.y + origin.y;
  m[14] = _positionZ;
  m[15] = 1;
}

// Rebuilds the matrix if a setter has marked it dirty. The reference points into the node and its
// contents change at the next rebuild, so copy it to keep it.
const Mat4& Node::getNodeToParentTransform() const {
  if (!_transformDirty) return _transform;
  _transformDirty = false;
  if (isFlat()) {
    writeFlatTransform(_transform);
    return _transform;
  }
  Vec2 origin = _position;
  if (_ignoreAnchorPointForPosition) origin += _anchorPointInPoints;
  // Clockwise degrees in the engine's y-up space = negative math angle.
  Mat4 m = Mat4::translation(origin.x, origin.y, _positionZ);
  // Factors further right act on a point first: anchor offset, scale, skew, rotation about x, y
  // and z, then translation. Swapping the anchor offset with the scale would shift scaled nodes
  // off their anchor.
  if (_rotationZ != 0) m = m * Mat4::rotationZ(-degreesToRadians(_rotationZ));
  if (_rotationY != 0) m = m * Mat4::rotationY(degreesToRadians(_rotationY));
  if (_rotationX != 0) m = m * Mat4::rotationX(degreesToRadians(_rotationX));
  if (_skewX != 0 || _skewY != 0) {
    Mat4 k;
    // m[1] feeds x into y and m[4] feeds y into x; a skewX of 45 degrees moves a point at y = 10
    // by 10 along x.
    k.m[1] = std::tan(degreesToRadians(_skewY));
    k.m[4] = std::tan(degreesToRadians(_skewX));
    m = m * k;
  }
  if (_scaleX != 1 || _scaleY != 1) m = m * Mat4::scaling(_scaleX, _scaleY, 1);
  if (!_anchorPointInPoints.isZero()) m = m * Mat4::translation(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0);
  _transform = m;
  return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const { return getNodeToParentTransform().toAffine(); }
AffineTransform Node::getParentToNodeAffineTransform() const { return getNodeToParentAffineTransform().invert(); }

// Returns a copy, so the result survives later changes to the tree.
Mat4 Node::getNodeToWorldTransform() const { return cachedNodeToWorldTransform(); }

// The recursion climbs to the nearest clean ancestor and multiplies on the way back, so a second
// query in an unchanged tree costs no matrix work.
const Mat4& Node::cachedNodeToWorldTransform() const {
  if (_worldTransformDirty) {
    const Mat4& local = getNodeToParentTransform();
    // The parent's comes clean first, which keeps "dirty only under dirty" true.
    _worldTransform = _parent ? _parent->cachedNodeToWorldTransform() * local : local;
    _worldTransformDirty = false;
  }
  return _worldTransform;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

// Walks up to the root and folds in the affine matrix of each ancestor, without using the cached
// world matrix.
AffineTransform Node::getNodeToWorldAffineTransform() const {
  AffineTransform t = getNodeToParentAffineTransform();
  for (Node* p = _parent; p; p = p->_parent) t = t.concat(p->getNodeToParentAffineTransform());
  return t;
}

AffineTransform Node::getWorldToNodeAffineTransform() const { return getNodeToWorldAffineTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& w) const { return getWorldToNodeTransform().transformPoint(w); }
Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().transformPoint(p); }
// The AR forms measure from the anchor instead of the lower-left corner: with anchor offset (50,
// 25), node point (60, 30) becomes (10, 5).
Vec2 Node::convertToNodeSpaceAR(const Vec2& w) const { return convertToNodeSpace(w) - _anchorPointInPoints; }
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + _anchorPointInPoints); }
Vec2 Node::convertTouchToNodeSpace(Touch* t) const { return convertToNodeSpace(t->getLocation()); }
Vec2 Node::convertTouchToNodeSpaceAR(Touch* t) const { return convertToNodeSpaceAR(t->getLocation()); }

// The box is in the parent's coordinates, since the node's own transform alone is applied.
Rect Node::getBoundingBox() const {
  return getNodeToParentAffineTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- Appearance ------------------------------------------------------------

void Node::setVisible(bool v) {
  if (v != _visible) {
    _visible = v;
    if (v) markTransformDirty();
  }
}

void Node::setOpacity(uint8_t o) {
  _realOpacity = o;
  updateCascadeOpacity();
}

// The parent's displayed value already includes what it inherited, so there is no need to look
// further up. A missing parent, or one that does not cascade, counts as fully opaque.
void Node::updateCascadeOpacity() {
  uint8_t parentOpacity = 255;
  if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
  updateDisplayedOpacity(parentOpacity);
}

// The product is rounded down: 128 under 128 gives 64. It goes on to the children if this node
// cascades, and they decide the same for their own.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
  if (_cascadeOpacityEnabled)
    for (Node* c : _children) c->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool on) {
  if (_cascadeOpacityEnabled == on) return;
  _cascadeOpacityEnabled = on;
  if (on) {
    // The flag is set by now, so this call also passes the new value on to the children.
    updateCascadeOpacity();
  } else {
    _displayedOpacity = _realOpacity;
    // A parent share of 255 gives the children their own real opacity again.
    for (Node* c : _children) c->updateDisplayedOpacity(255);
  }
}

void Node::setColor(const Color3B& c) {
  _realColor = c;
  updateCascadeColor();
}

// Follows the same scheme as opacity, channel by channel, with white as the neutral parent colour.
void Node::updateCascadeColor() {
  Color3B parentColor = Color3B::WHITE;
  if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
  updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& p) {
  _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * p.r / 255),
                            static_cast<uint8_t>(_realColor.g * p.g / 255),
                            static_cast<uint8_t>(_realColor.b * p.b / 255));
  if (_cascadeColorEnabled)
    for (Node* c : _children) c->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeColorEnabled(bool on) {
  if (_cascadeColorEnabled == on) return;
  _cascadeColorEnabled = on;
  if (on) {
    updateCascadeColor();
  } else {
    _displayedColor = _realColor;
    for (Node* c : _children) c->updateDisplayedColor(Color3B::WHITE);
  }
}

void Node::setGLProgram(GLProgram* program) { setRetained(_glProgram, program); }

void Node::setGLProgramRecursively(GLProgram* program) {
  setGLProgram(program);
  for (Node* c : _children) c->setGLProgramRecursively(program);
}

// --- Tree ------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->_tag : INVALID_TAG); }

// Guards the addChild overloads before they touch the child. A node must leave its old parent
// before it can join another; a refused child stays unchanged, and the log gets a warning.
bool Node::canAdopt(const Node* child) const {
  if (!child) {
    logWarning("engine: addChild with a null child ignored");
    return false;
  }
  if (child->_parent) {
    logWarning("engine: addChild of a node that already has a parent ignored");
    return false;
  }
  if (child == this) {
    logWarning("engine: a node cannot be its own child");
    return false;
  }
  return true;
}

void Node::addChild(Node* child, int z, int tag) {
  if (!canAdopt(child)) return;
  child->_tag = tag;
  insertChild(child, z);
}

// Leaves the child's tag as it was, just as the overload with a tag leaves the name.
void Node::addChild(Node* child, int z, const std::string& name) {
  if (!canAdopt(child)) return;
  child->_name = name;
  insertChild(child, z);
}

// Expects a child that passed canAdopt. The parent link and the inherited opacity and colour are
// in place before onEnter, so callbacks see a finished child. Appending may break the z order,
// which sortAllChildren restores at the next visit.
void Node::insertChild(Node* child, int z) {
  child->retain();
  _children.push_back(child);
  child->_localZOrder = z;
  child->_orderOfArrival = s_globalOrderOfArrival++;
  child->_parent = this;
  child->markTransformDirty();
  _reorderChildDirty = true;
  if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
  if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
  // When the parent is not running this is skipped, and the parent's own onEnter reaches the child
  // later.
  if (_running) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
  // Keep the child alive through its exit and cleanup callbacks.
  RefPtr<Node> keep(child);
  // The exit hooks and cleanup run while _parent still points here, so they can reach the parent
  // and the scene.
  if (_running) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The callbacks may have changed the list.
  auto it = std::find(_children.begin(), _children.end(), child);
  // A callback that already removed the child has also dropped the list's reference, so releasing
  // it here would be one too many.
  if (it == _children.end()) return;
  (void)index;
  child->_parent = nullptr;
  child->invalidateWorldTransform();
  _children.erase(it);
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(_children.begin(), _children.end(), child);
  if (it == _children.end()) return;
  detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
  else logWarning("engine: removeChildByTag(tag = %d): child not found", tag);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Works on a retained copy, since exit callbacks may edit the list. The parent check skips
  // children that a sibling's callback has already removed or moved elsewhere.
  std::vector<Node*> children = _children;
  for (Node* c : children) c->retain();
  for (Node* c : children) {
    if (c->_parent == this) removeChild(c, cleanup);
    c->release();
  }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }
void Node::removeFromParentAndCleanup(bool cleanup) {
  if (_parent) _parent->removeChild(this, cleanup);
}

// The fresh arrival number puts the child after siblings of equal z, even when z itself is
// unchanged. Sorting waits until the next visit.
void Node::reorderChild(Node* child, int z) {
  if (!child || child->_parent != this) return;
  _reorderChildDirty = true;
  child->_orderOfArrival = s_globalOrderOfArrival++;
  child->_localZOrder = z;
}

void Node::setLocalZOrder(int z) {
  if (_parent)
    _parent->reorderChild(this, z);
  else
    _localZOrder = z;
}

// Lower z comes first, then earlier arrival: (z 0, arrival 5), (0, 3), (-1, 9) becomes (-1, 9),
// (0, 3), (0, 5). The dirty flag spares unchanged lists the sort.
void Node::sortAllChildren() {
  if (!_reorderChildDirty) return;
  std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
    if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
    return a->_orderOfArrival < b->_orderOfArrival;
  });
  _reorderChildDirty = false;
}

// Looks at direct children and returns the first match in list order, which can differ after a
// sort when tags repeat.
Node* Node::getChildByTag(int tag) const {
  for (Node* c : _children)
    if (c->_tag == tag) return c;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : _children)
    if (c->_name == name) return c;
  return nullptr;
}

// Climbs to the root, which may be this node itself; a branch whose root is not a Scene gives
// null.
Scene* Node::getScene() const {
  const Node* n = this;
  while (n->_parent) n = n->_parent;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- Lifecycle -------------------------------------------------------------

void Node::forEachChild(const std::function<void(Node*)>& fn, bool onlyStillChildren) {
  // A snapshot, each child retained: callbacks may remove or add children.
  std::vector<Node*> children = _children;
  for (Node* c : children) c->retain();
  // With onlyStillChildren set, a child that an earlier callback removed is skipped. The extra
  // reference is dropped after the child's turn, which may destroy it.
  for (Node* c : children) {
    if (!onlyStillChildren || c->_parent == this) fn(c);
    c->release();
  }
}

// Children enter before this node counts as running. resume then starts the schedules and actions
// that were added as paused while _running was false. `keep` guards against a callback that drops
// the last other reference.
void Node::onEnter() {
  RefPtr<Node> keep(this);
  forEachChild([](Node* c) { c->onEnter(); });
  _running = true;
  resume();
}

void Node::onEnterTransitionDidFinish() {
  RefPtr<Node> keep(this);
  forEachChild([](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
  RefPtr<Node> keep(this);
  forEachChild([](Node* c) { c->onExitTransitionDidStart(); });
}

// Reverses the order of onEnter: this node pauses and stops counting as running first, then its
// children exit.
void Node::onExit() {
  RefPtr<Node> keep(this);
  pause();
  _running = false;
  forEachChild([](Node* c) { c->onExit(); });
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  // Passing false still reaches a child that a sibling's cleanup has removed, so its actions and
  // schedules are stopped too.
  forEachChild([](Node* c) { c->cleanup(); }, false);
}

// --- Drawing ---------------------------------------------------------------

Mat4 Node::transformForVisit(const Mat4& parentTransform, uint32_t parentFlags, uint32_t& flags) {
  // Read before the matrix is fetched, because getNodeToParentTransform clears _transformDirty.
  // The parent's flags are included, so a change higher up is passed down the whole branch.
  flags = parentFlags | (_transformDirty ? kFlagTransformDirty : 0u);
  // Worked out on every visit: the same node can be visited under different
  // transforms (a render texture's pass, a transition, a grid), and telling
  // a stale one apart would cost as much as the product. A flat node's own
  // transform is made from its figures on the spot rather than read from its
  // cache: a frame of many moving nodes is bound by the memory it touches.
  if (!isFlat()) return parentTransform * getNodeToParentTransform();
  Mat4 local;
  writeFlatTransform(local);
  return parentTransform * local;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  uint32_t flags = 0;
  const Mat4 modelView = transformForVisit(parentTransform, parentFlags, flags);
  // Has to come first, as the loops below rely on negative z values standing at the front.
  sortAllChildren();
  size_t i = 0;
  // Children with negative z lie behind this node and the rest in front: z values -1, 0 and 2 draw
  // as -1, the node, 0, 2. The second loop goes on from the same index, and the size is read
  // afresh on each step because a visit or draw may change the list.
  for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) visitChild(i, renderer, modelView, flags);
  draw(renderer, modelView, flags);
  for (; i < _children.size(); ++i) visitChild(i, renderer, modelView, flags);
}

void Node::visitChild(size_t index, Renderer* renderer, const Mat4& modelView, uint32_t flags) {
  // Child 0 hints child 4; the last four children have nothing that far ahead to ask for.
  if (index + kPrefetchAhead < _children.size()) _children[index + kPrefetchAhead]->prefetchForVisit();
  _children[index]->visit(renderer, modelView, flags);
}

// A hint to the memory, which never faults (past the end of a small node
// included) and changes nothing.
void Node::prefetchForVisit() const {
  __builtin_prefetch(this);
  // Addresses counted as integers: the lines may lie past a small node's end.
  const auto hot = reinterpret_cast<std::uintptr_t>(&_position);
  for (int line = 0; line < kVisitedLines; ++line)
    __builtin_prefetch(reinterpret_cast<const void*>(hot + line * kCacheLine));
}

void Node::visit() {
  Renderer* r = Director::getInstance()->getRenderer();
  // A root draw: the node's own parent transform does not apply.
  visit(r, Mat4::IDENTITY, kFlagTransformDirty);
}

// --- Actions ---------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    logWarning("engine: runAction with a null action ignored");
    return nullptr;
  }
  // The action is added as paused while the node is not running, and onEnter resumes it.
  getActionManager()->addAction(action, this, !_running);
  return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { getActionManager()->removeAction(a); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// --- Schedules -------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
  // The lambda holds a plain pointer, so scheduling does not keep the node alive; the destructor
  // unschedules it instead. `keep` holds the node for the length of the call, as update may remove
  // it from its parent.
  getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) {
    RefPtr<Node> keep(this);
    update(dt);
  });
  _updateScheduled = true;
}

void Node::unscheduleUpdate() {
  getScheduler()->unscheduleUpdate(this);
  _updateScheduled = false;
}

void Node::schedule(const std::function<void(float)>& cb, const std::string& key) {
  schedule(cb, 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& cb, float interval, const std::string& key) {
  schedule(cb, interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  // Wrapped as in scheduleUpdateWithPriority, so cb may drop the node while it runs. unschedule
  // and isScheduled find the callback by the same key and node.
  getScheduler()->schedule(
      [this, cb](float dt) {
        RefPtr<Node> keep(this);
        cb(dt);
      },
      this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& cb, float delay, const std::string& key) {
  // A repeat count of 0 stands for no runs after the first.
  schedule(cb, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() {
  getScheduler()->unscheduleAllForTarget(this);
  _updateScheduled = false;
}

// Stops this node's own work and not that of its children; during an exit they pause through their
// own onExit.
void Node::pause() {
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
  getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  getScheduler()->resumeTarget(this);
  getActionManager()->resumeTarget(this);
  getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- Scene and layer -------------------------------------------------------

// Scenes and layers cover the window, their origin at its lower-left corner.
static bool coverTheWindow(Node* node) {
  // In an 800 by 600 window the anchor offset is (400, 300). The ignore flag adds it back to the
  // position, so (0, 0) puts the lower-left corner at the parent's origin, while scale and
  // rotation work around the centre.
  node->setIgnoreAnchorPointForPosition(true);
  node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  node->setContentSize(Director::getInstance()->getWinSize());
  return true;
}

Scene* Scene::create() { return createObject<Scene>(); }
bool Scene::init() { return coverTheWindow(this); }

Layer* Layer::create() { return createObject<Layer>(); }
bool Layer::init() { return coverTheWindow(this); }

}  // namespace engine
