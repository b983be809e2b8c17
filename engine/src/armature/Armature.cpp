/*
 * Builds a skeleton of bones from shared armature data and draws it in one flat depth order. Bones
 * hang from their parent bone or from the armature, so ordinary node transforms carry the pose,
 * while Armature::visit() gathers the bones and draws them in armature space. initWithName() makes
 * the bones before it links them, because a parent may come later in the data. A bone's _index is
 * its place in _bones, and _boneDic finds it by name. On update the animation sets the pose first,
 * then the content size is fitted to it.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

// --- Bone -----------------------------------------------------------------

Bone* Bone::create(const std::string& name) {
  BoneData data;
  data.name = name;
  return create(data);
}

Bone* Bone::create(const BoneData& data) {
  auto* bone = new (std::nothrow) Bone();
  if (bone && bone->initWithData(data)) {
    bone->autorelease();
    return bone;
  }
  // Deleting null does nothing, so this serves a failed allocation as well as a failed init.
  delete bone;
  return nullptr;
}

Bone::~Bone() = default;

bool Bone::initWithData(const BoneData& data) {
  if (!Node::init()) return false;
  _data = data;
  setName(data.name);
  for (const std::string& frameName : data.displays) {
    // An unknown frame keeps its place (the lookup logged it) and shows nothing.
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    // Keyframes choose displays by index, so the slot must exist: with the second of three frames
    // unknown, index 2 still means the third.
    _displays.push_back(Display{sprite, frameName});
    if (sprite) addChild(sprite);
  }
  // -1 stands for no display.
  _displayIndex = _displays.empty() ? -1 : 0;
  setPosition(data.x, data.y);
  setRotation(data.rotation);
  setScaleX(data.scaleX);
  setScaleY(data.scaleY);
  setLocalZOrder(data.z);
  return true;
}

Bone* Bone::getParentBone() const { return dynamic_cast<Bone*>(getParent()); }

void Bone::addChild(Node* child, int localZOrder, int tag) {
  // A child that already hangs here is left as it is, and the z order and tag passed in are
  // ignored.
  if (child && child->getParent() == this) return;
  Node::addChild(child, localZOrder, tag);
}

void Bone::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child && child->getParent() == this) return;
  Node::addChild(child, localZOrder, name);
}

bool Bone::isDisplayNode(const Node* node) const {
  for (const Display& d : _displays)
    if (d.node.get() == node) return true;
  return false;
}

// An index inside the list replaces that slot; any other index, such as -1, appends.
void Bone::addDisplay(Node* display, int index) {
  if (!display) {
    logWarning("bone %s: no display to add", getName().c_str());
    return;
  }
  // Holds the display for the whole call, so that changing slots and children can't free it.
  RefPtr<Node> keep(display);
  if (index < 0 || index >= static_cast<int>(_displays.size())) {
    _displays.push_back(Display{display, ""});
  } else {
    RefPtr<Node> old = _displays[static_cast<size_t>(index)].node;
    _displays[static_cast<size_t>(index)] = Display{display, ""};
    // One node may fill several slots, so the old one leaves the children only when no slot uses
    // it. The slot has to be overwritten before isDisplayNode() is asked, or the old node would
    // still be found there.
    if (old && old != display && old->getParent() == this && !isDisplayNode(old)) removeChild(old, true);
  }
  if (display->getParent() != this) addChild(display);
}

bool Bone::addDisplay(const std::string& frameName, int index) {
  Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
  if (!sprite) return false;
  addDisplay(sprite, index);
  // The call above has already changed the list, so the size counts an appended entry. On a bone
  // with two displays, index -1 appends a third and gives 3 - 1 = 2.
  int at = index < 0 || index >= static_cast<int>(_displays.size()) ? static_cast<int>(_displays.size()) - 1 : index;
  _displays[static_cast<size_t>(at)].frameName = frameName;
  return true;
}

// -1 is accepted and selects no display. With force set, keyframes leave the choice alone until
// the next movement starts.
void Bone::changeDisplayWithIndex(int index, bool force) {
  if (index < -1 || index >= static_cast<int>(_displays.size())) {
    logWarning("bone %s: no display %d", getName().c_str(), index);
    return;
  }
  _displayIndex = index;
  _displayForced = force;
}

std::string Bone::getDisplayName(int index) const {
  if (index < 0 || index >= static_cast<int>(_displays.size())) return "";
  return _displays[static_cast<size_t>(index)].frameName;
}

Node* Bone::getDisplay(int index) const {
  if (index < 0 || index >= static_cast<int>(_displays.size())) return nullptr;
  return _displays[static_cast<size_t>(index)].node.get();
}

// Parents multiply from the left on the way up, and the armature's own transform is left out. For
// a bone without an armature the walk runs to the topmost node.
Mat4 Bone::getNodeToArmatureTransform() const {
  Mat4 t = getNodeToParentTransform();
  for (const Node* p = getParent(); p && p != _armature; p = p->getParent()) t = p->getNodeToParentTransform() * t;
  return t;
}

BoneData Bone::getWorldInfo() const {
  AffineTransform a = getNodeToArmatureTransform().toAffine();
  // Starts from the setup data so that the fields not set below keep their values.
  BoneData w = _data;
  w.x = a.tx;
  w.y = a.ty;
  // Clockwise degrees: the x axis turned by -rotation.
  w.rotation = -radiansToDegrees(std::atan2(a.b, a.a));
  w.scaleX = std::hypot(a.a, a.b);
  // A negative determinant means the bone is mirrored. hypot() loses the sign, so the mirror is
  // put on the y scale: a bone with scaleX -1 comes out as half a turn with scaleX 1 and scaleY
  // -1.
  w.scaleY = std::hypot(a.c, a.d) * (a.a * a.d - a.b * a.c < 0 ? -1.0f : 1.0f);
  w.z = getLocalZOrder();
  return w;
}

// The bone and the nodes between it and the armature must all be visible bones. The armature's own
// visibility is not asked here.
bool Bone::isVisibleInArmature() const {
  const Node* n = this;
  for (; n && n != _armature; n = n->getParent()) {
    const Bone* b = dynamic_cast<const Bone*>(n);
    if (!b || !b->isVisible()) return false;  // hidden, or hanging outside its armature
  }
  return n && n == _armature;
}

void Bone::drawInArmature(Renderer* renderer, const Mat4& transform, uint32_t flags, uint8_t opacity,
                          const Color3B& color) {
  if (Node* display = getDisplayRenderNode()) {
    // The armature's opacity is scaled by this bone's own: 128 and 128 give 128 * 128 / 255 = 64.
    // Parent bones take no part in the value.
    display->updateDisplayedOpacity(static_cast<uint8_t>(opacity * _realOpacity / 255));
    display->updateDisplayedColor(Color3B(static_cast<uint8_t>(color.r * _realColor.r / 255),
                                          static_cast<uint8_t>(color.g * _realColor.g / 255),
                                          static_cast<uint8_t>(color.b * _realColor.b / 255)));
    display->visit(renderer, transform, flags);
  }
  sortAllChildren();
  for (Node* child : _children) {
    // Child bones are drawn by Armature::visit() in its own order, and the current display was
    // drawn above, so just the other attached nodes remain.
    if (dynamic_cast<Bone*>(child) || isDisplayNode(child)) continue;
    child->visit(renderer, transform, flags);
  }
}

// --- Armature -------------------------------------------------------------

Armature* Armature::create(const std::string& name) {
  auto* armature = new (std::nothrow) Armature();
  if (armature && armature->initWithName(name)) {
    armature->autorelease();
    return armature;
  }
  delete armature;
  return nullptr;
}

// The animation and the bones may be held elsewhere and outlive the armature, so their pointers
// back to it are cleared. ArmatureAnimation tests for null before it uses the armature.
Armature::~Armature() {
  if (_animation) _animation->_armature = nullptr;
  for (auto& [name, bone] : _boneDic) bone->_armature = nullptr;
}

// For each bone (by index): does its parent chain end at the root, or run into
// a loop? Each bone is walked once: a walk stops at the first bone already
// settled, and everything on the walk shares its answer. A bone on a loop, or
// with a loop above it, cannot hang from its parent.
std::vector<bool> Armature::chainsEndingAtTheRoot(const std::vector<Bone*>& bones) const {
  enum class State { Unknown, OnThisWalk, EndsAtRoot, Loops };
  std::vector<State> state(bones.size(), State::Unknown);
  std::vector<unsigned> walk;
  for (Bone* start : bones) {
    walk.clear();
    State answer = State::EndsAtRoot;
    for (Bone* b = start;;) {
      // Needs each bone's _index to be its place in the list passed in.
      State& st = state[b->_index];
      if (st == State::EndsAtRoot || st == State::Loops) {
        answer = st;
        break;
      }
      // Meeting a bone marked on this same walk means the chain has come back on itself.
      if (st == State::OnThisWalk) {
        answer = State::Loops;
        break;
      }
      st = State::OnThisWalk;
      walk.push_back(b->_index);
      const std::string& parentName = b->_data.parent;
      auto it = parentName.empty() ? _boneDic.end() : _boneDic.find(parentName);
      // No parent, or one that is not there: the chain ends here.
      if (it == _boneDic.end()) break;
      b = it->second;
    }
    // With A under B, B under A and C under A, the walk from A marks A and B, meets A again and
    // settles both as looping. The walk from C then stops at A and takes the same answer.
    for (unsigned i : walk) state[i] = answer;
  }
  std::vector<bool> ends(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) ends[i] = state[i] == State::EndsAtRoot;
  return ends;
}

bool Armature::initWithName(const std::string& name) {
  if (!Node::init()) return false;
  ArmatureDataManager* manager = ArmatureDataManager::getInstance();
  _data = manager->shareArmatureData(name);
  if (!_data) {
    logWarning("armature not found: %s", name.c_str());
    return false;
  }
  setName(name);
  _animation = RefPtr<ArmatureAnimation>(new ArmatureAnimation(this, manager->shareAnimationData(name)));
  _animation->release();  // the RefPtr holds the only reference

  std::vector<Bone*> made;
  for (const BoneData& data : _data->bones) {
    // The first bone of a name wins.
    if (_boneDic.count(data.name)) {
      logWarning("armature %s: a second bone %s left out", name.c_str(), data.name.c_str());
      continue;
    }
    Bone* bone = Bone::create(data);
    if (!bone) continue;
    bone->_armature = this;
    // Counts the bones made, not the data entries, so skipped ones leave no gaps in the indexes.
    bone->_index = static_cast<unsigned>(made.size());
    _boneDic[data.name] = bone;
    made.push_back(bone);
  }
  // Must wait until the bones are all in _boneDic, and must come before linking, since a loop
  // can't be built as a node tree.
  std::vector<bool> endsAtRoot = chainsEndingAtTheRoot(made);
  for (Bone* bone : made) {
    const std::string& parentName = bone->_data.parent;
    Bone* parent = nullptr;
    if (!parentName.empty()) {
      auto it = _boneDic.find(parentName);
      // It is the parent's chain that is tested: if that reaches the root, so does this bone's.
      // Two bones that name each other both end up at the root.
      if (it == _boneDic.end() || !endsAtRoot[it->second->_index]) {
        logWarning("armature %s: bone %s has no usable parent %s, put at the root", name.c_str(),
                   bone->getName().c_str(), parentName.c_str());
      } else {
        parent = it->second;
      }
    }
    if (parent) parent->addChild(bone, bone->_data.z);
    else addChild(bone, bone->_data.z);
    // Added in the order of creation, which keeps _index equal to the place in _bones.
    _bones.emplace_back(bone);
  }
  updateContentSize();
  return true;
}

Bone* Armature::getBone(const std::string& name) const {
  auto it = _boneDic.find(name);
  return it == _boneDic.end() ? nullptr : it->second;
}

std::vector<Bone*> Armature::getBones() const {
  std::vector<Bone*> bones;
  for (const auto& b : _bones) bones.push_back(b.get());
  return bones;
}

void Armature::addBone(Bone* bone, const std::string& parentName) {
  if (!bone) {
    logWarning("armature %s: no bone to add", getArmatureName().c_str());
    return;
  }
  // A bone that belongs to any armature, this one or another, is refused.
  if (_boneDic.count(bone->getName()) || bone->_armature) {
    logWarning("armature %s: bone %s is there already", getArmatureName().c_str(), bone->getName().c_str());
    return;
  }
  // An empty or unknown parent name gives null, and the bone then hangs from the armature itself.
  Bone* parent = getBone(parentName);
  bone->_armature = this;
  bone->_index = static_cast<unsigned>(_bones.size());
  // Its pose when it joins is its setup pose: movements without it bring it back there.
  bone->_data.parent = parent ? parentName : "";
  bone->_data.x = bone->getPositionX();
  bone->_data.y = bone->getPositionY();
  bone->_data.rotation = bone->getRotation();
  bone->_data.scaleX = bone->getScaleX();
  bone->_data.scaleY = bone->getScaleY();
  bone->_data.z = bone->getLocalZOrder();
  _boneDic[bone->getName()] = bone;
  _bones.emplace_back(bone);
  if (parent) parent->addChild(bone, bone->getLocalZOrder());
  else addChild(bone, bone->getLocalZOrder());
  // Ties the bone to the movement now playing, so the next pose includes it.
  if (_animation) _animation->bindBone(bone);
}

Rect Armature::getBoundingBoxInArmature() const {
  bool any = false;
  Rect box;
  for (const auto& bone : _bones) {
    if (!bone->isVisibleInArmature()) continue;
    Node* display = bone->getDisplayRenderNode();
    if (!display || !display->isVisible()) continue;
    Rect r = bone->getNodeToArmatureTransform().toAffine().apply(display->getBoundingBox());
    // The first box is taken as it is. A union with the empty starting rect could pull in the
    // origin and stretch a box from 50 to 80 into one from 0 to 80.
    box = any ? box.unionWithRect(r) : r;
    any = true;
  }
  return any ? box : Rect::ZERO;
}

Rect Armature::getBoundingBox() const {
  return getNodeToParentAffineTransform().apply(getBoundingBoxInArmature());
}

void Armature::updateContentSize() {
  Size size = getBoundingBoxInArmature().size;
  if (size != _contentSize) setContentSize(size);
}

void Armature::onEnter() {
  Node::onEnter();
  // Updates are scheduled only between onEnter() and onExit(), so a movement stands still while
  // the armature is out of the scene.
  scheduleUpdate();
}

void Armature::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void Armature::update(float dt) {
  // Callbacks run during the animation's update and may drop the last other reference; this one
  // keeps the object alive for updateContentSize().
  RefPtr<Armature> keep(this);
  if (_animation) _animation->update(dt);
  updateContentSize();
}

// Draws attached nodes with negative z first, then the bones, then the remaining nodes.
void Armature::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  uint32_t flags = 0;
  _modelViewTransform = transformForVisit(parentTransform, parentFlags, flags);
  sortAllChildren();
  std::vector<Node*> others;
  for (Node* child : _children)
    if (!dynamic_cast<Bone*>(child)) others.push_back(child);
  size_t i = 0;
  // The list is in z order because it was taken from the sorted children, so the loop can stop at
  // the first node that isn't negative.
  for (; i < others.size() && others[i]->getLocalZOrder() < 0; ++i)
    others[i]->visit(renderer, _modelViewTransform, flags);

  std::vector<Bone*> order = getBones();
  // Depth is compared across the whole skeleton, not within one parent: a child bone with z -1 is
  // drawn before its parent with z 0. Equal z falls back to the order of the bones.
  std::stable_sort(order.begin(), order.end(), [](const Bone* a, const Bone* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->_index < b->_index;
  });
  for (Bone* bone : order) {
    // The flat list doesn't pass hiding down from parent to child, so each bone checks its own
    // chain.
    if (!bone->isVisibleInArmature()) continue;
    bone->drawInArmature(renderer, _modelViewTransform * bone->getNodeToArmatureTransform(), flags,
                         _displayedOpacity, _displayedColor);
  }

  // Goes on from where the negative nodes stopped.
  for (; i < others.size(); ++i) others[i]->visit(renderer, _modelViewTransform, flags);
}

}  // namespace engine
