/*
 * Plays movements on an armature: it blends from the current pose into the chosen movement,
 * advances the frame by time and writes the result to the bones. start() resets the playback state
 * and records the pose to blend from; update() moves the clock, calls applyPose() and ends with
 * flushEvents(). Events are queued while the state changes and told afterwards, so callbacks see a
 * finished pose. _serial goes up with each start and shows whether a bone's cached track belongs
 * to the current movement.
 */
#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The defaults change nothing: position and rotation are added to the setup pose and scale
// multiplies it, so a bone without a track rests in its setup pose at full opacity.
struct Values {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
};

Values valuesOf(const KeyFrameData& k) { return {k.x, k.y, k.rotation, k.scaleX, k.scaleY, k.opacity}; }

float mix(float a, float b, float t) { return a + (b - a) * t; }

// The keyframe values at a frame; `key` is the keyframe whose stretch holds it.
Values evaluate(const MovementBoneData& bone, float frame, int& key) {
  // Needs at least one keyframe, in rising frame order.
  const auto& keys = bone.frames;
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].frame <= frame) ++i;
  key = static_cast<int>(i);
  const KeyFrameData& a = keys[i];
  // The values hold still before the first keyframe, from the last one on, and after a keyframe
  // that doesn't tween.
  if (frame <= a.frame || i + 1 >= keys.size() || !a.tween) return valuesOf(a);
  const KeyFrameData& b = keys[i + 1];
  float span = b.frame - a.frame;
  // With keyframes at 10 and 20, frame 15 gives t = 0.5, so an x going from 0 to 8 is 4 there.
  float t = span > 0 ? (frame - a.frame) / span : 1.0f;
  return {mix(a.x, b.x, t),           mix(a.y, b.y, t),           mix(a.rotation, b.rotation, t),
          mix(a.scaleX, b.scaleX, t), mix(a.scaleY, b.scaleY, t), mix(a.opacity, b.opacity, t)};
}

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature, std::shared_ptr<const AnimationData> data)
    : _armature(armature), _data(std::move(data)) {}

ArmatureAnimation::~ArmatureAnimation() = default;

size_t ArmatureAnimation::getMovementCount() const { return _data ? _data->getMovementCount() : 0; }

static const char* armatureName(const Armature* a) { return a ? a->getArmatureName().c_str() : "(gone)"; }

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
  const MovementData* movement = _data ? _data->getMovement(movementName) : nullptr;
  if (!movement) {
    logWarning("armature %s: no movement %s", armatureName(_armature), movementName.c_str());
    return;
  }
  start(movement, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
  if (index < 0 || static_cast<size_t>(index) >= getMovementCount()) {
    logWarning("armature %s: no movement %d", armatureName(_armature), index);
    return;
  }
  start(&_data->movements[static_cast<size_t>(index)], durationTo, loop);
}

// A negative durationTo or loop takes the movement's own setting. A durationTo of 0 switches
// without a blend; a loop of 0 plays once and a positive one repeats.
void ArmatureAnimation::start(const MovementData* movement, int durationTo, int loop) {
  // Points into _data, whose shared pointer keeps the movement alive.
  _movement = movement;
  _movementID = movement->name;
  ++_serial;
  _loop = loop < 0 ? movement->loop : loop > 0;
  _blendFrames = durationTo < 0 ? movement->blendFrames : static_cast<float>(durationTo);
  _blendElapsed = 0;
  _currentFrame = 0;
  _playing = true;
  _paused = false;
  _complete = false;
  _blendFrom.clear();
  if (_armature) {
    for (Bone* bone : _armature->getBones()) {
      bone->_displayForced = false;
      bindBone(bone);
      // Poses are stored in the order of getBones(), because applyPose() finds them by position.
      // They must be read before the pose is applied below.
      _blendFrom.push_back(Pose{bone->getPositionX(), bone->getPositionY(), bone->getRotation(), bone->getScaleX(),
                                bone->getScaleY(), static_cast<float>(bone->getOpacity())});
    }
  }
  // Applied at once, without waiting for an update. With a blend the weight is still 0, so the
  // bones stay put, but the first keyframe's display and event already count.
  applyPose(_blendFrames > 0);
  _movementEvents.emplace_back(START, _movementID);
}

void ArmatureAnimation::bindBone(Bone* bone) {
  bone->_movementBone = _movement ? _movement->getBoneData(bone->getName()) : nullptr;
  bone->_movementSerial = _serial;
  // -1 matches no keyframe, so the next applyPose() takes up the display and event of whichever
  // one it lands on.
  bone->_keyIndex = -1;
}

