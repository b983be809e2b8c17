#pragma once
// Frame animations: a list of sprite frames, each shown for a number of delay
// units, the time of one unit, and how many passes make the whole animation.
// `Animate` plays one on a sprite as an action; `AnimationCache` keeps
// animations by name.
//
//     Animation* a = Animation::createWithSpriteFrames(frames, 0.2f, 3);
//     a->setRestoreOriginalFrame(true);
//     sprite->runAction(Animate::create(a));

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/Action.h"

namespace engine {

class Sprite;
class SpriteFrame;
class Texture2D;

class AnimationFrame : public Ref {
 public:
  // Null for a null frame (logged). Autoreleased.
  static AnimationFrame* create(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo = ValueMap());
  ~AnimationFrame() override;

  SpriteFrame* getSpriteFrame() const { return _frame; }
  void setSpriteFrame(SpriteFrame* frame);
  // Negative values count as 0.
  float getDelayUnits() const { return _delayUnits; }
  void setDelayUnits(float units) { _delayUnits = units < 0 ? 0 : units; }
  // Told to Animate's frame callback when the frame is shown; empty = not told.
  const ValueMap& getUserInfo() const { return _userInfo; }
  void setUserInfo(const ValueMap& info) { _userInfo = info; }

  AnimationFrame* clone() const;

 private:
  AnimationFrame() = default;
  SpriteFrame* _frame = nullptr;
  float _delayUnits = 1;
  ValueMap _userInfo;
};

class Animation : public Ref {
 public:
  // Empty, 0 s per unit, one pass. Autoreleased.
  static Animation* create();
  static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);
  // One unit per frame; null entries are left out.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                           unsigned loops = 1);

  // One unit each.
  void addSpriteFrame(SpriteFrame* frame);
  // A frame of the whole picture, through the texture cache. A missing file
  // writes the missing-file line and adds nothing; false then.
  bool addSpriteFrameWithFile(const std::string& filename);
  void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
  void addFrame(AnimationFrame* frame);

  // Seconds per delay unit (negative counts as 0).
  void setDelayPerUnit(float seconds) { _delayPerUnit = seconds < 0 ? 0 : seconds; }
  float getDelayPerUnit() const { return _delayPerUnit; }
  // Passes over the frames; 0 counts as 1.
  void setLoops(unsigned loops) { _loops = loops == 0 ? 1 : loops; }
  unsigned getLoops() const { return _loops; }
  // Whether Animate puts the sprite's own frame back when it stops.
  void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
  bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

  size_t getFrameCount() const { return _frames.size(); }
  AnimationFrame* getFrame(size_t index) const { return index < _frames.size() ? _frames[index].get() : nullptr; }
  void setFrames(const std::vector<AnimationFrame*>& frames);
  float getTotalDelayUnits() const;
  // Seconds of one pass: total delay units x delay per unit. Animate runs
  // getDuration() x getLoops().
  float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }

  // Frames copied, same settings. Autoreleased.
  Animation* clone() const;

 private:
  Animation() = default;
  std::vector<RefPtr<AnimationFrame>> _frames;
  float _delayPerUnit = 0;
  unsigned _loops = 1;
  bool _restoreOriginalFrame = false;
};

// Shows the animation's frames on the target sprite: a frame holds for its
// delay, the passes follow one another within the action's duration, and
// at stop the sprite's original frame is put back when the animation asks
// for it (so an Animate inside a Repeat restores after every round). A
// target that is not a sprite is left alone (logged).
class Animate : public ActionInterval {
 public:
  // Null for a null animation (logged).
  static Animate* create(Animation* animation);
  ~Animate() override;
  bool init(Animation* animation);

  Animation* getAnimation() const { return _animation; }
  // Index of the frame shown last, -1 before the first.
  int getCurrentFrameIndex() const { return _currentIndex; }
  // Called when a frame with user info is shown.
  using FrameCallback = std::function<void(Sprite* target, size_t frameIndex, const ValueMap& userInfo)>;
  void setFrameDisplayedCallback(const FrameCallback& cb) { _frameCallback = cb; }

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animate* clone() const override;
  // The frames backwards, each with its own delay; same passes and restore flag.
  Animate* reverse() const override;

 private:
  Animate() = default;
  Animation* _animation = nullptr;
  std::vector<float> _splitTimes;  // start of each frame as a fraction of one pass
  Sprite* _sprite = nullptr;
  SpriteFrame* _originalFrame = nullptr;
  int _currentIndex = -1;
  unsigned _currentPass = 0;
  FrameCallback _frameCallback;
};

class AnimationCache {
 public:
  static AnimationCache* getInstance();
  // Replaces an animation of the same name.
  void addAnimation(Animation* animation, const std::string& name);
  // Null and the line "animation not found: <name>" when there is none.
  Animation* getAnimation(const std::string& name) const;
  void removeAnimation(const std::string& name);
  void removeAllAnimations() { _animations.clear(); }
  size_t getAnimationCount() const { return _animations.size(); }

 private:
  AnimationCache() = default;
  std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace engine
