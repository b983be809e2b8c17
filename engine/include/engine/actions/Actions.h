#pragma once
// The action catalogue: moves, scales, rotations, fades, tints, jumps, curves,
// blinks, delays, sequences, spawns, repeats, speed, targeted and reversed
// actions, value tweens, 3D rotations, and the instant actions.
//
// Every class has static `create(...)` factories returning an autoreleased
// action (null for unusable arguments, with a log line), `clone()` (a fresh
// deep copy, not yet started) and `reverse()` (null with a log line where
// going backwards has no meaning). An action reads its target's state when it
// starts: MoveBy moves from wherever the node stands at that moment.
//
//     node->runAction(Sequence::create(MoveTo::create(0.5f, home),
//                                      CallFunc::create([=] { node->setLocalZOrder(z); }),
//                                      RemoveSelf::create()));

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/actions/ActionsEase.h"
#include "engine/base/Math.h"
#include "engine/scene/Action.h"

namespace engine {

// --- Position -----------------------------------------------------------------

// Base of the actions that drive the position. Moves made by others while it
// runs (a finger, a second move) are kept and added to the path.
class PositionAction : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;

 protected:
  // Places the target on the path point, plus what others moved it since.
  void placeOnPath(const Vec2& point);
  Vec2 _startPosition;
  Vec2 _previousPosition;
  Vec2 _drift;
};

class MoveBy : public PositionAction {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool init(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;
  MoveBy* reverse() const override;

 protected:
  Vec2 _delta;
  Vec2 _endPosition;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool init(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  MoveTo* clone() const override;
  MoveTo* reverse() const override;  // not supported

 private:
  Vec2 _destination;
};

// Hops along a straight line: `jumps` arcs of `height` above the line.
class JumpBy : public PositionAction {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  bool init(float duration, const Vec2& delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  JumpBy* clone() const override;
  JumpBy* reverse() const override;

 protected:
  Vec2 _delta;
  Vec2 _endPosition;
  float _height = 0;
  int _jumps = 1;
};

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  bool init(float duration, const Vec2& position, float height, int jumps);
  void startWithTarget(Node* target) override;
  JumpTo* clone() const override;
  JumpTo* reverse() const override;  // not supported

 private:
  Vec2 _destination;
};

// A cubic curve from the start through two control points to the end point.
struct BezierConfig {
  Vec2 endPosition;
  Vec2 controlPoint1;
  Vec2 controlPoint2;
};

// Points relative to where the node starts.
class BezierBy : public PositionAction {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  BezierBy* clone() const override;
  BezierBy* reverse() const override;

 protected:
  BezierConfig _config;  // as given
  BezierConfig _path;    // relative to the start
  Vec2 _endPosition;
};

// Points in the parent's space.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  BezierTo* clone() const override;
  BezierTo* reverse() const override;  // not supported
};

// --- Scale and rotation -------------------------------------------------------

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;
  ScaleTo* reverse() const override;  // not supported

 protected:
  float _startX = 1, _startY = 1;
  float _endX = 1, _endY = 1;
};

// Multiplies the scale the node has when it starts.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  bool init(float duration, float factorX, float factorY);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;

 private:
  float _factorX = 1, _factorY = 1;
};

// Degrees, positive clockwise; turns the short way (at most 180 degrees) and
// ends exactly on the given angle.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;
  RotateTo* reverse() const override;  // not supported

 private:
  float _to = 0, _start = 0, _diff = 0;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;
  RotateBy* reverse() const override;

 private:
  float _delta = 0, _start = 0;
};

// Rotations about the x, y and z axes together (Node::setRotation3D).
class RotateTo3D : public ActionInterval {
 public:
  static RotateTo3D* create(float duration, const Vec3& degrees);
  bool init(float duration, const Vec3& degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo3D* clone() const override;
  RotateTo3D* reverse() const override;  // not supported

 private:
  Vec3 _to, _start, _diff;
};

class RotateBy3D : public ActionInterval {
 public:
  static RotateBy3D* create(float duration, const Vec3& degrees);
  bool init(float duration, const Vec3& degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy3D* clone() const override;
  RotateBy3D* reverse() const override;

 private:
  Vec3 _delta, _start;
};

// --- Appearance ---------------------------------------------------------------

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;
  FadeTo* reverse() const override;  // not supported

 protected:
  uint8_t _from = 255, _to = 255;
};

// To full opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  bool init(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;  // a FadeOut
};

// To zero opacity.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  bool init(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;  // a FadeIn
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, const Color3B& color);
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
  bool init(float duration, const Color3B& color);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override;
  TintTo* reverse() const override;  // not supported

 private:
  Color3B _from, _to;
};

// Adds to each channel of the colour the node has when it starts (clamped to 0..255).
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB);
  bool init(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintBy* clone() const override;
  TintBy* reverse() const override;

 private:
  int16_t _dr = 0, _dg = 0, _db = 0;
  Color3B _from;
};

// Turns the node off and on `times` times; the visibility it had at the start
// comes back when the blink ends.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int times);
  bool init(float duration, int times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Blink* clone() const override;
  Blink* reverse() const override;

 private:
  int _times = 1;
  bool _originalVisible = true;
};

// --- Time ---------------------------------------------------------------------

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration);
  void update(float) override {}
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
};

