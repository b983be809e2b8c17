/*
 * Shows a list of sprite frames on a sprite over time. Animation holds the frames with their
 * relative delays, and Animate turns those delays into start points between 0 and 1 once, in
 * `init`. Each update then finds the frame for the current progress and touches the sprite only
 * when that frame changes. Because the start points are not computed again, the frame list has to
 * stay as it was while an Animate uses it. AnimationCache keeps animations by name for later
 * lookup.
 */
#include "engine/actions/Animation.h"

#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// --- AnimationFrame -------------------------------------------------------

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo) {
  if (!frame) {
    logWarning("animation frame: no sprite frame");
    return nullptr;
  }
  auto* f = new (std::nothrow) AnimationFrame();
  if (!f) return nullptr;
  f->setSpriteFrame(frame);
  f->setDelayUnits(delayUnits);
  f->_userInfo = userInfo;
  f->autorelease();
  return f;
}

AnimationFrame::~AnimationFrame() {
  if (_frame) _frame->release();
}

// A null leaves the present frame in place.
void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
  if (frame) setRetained(_frame, frame);
}

// The copy has its own delay and user info but shares the sprite frame.
AnimationFrame* AnimationFrame::clone() const { return create(_frame, _delayUnits, _userInfo); }

// --- Animation ------------------------------------------------------------

Animation* Animation::create() {
  auto* a = new (std::nothrow) Animation();
  if (a) a->autorelease();
  return a;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
  Animation* a = create();
  if (!a) return nullptr;
  a->setFrames(frames);
  a->setDelayPerUnit(delayPerUnit);
  a->setLoops(loops);
  return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
  Animation* a = create();
  if (!a) return nullptr;
  // Null entries are skipped here without a message; passed on, each would log a warning in
  // AnimationFrame::create.
  for (SpriteFrame* f : frames)
    if (f) a->addSpriteFrame(f);
  a->setDelayPerUnit(delayPerUnit);
  a->setLoops(loops);
  return a;
}

// Gives the frame a delay of one unit. A null comes back as null from `create`, and `addFrame`
// then drops it.
void Animation::addSpriteFrame(SpriteFrame* frame) { addFrame(AnimationFrame::create(frame, 1)); }

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (!texture) return false;  // the cache wrote the missing-file line
  // The frame covers the whole texture.
  const Size& size = texture->getContentSize();
  addSpriteFrameWithTexture(texture, Rect(0, 0, size.width, size.height));
  return true;
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
  addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Dropping nulls here lets the loops over `_frames` use each entry unchecked.
void Animation::addFrame(AnimationFrame* frame) {
  if (frame) _frames.emplace_back(frame);
}

void Animation::setFrames(const std::vector<AnimationFrame*>& frames) {
  _frames.clear();
  for (AnimationFrame* f : frames) addFrame(f);
}

float Animation::getTotalDelayUnits() const {
  float total = 0;
  for (const auto& f : _frames) total += f->getDelayUnits();
  return total;
}

// Frames are cloned one by one, so changing a delay in the copy does not touch the source.
Animation* Animation::clone() const {
  Animation* a = create();
  if (!a) return nullptr;
  for (const auto& f : _frames) a->addFrame(f->clone());
  a->_delayPerUnit = _delayPerUnit;
  a->_loops = _loops;
  a->_restoreOriginalFrame = _restoreOriginalFrame;
  return a;
}

// --- Animate --------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
  // Has to come before `init`, which uses the animation unchecked.
  if (!animation) {
    logWarning("Animate: no animation");
    return nullptr;
  }
  auto* a = new (std::nothrow) Animate();
  if (!a) return nullptr;
  a->init(animation);
  a->autorelease();
  return a;
}

Animate::~Animate() {
  if (_animation) _animation->release();
  if (_originalFrame) _originalFrame->release();
}

