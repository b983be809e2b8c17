/*
 * Builds each gesture as a list of actions and hands it to loop, which repeats it on the sprite
 * that shows it. Single-sprite gestures go through _startGuide, which drops the previous hint and
 * keeps the new one in guideSprite; a missing picture ends the gesture there with nothing shown.
 * The two scroll arrows bypass guideSprite and are found again by name. A round starts from
 * whatever the last one left, so each list must bring position, scale and rotation back to their
 * starting values.
 */
#include "ui/GuideLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
const char* const kFinger = "content/common/tip/finger.png";
const char* const kShake = "content/common/tip/shake.png";
const char* const kMixArrow = "content/common/tip/arrow2.png";
const char* const kScrollArrow = "content/common/tip/arrow.png";
const char* const kArrowLeft = "content/common/tip/arrows_1.png";
const char* const kArrowRight = "content/common/tip/arrows0.png";
const char* const kArrowUp = "content/common/tip/btn_1.png";
const char* const kArrowSide = "content/common/tip/btn_2.png";
// No member keeps the scroll arrows: these names are the only handle by which _removeScrollArrows
// finds them.
const char* const kLeftArrowName = "leftArraw";
const char* const kRightArrowName = "rightArraw";

// The fingertip lies near the picture's top left corner.
const Vec2 kFingertip(0.1f, 0.96f);
// How long a hint stays away between two rounds.
constexpr float kPause = 3.0f;

FiniteTimeAction* sineOut(ActionInterval* inner) { return EaseSineOut::create(inner); }

// Runs the cycle forever; every round starts with the wait.
void loop(Node* node, float delay, std::vector<FiniteTimeAction*> cycle) {
  // The wait is part of the repeated sequence, so it returns each round; a negative delay counts
  // as 0. With delay 2, showGuideTap waits 2 s, pulses for 4 s and is away for 3 s, a round of 9
  // s.
  cycle.insert(cycle.begin(), DelayTime::create(std::max(0.0f, delay)));
  node->runAction(RepeatForever::create(Sequence::create(cycle)));
}
}  // namespace

GuideLayer* GuideLayer::create() { return createObject<GuideLayer>(); }

Sprite* GuideLayer::_startGuide(const std::string& image, const Vec2& position) {
  if (guideSprite) {
    // Removal also ends the endless action on the old sprite. The pointer is cleared at once
    // because the new picture may fail to load.
    guideSprite->removeFromParent();
    guideSprite = nullptr;
  }
  Sprite* sprite = Sprite::create(image);
  if (!sprite) return nullptr;
  guideSprite = sprite;
  addChild(sprite, 0);
  sprite->setPosition(position);
  sprite->setVisible(true);
  // Puts the fingertip, not the picture's centre, on the position. The test compares path text, so
  // showGuide called with one of these two paths gets this anchor too.
  if (image == kFinger || image == kMixArrow) sprite->setAnchorPoint(kFingertip);
  return sprite;
}

void GuideLayer::showGuideMove(const Vec2& from, const Vec2& to, float delay) {
  Sprite* finger = _startGuide(kFinger, from);
  if (!finger) return;
  // The longer axis alone sets the time: from (100, 100) to (500, 300) gives 400 x 0.001 + 0.5 =
  // 0.9 s.
  const float time = std::max(std::fabs(from.x - to.x), std::fabs(from.y - to.y)) * 0.001f + 0.5f;
  // Place runs while the finger is hidden, so the jump back to the start is not seen.
  loop(finger, delay,
       {MoveTo::create(time, to), DelayTime::create(0.5f), Hide::create(), Place::create(from),
        DelayTime::create(kPause), Show::create()});
}

void GuideLayer::showGuideTapHorizonal(const Vec2& position, float delay) {
  Sprite* finger = _startGuide(kFinger, position);
  if (!finger) return;
  // The strokes of +50 and -50 cancel out; a remainder would make the finger drift further with
  // each round.
  loop(finger, delay,
       {sineOut(MoveBy::create(1, Vec2(50, 0))), MoveBy::create(1, Vec2(-50, 0)),
        sineOut(MoveBy::create(1, Vec2(50, 0))), MoveBy::create(1, Vec2(-50, 0)), Hide::create(),
        DelayTime::create(kPause), Show::create()});
}

