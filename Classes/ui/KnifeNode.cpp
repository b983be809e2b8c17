/*
 * Assembles the blender from four sprites at positions read from a layout, then animates it on two
 * levels. The blade spins inside its clip while the whole node turns and travels, so the motions
 * add up. cut chains these: it starts the work, sweeps the node and stops the blade in a callback
 * at the end.
 */
#include "ui/KnifeNode.h"


#include "Unit/CircleMove.h"
#include "app/SceneFileReader.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

const char* const kLayout = "layout/KnifeNode.plist";
const char* const kMaskImage = "content/make/twist/make2/knife_mask.png";
const char* const kBladeImage = "content/make/twist/make2/knife2.png";
const char* const kBodyImage = "content/make/twist/make2/knife1.png";

constexpr int kCopyZOrder = 0, kClipZOrder = 1, kHandleZOrder = 5;
constexpr float kHandleRotation = -90;
constexpr float kSpinSeconds = 1, kSpinDegrees = 360;
constexpr float kCutSeconds = 1, kCutDegrees = 360;
// Lets startWork find and replace a running spin.
constexpr int kSpinTag = 1;

// Where a piece of the blender sits; a piece the layout lacks sits at the
// knife's origin, centred.
struct Placement {
  Vec2 position;
  Vec2 anchor = Vec2::ANCHOR_MIDDLE;
  Node* node = nullptr;
};

Placement placement(Node* parent, const char* name) {
  Placement p;
  // A null parent is allowed: when the layout lacks "knife_mask", the "knife2" looked up beneath
  // it falls back to the origin as well.
  p.node = parent ? parent->getChildByName(name) : nullptr;
  if (!p.node) {
    log("KnifeNode: the layout has no %s, placed at the origin", name);
    return p;
  }
  p.position = p.node->getPosition();
  p.anchor = p.node->getAnchorPoint();
  return p;
}

}  // namespace

KnifeNode* KnifeNode::create() { return createObject<KnifeNode>(); }

KnifeNode::~KnifeNode() = default;

bool KnifeNode::init() {
  if (!Node::init()) return false;
  SceneFileReader layout;
  layout.loadScene(kLayout);
  const Placement maskPlace = placement(layout.getRootNode(), "knife_mask");
  const Placement bladePlace = placement(maskPlace.node, "knife2");
  const Placement bodyPlace = placement(layout.getRootNode(), "knife1");

  Sprite* mask = Sprite::create(kMaskImage);
  blade = Sprite::create(kBladeImage);
  bladeCopy = Sprite::create(kBladeImage);
  handle = Sprite::create(kBodyImage);
  // One missing picture fails init before any child is added.
  if (!mask || !blade || !bladeCopy || !handle) return false;

  // The batter hides the blade: the clip shows it only outside the mask.
  bladeClip = ClippingNode::create(mask);
  bladeClip->setPosition(maskPlace.position);
  bladeClip->setAlphaThreshold(1.0f);
  bladeClip->setInverted(true);
  addChild(bladeClip, kClipZOrder);

  // The layout places the blade from the mask's corner; the stencil is centred on the clip.
  const Size& maskSize = mask->getContentSize();
  const Vec2 maskAnchor(maskSize.width * mask->getAnchorPoint().x, maskSize.height * mask->getAnchorPoint().y);
  blade->setAnchorPoint(bladePlace.anchor);
  // Converts from corner-based to anchor-based coordinates. With a 200 x 100 mask anchored at its
  // middle, a layout position of (120, 60) becomes (20, 10).
  blade->setPosition(bladePlace.position - maskAnchor);
  bladeClip->addChild(blade);

  // The resting blade, whole, where the spinning one shows.
  bladeCopy->setAnchorPoint(bladePlace.anchor);
  // The copy is a child of the knife, not of the clip, so the clip's offset is added: clip (300,
  // 200) plus blade (20, 10) gives (320, 210).
  bladeCopy->setPosition(bladeClip->getPosition() + blade->getPosition());
  addChild(bladeCopy, kCopyZOrder);

  handle->setAnchorPoint(bodyPlace.anchor);
  handle->setPosition(bodyPlace.position);
  handle->setRotation(kHandleRotation);
  addChild(handle, kHandleZOrder);
  return true;
}

void KnifeNode::startWork() {
  // Without this, a second call would add another endless spin and double the speed.
  blade->stopActionByTag(kSpinTag);
  Action* spin = RepeatForever::create(RotateBy::create(kSpinSeconds, kSpinDegrees));
  spin->setTag(kSpinTag);
  blade->runAction(spin);
  // This single turn adds to the blade's own, so the blade makes two turns in the first second and
  // one per second afterwards.
  runAction(RotateBy::create(kSpinSeconds, kSpinDegrees));
}

void KnifeNode::stopWork() {
  bladeCopy->setVisible(true);
  // The blade halts at its current angle. The node's own turn is a separate action and is not
  // stopped here.
  blade->stopAllActions();
}

void KnifeNode::cut(const Vec2& center, float radius) {
  startWork();
  // The sweep and the node's turn both last 1 s, so they finish together before the blade stops.
  runAction(Sequence::create(CircleMove::create(kCutSeconds, center, radius, kCutDegrees),
                             CallFunc::create([this] { stopWork(); })));
}
