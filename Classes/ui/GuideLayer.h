#pragma once
// The looping hint that tells a small child what to do next: a finger that
// slides from an item to its target, a finger that rubs sideways, a pulsing
// picture and a few more gestures.
//
// One hint at a time: each gesture replaces the one shown (the two arrows of
// showGuideScrollHorizonal excepted, which only that gesture and removeGuide
// clear). Every cycle of a gesture starts with the wait of `delay` seconds,
// so the delay comes back between repetitions. Positions are points in the
// layer's coordinates. The scene removes the hint as soon as the player
// touches the right item.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class GuideLayer : public engine::Layer {
 public:
  static GuideLayer* create();

  // Finger from `from` to `to` at constant speed in
  // max(|dx|, |dy|) x 0.001 + 0.5 s; 0.5 s later it vanishes, is back at
  // `from` and reappears 3 s after that.
  void showGuideMove(const engine::Vec2& from, const engine::Vec2& to, float delay);
  // Finger rubbing sideways twice by 50 points, then 3 s away.
  void showGuideTapHorizonal(const engine::Vec2& position, float delay);
  // A picture, centred on the position, that pulses in opacity twice.
  void showGuide(const std::string& imagePath, const engine::Vec2& position, float delay);

  // Further gestures of the same kind.
  void showGuideTap(const engine::Vec2& position, float delay);
  // showGuideTap, the finger mirrored when keepFacing is false.
  void showGuideTapDirection(const engine::Vec2& position, bool keepFacing, float delay);
  void showGuideTapVertical(const engine::Vec2& position, float delay);
  void showGuideShake(const engine::Vec2& position, float delay);
  void showGuideRotateRight(const engine::Vec2& position, float delay);
  void showGuideRotateLeft(const engine::Vec2& position, float delay);
  void showGuideMix(const engine::Vec2& position, float delay);
  // Two arrows pointing apart, named "leftArraw" and "rightArraw"; they stay
  // beside any other hint.
  void showGuideScrollHorizonal(const engine::Vec2& position, float delay);
  // direction -1 / +1: arrow left / right; -2: arrow up from the point; +2:
  // the same arrow flipped, down to the point; anything else: arrow ending at
  // the point from the left.
  void showGuideArrow(const engine::Vec2& position, int direction, float delay);

  // Removes whatever hint is shown; nothing when none is.
  void removeGuide();

  // The hint shown (not the scroll arrows); null when none is.
  engine::Sprite* getGuideSprite() const { return guideSprite; }

 private:
  // Replaces the hint by a new sprite of the image at the position; null
  // (the old hint gone) when the picture is missing.
  engine::Sprite* _startGuide(const std::string& image, const engine::Vec2& position);
  void _rotateGuide(const engine::Vec2& position, float degrees, float delay);
  void _removeScrollArrows();

  engine::Sprite* guideSprite = nullptr;  // a child
};