// Calls `callback` with a value going from `from` to `to` over the duration.
class ActionFloat : public ActionInterval {
 public:
  using Callback = std::function<void(float value)>;
  static ActionFloat* create(float duration, float from, float to, Callback callback);
  bool init(float duration, float from, float to, Callback callback);
  void update(float t) override;
  ActionFloat* clone() const override;
  ActionFloat* reverse() const override;

 private:
  float _from = 0, _to = 0;
  Callback _callback;
};

// --- Composition --------------------------------------------------------------

// One action after the other. Parts without duration (instant actions) run
// exactly once per run, also when one long frame covers several parts at once
// or an easing swings the progress back and forth. Each part starts (reading
// the target's state) when its turn first comes.
class Sequence : public ActionInterval {
 public:
  static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  // Null entries are left out; an empty list gives a sequence that does nothing.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
  }
  template <class... Rest>
  static Sequence* create(FiniteTimeAction* first, Rest... rest) {
    static_assert((std::is_convertible_v<Rest, FiniteTimeAction*> && ...), "Sequence takes actions");
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
  }

  ~Sequence() override;
  bool init(FiniteTimeAction* first, FiniteTimeAction* second);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Sequence* clone() const override;
  Sequence* reverse() const override;

 private:
  bool isInstant(int i) const { return _actions[i]->getDuration() <= 0; }
  void startPart(int i);
  void stopPart(int i);
  void firePart(int i);
  FiniteTimeAction* _actions[2] = {nullptr, nullptr};
  float _split = 0;
  int _last = -1;
  bool _started[2] = {false, false};
  bool _fired[2] = {false, false};
};

// Actions side by side; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
  }
  template <class... Rest>
  static Spawn* create(FiniteTimeAction* first, Rest... rest) {
    static_assert((std::is_convertible_v<Rest, FiniteTimeAction*> && ...), "Spawn takes actions");
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
  }

  ~Spawn() override;
  bool init(FiniteTimeAction* first, FiniteTimeAction* second);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Spawn* clone() const override;
  Spawn* reverse() const override;

 private:
  FiniteTimeAction* _one = nullptr;
  FiniteTimeAction* _two = nullptr;
};

// Runs the inner action `times` times; it restarts (and reads the target's state
// again) at each round.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;
  bool init(FiniteTimeAction* action, unsigned times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  FiniteTimeAction* getInnerAction() const { return _inner; }
  Repeat* clone() const override;
  Repeat* reverse() const override;

 private:
  FiniteTimeAction* _inner = nullptr;
  unsigned _times = 1;
  unsigned _completed = 0;
  bool _innerRunning = false;
};

// Restarts the inner action whenever it ends; never done. Time left over at the
// end of a round goes into the next one.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);
  ~RepeatForever() override;
  bool init(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  ActionInterval* getInnerAction() const { return _inner; }
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;

 private:
  ActionInterval* _inner = nullptr;
};

// Runs the inner action with its time scaled: speed 2 plays it twice as fast.
class Speed : public Action {
 public:
  static Speed* create(ActionInterval* action, float speed);
  ~Speed() override;
  bool init(ActionInterval* action, float speed);
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override;
  float getSpeed() const { return _speed; }
  void setSpeed(float speed) { _speed = speed; }
  ActionInterval* getInnerAction() const { return _inner; }
  Speed* clone() const override;
  Speed* reverse() const override;

 private:
  ActionInterval* _inner = nullptr;
  float _speed = 1;
};

// Runs the inner action on another node (kept alive while the action lives).
class TargetedAction : public ActionInterval {
 public:
  static TargetedAction* create(Node* target, FiniteTimeAction* action);
  ~TargetedAction() override;
  bool init(Node* target, FiniteTimeAction* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Node* getForcedTarget() const { return _forcedTarget; }
  TargetedAction* clone() const override;
  TargetedAction* reverse() const override;

 private:
  Node* _forcedTarget = nullptr;
  FiniteTimeAction* _inner = nullptr;
};

// Plays the inner action backwards in time.
class ReverseTime : public ActionInterval {
 public:
  static ReverseTime* create(ActionInterval* action);
  ~ReverseTime() override;
  bool init(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ReverseTime* clone() const override;
  ActionInterval* reverse() const override;  // a copy of the inner action

 private:
  ActionInterval* _inner = nullptr;
};

// --- Instant actions ----------------------------------------------------------

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  void update(float) override;
  Show* clone() const override;
  ActionInstant* reverse() const override;  // a Hide
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  void update(float) override;
  Hide* clone() const override;
  ActionInstant* reverse() const override;  // a Show
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  bool init() { return true; }
  void update(float) override;
  ToggleVisibility* clone() const override;
  ToggleVisibility* reverse() const override;
};

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  bool init(const Vec2& position);
  void update(float) override;
  Place* clone() const override;
  Place* reverse() const override;

 private:
  Vec2 _position;
};

// Takes the node out of its parent (with cleanup: its actions and schedules stop).
// The node stays alive until the frame's action step is over.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup);
  void update(float) override;
  RemoveSelf* clone() const override;
  RemoveSelf* reverse() const override;

 private:
  bool _cleanup = true;
};

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);
  bool init(std::function<void()> function);
  void update(float) override;
  CallFunc* clone() const override;
  CallFunc* reverse() const override;

 private:
  std::function<void()> _function;
};

// Calls the function with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> function);
  bool init(std::function<void(Node*)> function);
  void update(float) override;
  CallFuncN* clone() const override;
  CallFuncN* reverse() const override;

 private:
  std::function<void(Node*)> _function;
};

}  // namespace engine