void ArmatureAnimation::applyPose(bool blending) {
  if (!_armature || !_movement) return;
  // The weight of the new movement: 4 of 10 blend frames give 0.4, and 1 means no blend is left.
  float blend = blending && _blendFrames > 0 ? std::min(1.0f, _blendElapsed / _blendFrames) : 1.0f;
  std::vector<Bone*> bones = _armature->getBones();
  for (size_t i = 0; i < bones.size(); ++i) {
    Bone* bone = bones[i];
    if (bone->_ignoreMovementData) continue;
    if (bone->_movementSerial != _serial) bindBone(bone);
    const MovementBoneData* data = bone->_movementBone;
    int key = -1;
    Values v;
    // A blend aims at frame 0, since the movement itself doesn't advance until the blend is over.
    if (data) v = evaluate(*data, blending ? 0.0f : _currentFrame, key);
    // Keyframes are relative to the setup pose: setup x 10 with key x 5 gives 15, and setup scale
    // 2 with key scale 0.5 gives 1.
    const BoneData& setup = bone->_data;
    Pose to{setup.x + v.x, setup.y + v.y, setup.rotation + v.rotation, setup.scaleX * v.scaleX,
            setup.scaleY * v.scaleY, v.opacity};
    // A bone added during the blend has no recorded pose and goes straight to its target.
    if (blend < 1 && i < _blendFrom.size()) {
      const Pose& from = _blendFrom[i];
      // Turn the short way into the new movement.
      float turn = std::remainder(to.rotation - from.rotation, 360.0f);
      // From 350 to 10 degrees the turn is 20, not -340, so halfway the bone stands at 360 rather
      // than 180.
      to = Pose{mix(from.x, to.x, blend),           mix(from.y, to.y, blend),
                from.rotation + turn * blend,       mix(from.scaleX, to.scaleX, blend),
                mix(from.scaleY, to.scaleY, blend), mix(from.opacity, to.opacity, blend)};
    }
    bone->setPosition(to.x, to.y);
    bone->setRotation(to.rotation);
    bone->setScaleX(to.scaleX);
    bone->setScaleY(to.scaleY);
    // Clamped first, because a value outside 0 to 255 would not fit the byte.
    bone->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(to.opacity, 0.0f, 255.0f))));

    // Display and event are taken up only on a change of keyframe, so an event isn't repeated on
    // each update within its stretch.
    if (data && key != bone->_keyIndex) {
      bone->_keyIndex = key;
      const KeyFrameData& k = data->frames[static_cast<size_t>(key)];
      if (!bone->_displayForced && k.display >= -1 && k.display < static_cast<int>(bone->_displays.size()))
        bone->_displayIndex = k.display;
      if (!k.event.empty())
        _frameEvents.push_back(FrameEvent{bone, k.event, static_cast<int>(k.frame), static_cast<int>(_currentFrame)});
    }
  }
}

// The movement and frame are kept, but resume() alone won't continue from here, since it only
// lifts a pause.
void ArmatureAnimation::stop() {
  _playing = false;
  _paused = false;
}

void ArmatureAnimation::pause() {
  if (_movement) _paused = true;
}

void ArmatureAnimation::resume() { _paused = false; }

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
  if (!_movement) {
    logWarning("armature %s: no movement to go to frame %d in", armatureName(_armature), frameIndex);
    return;
  }
  _currentFrame = std::clamp(static_cast<float>(frameIndex), 0.0f, _movement->duration);
  // Counts the blend as finished, so the jump shows the exact frame.
  _blendElapsed = _blendFrames;
  _playing = true;
  _paused = false;
  _complete = false;
  // Forgets the current keyframes so that the one landed on takes effect even if it was already
  // showing.
  if (_armature)
    for (Bone* bone : _armature->getBones()) bone->_keyIndex = -1;
  applyPose(false);
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
  gotoAndPlay(frameIndex);
  if (_movement) _paused = true;
}

void ArmatureAnimation::update(float dt) {
  if (_movement && _playing && !_paused && _data) {
    // Seconds become frames: 0.5 s at 24 frames per second and speed 1 is a step of 12.
    float step = dt * _data->frameRate * _speedScale;
    bool blending = false;
    if (_blendElapsed < _blendFrames) {
      _blendElapsed += step;
      if (_blendElapsed < _blendFrames) {
        blending = true;
      } else {
        // With a blend of 10, 8 elapsed and a step of 5, the sum is 13 and 3 frames remain.
        step = _blendElapsed - _blendFrames;  // the rest goes into the movement
        _blendElapsed = _blendFrames;
      }
    }
    if (!blending) {
      _currentFrame += step;
      const float duration = _movement->duration;
      // Without a length there is nothing to advance, and the division below must not be reached.
      // A single play completes at once; a looping one holds its pose and reports no loops.
      if (duration <= 0) {
        _currentFrame = 0;
        if (!_loop) {
          _playing = false;
          _complete = true;
          _movementEvents.emplace_back(COMPLETE, _movementID);
        }
      } else if (_loop) {
        // At duration 10, frame 25 makes 2 wraps, leaves frame 5 and queues two events.
        if (_currentFrame >= duration) {
          float wraps = std::floor(_currentFrame / duration);
          _currentFrame -= wraps * duration;
          int told = static_cast<int>(std::min(wraps, 16.0f));  // a long stall tells a few, not thousands
          for (int i = 0; i < told; ++i) _movementEvents.emplace_back(LOOP_COMPLETE, _movementID);
        }
      } else if (_currentFrame >= duration) {
        _currentFrame = duration;
        _playing = false;
        _complete = true;
        _movementEvents.emplace_back(COMPLETE, _movementID);
      }
    }
    applyPose(blending);
  }
  // Runs even when paused or stopped, so events queued by start() or gotoAndPlay() are still told.
  flushEvents();
}

void ArmatureAnimation::flushEvents() {
  if (_movementEvents.empty() && _frameEvents.empty()) return;
  // Callbacks may play another movement or remove the armature.
  RefPtr<ArmatureAnimation> self(this);
  RefPtr<Armature> armature(_armature);
  std::vector<FrameEvent> frames;
  // The queues are emptied into locals before any callback runs, so events a callback adds wait
  // for a later flush instead of changing the lists being walked.
  frames.swap(_frameEvents);
  std::vector<std::pair<MovementEventType, std::string>> movements;
  movements.swap(_movementEvents);
  for (const FrameEvent& e : frames)
    if (_frameCallback) _frameCallback(e.bone.get(), e.name, e.origin, e.current);
  for (const auto& [type, id] : movements)
    if (_movementCallback && armature) _movementCallback(armature.get(), type, id);
}

}  // namespace engine