void GuideLayer::showGuide(const std::string& imagePath, const Vec2& position, float delay) {
  Sprite* sprite = _startGuide(imagePath, position);
  if (!sprite) return;
  loop(sprite, delay,
       {sineOut(FadeTo::create(1, 200)), FadeTo::create(1, 255), sineOut(FadeTo::create(1, 200)),
        FadeTo::create(1, 255), Hide::create(), DelayTime::create(kPause), Show::create()});
}

void GuideLayer::showGuideTap(const Vec2& position, float delay) {
  Sprite* finger = _startGuide(kFinger, position);
  if (!finger) return;
  loop(finger, delay,
       {sineOut(ScaleTo::create(1, 1.1f)), ScaleTo::create(1, 1), sineOut(ScaleTo::create(1, 1.1f)),
        ScaleTo::create(1, 1), Hide::create(), DelayTime::create(kPause), Show::create()});
}

void GuideLayer::showGuideTapDirection(const Vec2& position, bool keepFacing, float delay) {
  showGuideTap(position, delay);
  // The flip comes after showGuideTap because that call makes a new sprite, unflipped; the sprite
  // is null when the picture failed to load.
  if (guideSprite && !keepFacing) guideSprite->setFlippedX(true);
}

void GuideLayer::showGuideTapVertical(const Vec2& position, float delay) {
  Sprite* finger = _startGuide(kFinger, position);
  if (!finger) return;
  loop(finger, delay,
       {sineOut(MoveBy::create(1, Vec2(0, 50))), MoveBy::create(1, Vec2(0, -50)),
        sineOut(MoveBy::create(1, Vec2(0, 50))), MoveBy::create(1, Vec2(0, -50)), Hide::create(),
        DelayTime::create(kPause), Show::create()});
}

void GuideLayer::showGuideShake(const Vec2& position, float delay) {
  Sprite* hand = _startGuide(kShake, position);
  if (!hand) return;
  // The moves add up to zero (50 - 100 + 50) and the last turn ends at 0 degrees, so the next
  // round starts where this one did.
  loop(hand, delay,
       {Spawn::create(sineOut(MoveBy::create(1, Vec2(50, 0))), RotateTo::create(1, 10)),
        Spawn::create(MoveBy::create(1, Vec2(-100, 0)), RotateTo::create(1, -10)),
        Spawn::create(MoveBy::create(1, Vec2(50, 0)), RotateTo::create(1, 0)), Hide::create(),
        DelayTime::create(kPause), Show::create()});
}

void GuideLayer::_rotateGuide(const Vec2& position, float degrees, float delay) {
  Sprite* finger = _startGuide(kFinger, position);
  if (!finger) return;
  // Nothing hides the finger here: it rests upright and in view through the pause.
  loop(finger, delay,
       {RotateTo::create(1, degrees), DelayTime::create(1), RotateTo::create(1, 0), DelayTime::create(kPause),
        Show::create()});
}

void GuideLayer::showGuideRotateRight(const Vec2& position, float delay) { _rotateGuide(position, 30, delay); }

void GuideLayer::showGuideRotateLeft(const Vec2& position, float delay) { _rotateGuide(position, -30, delay); }

void GuideLayer::showGuideMix(const Vec2& position, float delay) {
  Sprite* arrow = _startGuide(kMixArrow, position);
  if (!arrow) return;
  // The closing FadeOut leaves the arrow transparent for the next round's FadeIn. The round takes
  // 4 s of fading and pulsing, 2 s of rest, 0.1 s of fading out and 5 s away: 11.1 s plus the
  // delay.
  loop(arrow, delay,
       {FadeIn::create(0.5f), ScaleTo::create(0.5f, 0.9f), DelayTime::create(0.5f), ScaleTo::create(0.5f, 1),
        DelayTime::create(0.5f), ScaleTo::create(0.5f, 0.9f), DelayTime::create(0.5f), ScaleTo::create(0.5f, 1),
        DelayTime::create(2), FadeOut::create(0.1f), DelayTime::create(5)});
}