// The duration spans all loops, while the start points describe a single pass. Delays of 1, 1 and
// 2 units add up to 4 and give starts of 0, 0.25 and 0.5. If the total is 0, all starts are 0 and
// the last frame shows at once.
bool Animate::init(Animation* animation) {
  setRetained(_animation, animation);
  initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
  _splitTimes.clear();
  float total = animation->getTotalDelayUnits();
  float units = 0;
  for (size_t i = 0; i < animation->getFrameCount(); ++i) {
    _splitTimes.push_back(total > 0 ? units / total : 0.0f);
    units += animation->getFrame(i)->getDelayUnits();
  }
  return true;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _sprite = dynamic_cast<Sprite*>(target);
  if (!_sprite && target) logWarning("Animate: the target is not a sprite");
  // Lets go of a frame still held from an earlier run that was not stopped.
  if (_originalFrame) {
    _originalFrame->release();
    _originalFrame = nullptr;
  }
  // Retained, because the sprite is about to be given other frames and this one must last until
  // `stop`.
  if (_sprite && _animation->getRestoreOriginalFrame()) {
    _originalFrame = _sprite->getSpriteFrame();
    if (_originalFrame) _originalFrame->retain();
  }
  // No real index is -1, so the first update sets a frame even if it is frame 0.
  _currentIndex = -1;
  _currentPass = 0;
}

// The original frame goes back before its reference is released. Clearing `_sprite` makes later
// updates do nothing.
void Animate::stop() {
  if (_sprite && _originalFrame && _animation->getRestoreOriginalFrame()) _sprite->setSpriteFrame(_originalFrame);
  if (_originalFrame) {
    _originalFrame->release();
    _originalFrame = nullptr;
  }
  _sprite = nullptr;
  ActionInterval::stop();
}

// Splits progress into a pass and a position within it. With 2 loops, t = 0.75 gives 1.5: pass 1,
// position 0.5. With starts of 0, 0.25 and 0.5 that picks frame 2.
void Animate::update(float t) {
  if (!_sprite || _splitTimes.empty()) return;
  const unsigned passes = _animation->getLoops();
  float passTime = t * static_cast<float>(passes);
  float whole = std::floor(passTime);
  // Converting a negative float to unsigned is undefined, and an easing can send progress below 0.
  unsigned pass = whole > 0 ? static_cast<unsigned>(whole) : 0;
  float within = passTime - whole;
  if (pass >= passes) {  // the very end: the last frame of the last pass
    pass = passes - 1;
    within = 1;
  }
  // Forgetting the index makes a new pass set its frame again, so a one-frame animation still
  // reports each pass it enters.
  if (pass != _currentPass) {
    _currentPass = pass;
    _currentIndex = -1;
  }
  // The last frame that has started; a tiny slack keeps frame times summed
  // from 1/60 steps on the frame they were meant for.
  size_t index = 0;
  for (size_t i = 1; i < _splitTimes.size(); ++i)
    if (_splitTimes[i] <= within + 1e-5f) index = i;
  // Keeps the callback to one call per showing, however many updates fall within the frame.
  if (static_cast<int>(index) == _currentIndex) return;
  _currentIndex = static_cast<int>(index);
  AnimationFrame* frame = _animation->getFrame(index);
  _sprite->setSpriteFrame(frame->getSpriteFrame());
  // Frames without user info are not reported, nor are frames that one long step jumps over.
  if (_frameCallback && !frame->getUserInfo().empty()) _frameCallback(_sprite, index, frame->getUserInfo());
}

Animate* Animate::clone() const {
  Animate* a = create(_animation->clone());
  if (a) a->_frameCallback = _frameCallback;
  return a;
}

// Each frame keeps its own delay in the reversed list. The loop tests `i` before lowering it, so
// the unsigned counter visits 2, 1, 0 for three frames and stops without wrapping.
Animate* Animate::reverse() const {
  std::vector<AnimationFrame*> frames;
  for (size_t i = _animation->getFrameCount(); i-- > 0;) frames.push_back(_animation->getFrame(i)->clone());
  Animation* back = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
  if (!back) return nullptr;
  back->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
  Animate* a = create(back);
  if (a) a->_frameCallback = _frameCallback;
  return a;
}

// --- AnimationCache -------------------------------------------------------

AnimationCache* AnimationCache::getInstance() {
  // Created on first use and not deleted, so the cached animations last as long as the program
  // unless removed.
  static AnimationCache* instance = new AnimationCache();
  return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (!animation) {
    logWarning("animation cache: no animation to add as %s", name.c_str());
    return;
  }
  // An animation already stored under this name is replaced.
  _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
  auto it = _animations.find(name);
  if (it == _animations.end()) {
    logWarning("animation not found: %s", name.c_str());
    return nullptr;
  }
  // Hands out a plain pointer without an extra reference; a caller that keeps it beyond the cache
  // entry must retain it.
  return it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }

}  // namespace engine