void GuideLayer::showGuideArrow(const Vec2& position, int direction, float delay) {
  const char* image = kArrowSide;
  // The anchor decides which side of the picture touches the point. This default puts the right
  // edge there; -1 and 1 centre the picture, -2 hangs it below the point by its top edge and 2
  // stands it above on its bottom edge.
  Vec2 anchor(1, 0.5f);
  if (direction == -1 || direction == 1) {
    image = direction < 0 ? kArrowLeft : kArrowRight;
    anchor = Vec2::ANCHOR_MIDDLE;
  } else if (direction == -2 || direction == 2) {
    image = kArrowUp;
    anchor = direction < 0 ? Vec2(0.5f, 1) : Vec2(0.5f, 0);
  }
  Sprite* arrow = _startGuide(image, position);
  if (!arrow) return;
  arrow->setAnchorPoint(anchor);
  if (direction == 2) arrow->setFlippedY(true);
  arrow->setScale(0);
  // Scale 0 takes the place of Hide and Show: the callback shrinks the arrow at once, and the next
  // round grows it again from nothing.
  loop(arrow, delay,
       {ScaleTo::create(0.5f, 1), DelayTime::create(3.5f), CallFunc::create([arrow] { arrow->setScale(0); }),
        DelayTime::create(kPause)});
}

void GuideLayer::_removeScrollArrows() {
  removeChildByName(kLeftArrowName);
  removeChildByName(kRightArrowName);
}

void GuideLayer::showGuideScrollHorizonal(const Vec2& position, float delay) {
  // The old pair goes first, so repeated calls never stack arrows.
  _removeScrollArrows();
  Sprite* left = Sprite::create(kScrollArrow);
  Sprite* right = Sprite::create(kScrollArrow);
  // Both pictures are checked before either is added, so a lone arrow cannot appear.
  if (!left || !right) return;
  const Vec2 pointRight(1, 0.5f);
  left->setAnchorPoint(pointRight);
  left->setPosition(position.x - 30, position.y);
  addChild(left, 0, kLeftArrowName);
  right->setAnchorPoint(pointRight);
  right->setPosition(position.x + 30, position.y);
  // Mirroring about the right-edge anchor makes this arrow extend to the right. With position.x at
  // 400 the inner edges start at 370 and 430 and swing out to 320 and 480.
  right->setScaleX(-1);
  addChild(right, 0, kRightArrowName);
  loop(left, delay,
       {Spawn::create(sineOut(MoveBy::create(1, Vec2(-50, 0))), ScaleTo::create(1, 1.1f)),
        Spawn::create(MoveBy::create(1, Vec2(50, 0)), ScaleTo::create(1, 1)),
        Spawn::create(MoveBy::create(1, Vec2(-50, 0)), ScaleTo::create(1, 1.1f)),
        Spawn::create(MoveBy::create(1, Vec2(50, 0)), ScaleTo::create(1, 1)), Hide::create(),
        DelayTime::create(kPause), Show::create()});
  // The x scale stays negative throughout; a plain ScaleTo(1, 1.1f) would turn the arrow round to
  // face left.
  loop(right, delay,
       {Spawn::create(sineOut(MoveBy::create(1, Vec2(50, 0))), ScaleTo::create(1, -1.1f, 1.1f)),
        Spawn::create(MoveBy::create(1, Vec2(-50, 0)), ScaleTo::create(1, -1, 1)),
        Spawn::create(MoveBy::create(1, Vec2(50, 0)), ScaleTo::create(1, -1.1f, 1.1f)),
        Spawn::create(MoveBy::create(1, Vec2(-50, 0)), ScaleTo::create(1, -1, 1)), Hide::create(),
        DelayTime::create(kPause), Show::create()});
}

void GuideLayer::removeGuide() {
  _removeScrollArrows();
  if (guideSprite) guideSprite->removeFromParent();
  guideSprite = nullptr;
}
