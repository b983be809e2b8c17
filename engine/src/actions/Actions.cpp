/*
 * Animates nodes by turning a progress value t into positions, scales, angles, colors, visibility
 * or calls. An action is started on a node, driven by update (or step, for RepeatForever and
 * Speed) and then stopped; the simple ones read their starting values at the start and compute
 * each tick from those, not from the previous frame. Sequence, Spawn, Repeat and the other
 * wrappers retain the actions they hold, pass these same calls on to them and release them in
 * their destructors. Easing can take t outside 0..1 or make it run backwards. A reverse() that is
 * impossible returns null, and a wrapper around such an action returns null too.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Negative or NaN durations count as none.
float safeDuration(float d) { return d > 0 ? d : 0.0f; }

// The returned nullptr converts to whichever action pointer the calling reverse() declares.
// Wrappers pass phrases such as "a sequence with a part that", which the format completes into a
// full sentence.
std::nullptr_t cannotReverse(const char* what) {
  logWarning("engine: %s cannot be reversed", what);
  return nullptr;
}

// Shortest turn for a difference of angles: (-180, 180].
float shortestTurn(float diff) {
  // The remainder lies between -360 and 360 and keeps the sign of diff, so one correction is
  // enough: 350 becomes -10, and -180 becomes 180.
  diff = std::fmod(diff, 360.0f);
  if (diff > 180) diff -= 360;
  else if (diff <= -180) diff += 360;
  return diff;
}

// The limit has to come before the cast: eased progress can overshoot, and converting a float
// outside the range of uint8_t is undefined.
uint8_t channel(float v) { return static_cast<uint8_t>(clampf(std::round(v), 0, 255)); }

// Returns b itself at the end, because a + (b - a) can miss b by a rounding error.
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

// One axis of a cubic Bezier curve from a to d. The four weights add up to 1; at t 0.5 they are
// 1/8, 3/8, 3/8 and 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
  float u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// Fills an empty slot of a sequence or spawn.
class NoAction final : public ActionInstant {
 public:
  static NoAction* create() { return createObject<NoAction>(); }
  bool init() { return true; }
  NoAction* clone() const override { return create(); }
  NoAction* reverse() const override { return create(); }
};

// Keeps the order of what remains and takes no references; the pairs built from the list do the
// retaining.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
  std::vector<FiniteTimeAction*> out;
  for (FiniteTimeAction* a : actions)
    if (a) out.push_back(a);
  return out;
}

}  // namespace

// --- PositionAction ---------------------------------------------------------

void PositionAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Both positions start equal and the drift at zero, so placeOnPath counts only movement made
  // after this moment.
  _startPosition = _previousPosition = target->getPosition();
  _drift = Vec2::ZERO;
}

// A gap between where the node is and where this action last put it was made by something else,
// such as a second move on the same node. It is added to the drift and kept for the rest of the
// run. If the action wrote x = 10 and now finds 13, the drift grows by 3 and a path point of 20 is
// written as 23. _previousPosition must hold the written value, drift included, or the same gap
// would count again on the next tick.
void PositionAction::placeOnPath(const Vec2& point) {
  _drift += _target->getPosition() - _previousPosition;
  Vec2 p = _drift.isZero() ? point : point + _drift;
  _target->setPosition(p);
  _previousPosition = p;
}

// --- MoveBy / MoveTo --------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createObject<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
  initWithDuration(safeDuration(duration));
  _delta = delta;
  return true;
}

void MoveBy::startWithTarget(Node* target) {
  PositionAction::startWithTarget(target);
  _endPosition = _startPosition + _delta;
}

void MoveBy::update(float t) {
  if (!_target) return;
  // The last tick takes the stored end, so rounding in the product cannot leave the node beside
  // it.
  placeOnPath(t == 1.0f ? _endPosition : _startPosition + _delta * t);
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createObject<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
  // The distance depends on where the node stands, so it stays zero until startWithTarget works it
  // out.
  MoveBy::init(duration, Vec2::ZERO);
  _destination = position;
  return true;
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Worked out anew at each start, so a repeated run sets off from wherever the node is then. The
  // base call above has to come first, since it records _startPosition; the end it derived from
  // the old _delta is replaced here.
  _delta = _destination - _startPosition;
  _endPosition = _destination;
}

// Copies the destination and not _delta, which belongs to a single run.
MoveTo* MoveTo::clone() const { return create(_duration, _destination); }
MoveTo* MoveTo::reverse() const { return cannotReverse("MoveTo"); }

// --- JumpBy / JumpTo --------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  return createObject<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
  initWithDuration(safeDuration(duration));
  _delta = delta;
  _height = height;
  // With zero jumps the hop stays at 0 and the path is a straight line.
  _jumps = std::max(0, jumps);
  return true;
}

void JumpBy::startWithTarget(Node* target) {
  PositionAction::startWithTarget(target);
  _endPosition = _startPosition + _delta;
}

void JumpBy::update(float t) {
  if (!_target) return;
  if (t == 1.0f) {
    placeOnPath(_endPosition);
    return;
  }
  // Each hop is a parabola over its share of the time, standing on the line.
  float hop = std::fmod(t * static_cast<float>(_jumps), 1.0f);
  // fmod keeps the sign of its input, so progress below 0 is shifted back into the 0..1 range of a
  // hop.
  if (hop < 0) hop += 1;
  // 4 * hop * (1 - hop) is 0 at both ends of a hop and 1 in the middle. With 2 jumps, t 0.25 gives
  // hop 0.5, and the node is a full _height above the line.
  float y = _height * 4 * hop * (1 - hop) + _delta.y * t;
  placeOnPath(_startPosition + Vec2(_delta.x * t, y));
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
// Only the travel is negated. The height keeps its sign, so the way back hops to the same side.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  return createObject<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
  JumpBy::init(duration, Vec2::ZERO, height, jumps);
  _destination = position;
  return true;
}

void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  // As in MoveTo, the distance belongs to this run, and the exact destination replaces the end
  // computed by the base class.
  _delta = _destination - _startPosition;
  _endPosition = _destination;
}

JumpTo* JumpTo::clone() const { return create(_duration, _destination, _height, _jumps); }
JumpTo* JumpTo::reverse() const { return cannotReverse("JumpTo"); }

// --- BezierBy / BezierTo ----------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return createObject<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
  initWithDuration(safeDuration(duration));
  _config = config;
  return true;
}

void BezierBy::startWithTarget(Node* target) {
  PositionAction::startWithTarget(target);
  // update reads _path, while clone and reverse read _config. That lets BezierTo rewrite the path
  // for each run without touching its settings.
  _path = _config;
  _endPosition = _startPosition + _config.endPosition;
}

void BezierBy::update(float t) {
  if (!_target) return;
  if (t == 1.0f) {
    placeOnPath(_endPosition);
    return;
  }
  Vec2 p(bezierAt(0, _path.controlPoint1.x, _path.controlPoint2.x, _path.endPosition.x, t),
         bezierAt(0, _path.controlPoint1.y, _path.controlPoint2.y, _path.endPosition.y, t));
  placeOnPath(_startPosition + p);
}

BezierBy* BezierBy::clone() const { return create(_duration, _config); }

BezierBy* BezierBy::reverse() const {
  // The same curve walked from its end: control points swap, seen from the end.
  const Vec2& e = _config.endPosition;
  // For an end of (100, 0) with controls (20, 50) and (80, 50), the result ends at (-100, 0) with
  // controls (-20, 50) and (-80, 50).
  return create(_duration, BezierConfig{-e, _config.controlPoint2 - e, _config.controlPoint1 - e});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return createObject<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) { return BezierBy::init(duration, config); }

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // The configured points are absolute here, but update adds _startPosition to the curve, so the
  // start is subtracted from each of them first.
  _path = BezierConfig{_config.endPosition - _startPosition, _config.controlPoint1 - _startPosition,
                       _config.controlPoint2 - _startPosition};
  _endPosition = _config.endPosition;
}

BezierTo* BezierTo::clone() const { return create(_duration, _config); }
BezierTo* BezierTo::reverse() const { return cannotReverse("BezierTo"); }

// --- ScaleTo / ScaleBy ------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return createObject<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createObject<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
  initWithDuration(safeDuration(duration));
  _endX = sx;
  _endY = sy;
  return true;
}

// The starting scale is read now and not at creation, so changes made by earlier actions in a
// sequence are taken into account.
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _startX = target->getScaleX();
  _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!_target) return;
  _target->setScaleX(lerp(_startX, _endX, t));
  _target->setScaleY(lerp(_startY, _endY, t));
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }
ScaleTo* ScaleTo::reverse() const { return cannotReverse("ScaleTo"); }

ScaleBy* ScaleBy::create(float duration, float f) { return createObject<ScaleBy>(duration, f, f); }
ScaleBy* ScaleBy::create(float duration, float fx, float fy) { return createObject<ScaleBy>(duration, fx, fy); }

bool ScaleBy::init(float duration, float fx, float fy) {
  // The end scale of 1 is overwritten in startWithTarget, once the node's own scale is known.
  ScaleTo::init(duration, 1, 1);
  _factorX = fx;
  _factorY = fy;
  return true;
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // The factors multiply the scale found at the start: a node at 3 with a factor of 2 ends at 6,
  // and a second run would take it to 12.
  _endX = _startX * _factorX;
  _endY = _startY * _factorY;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }

ScaleBy* ScaleBy::reverse() const {
  // A zero factor has no reciprocal, and the scale it wiped out cannot be recovered. Otherwise a
  // factor of 4 reverses to 0.25.
  if (_factorX == 0 || _factorY == 0) return cannotReverse("ScaleBy to zero");
  return create(_duration, 1 / _factorX, 1 / _factorY);
}

// --- Rotations --------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) { return createObject<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
  initWithDuration(safeDuration(duration));
  _to = degrees;
  return true;
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getRotation();
  // Going from 350 to 10, the raw difference of -340 becomes a turn of 20, passing through 360.
  _diff = shortestTurn(_to - _start);
}

void RotateTo::update(float t) {
  if (!_target) return;
  // The turn may arrive a full circle away from the requested angle, at 370 in the case of 350 to
  // 10, so the last tick writes _to itself.
  _target->setRotation(t == 1.0f ? _to : _start + _diff * t);
}

RotateTo* RotateTo::clone() const { return create(_duration, _to); }
RotateTo* RotateTo::reverse() const { return cannotReverse("RotateTo"); }

RotateBy* RotateBy::create(float duration, float degrees) { return createObject<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
  initWithDuration(safeDuration(duration));
  // Kept as given, with no shortest turn taken: 720 means two full turns.
  _delta = degrees;
  return true;
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getRotation();
}

void RotateBy::update(float t) {
  if (_target) _target->setRotation(_start + _delta * t);
}

RotateBy* RotateBy::clone() const { return create(_duration, _delta); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_delta); }

RotateTo3D* RotateTo3D::create(float duration, const Vec3& degrees) {
  return createObject<RotateTo3D>(duration, degrees);
}

bool RotateTo3D::init(float duration, const Vec3& degrees) {
  initWithDuration(safeDuration(duration));
  _to = degrees;
  return true;
}

void RotateTo3D::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getRotation3D();
  // Each axis takes its own shortest turn, independently of the other two.
  _diff = Vec3(shortestTurn(_to.x - _start.x), shortestTurn(_to.y - _start.y), shortestTurn(_to.z - _start.z));
}

void RotateTo3D::update(float t) {
  if (!_target) return;
  if (t == 1.0f) {
    _target->setRotation3D(_to);
    return;
  }
  _target->setRotation3D(Vec3(_start.x + _diff.x * t, _start.y + _diff.y * t, _start.z + _diff.z * t));
}

RotateTo3D* RotateTo3D::clone() const { return create(_duration, _to); }
RotateTo3D* RotateTo3D::reverse() const { return cannotReverse("RotateTo3D"); }

RotateBy3D* RotateBy3D::create(float duration, const Vec3& degrees) {
  return createObject<RotateBy3D>(duration, degrees);
}

bool RotateBy3D::init(float duration, const Vec3& degrees) {
  initWithDuration(safeDuration(duration));
  _delta = degrees;
  return true;
}

void RotateBy3D::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getRotation3D();
}

void RotateBy3D::update(float t) {
  if (!_target) return;
  _target->setRotation3D(Vec3(_start.x + _delta.x * t, _start.y + _delta.y * t, _start.z + _delta.z * t));
}

RotateBy3D* RotateBy3D::clone() const { return create(_duration, _delta); }
RotateBy3D* RotateBy3D::reverse() const { return create(_duration, Vec3(-_delta.x, -_delta.y, -_delta.z)); }

// --- Fades and tints --------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createObject<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
  initWithDuration(safeDuration(duration));
  _to = opacity;
  return true;
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _from = target->getOpacity();
}

void FadeTo::update(float t) {
  // The blend is done in float from the fixed start and rounded only when set, so slow fades lose
  // no fractions. From 0 to 255, t 0.5 gives 127.5, which is set as 128.
  if (_target) _target->setOpacity(channel(lerp(_from, _to, t)));
}

FadeTo* FadeTo::clone() const { return create(_duration, _to); }
FadeTo* FadeTo::reverse() const { return cannotReverse("FadeTo"); }

FadeIn* FadeIn::create(float duration) { return createObject<FadeIn>(duration); }
// Only the end is fixed. The fade begins at the opacity the node has when the action starts, so a
// half-visible node does not drop to 0 first.
bool FadeIn::init(float duration) { return FadeTo::init(duration, 255); }
FadeIn* FadeIn::clone() const { return create(_duration); }
// Fades to 0 from whatever opacity is found at its own start; the value from before the fade-in is
// not remembered. The return type is FadeTo because the opposite class is a sibling, not a FadeIn.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) { return createObject<FadeOut>(duration); }
bool FadeOut::init(float duration) { return FadeTo::init(duration, 0); }
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

TintTo* TintTo::create(float duration, const Color3B& color) { return createObject<TintTo>(duration, color); }
TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
  return createObject<TintTo>(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, const Color3B& color) {
  initWithDuration(safeDuration(duration));
  _to = color;
  return true;
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _from = target->getColor();
}

void TintTo::update(float t) {
  if (!_target) return;
  _target->setColor(Color3B(channel(lerp(_from.r, _to.r, t)), channel(lerp(_from.g, _to.g, t)),
                            channel(lerp(_from.b, _to.b, t))));
}

TintTo* TintTo::clone() const { return create(_duration, _to); }
TintTo* TintTo::reverse() const { return cannotReverse("TintTo"); }

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
  return createObject<TintBy>(duration, dr, dg, db);
}

// The deltas are signed and wider than a color channel, so a channel can be lowered as well as
// raised.
bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
  initWithDuration(safeDuration(duration));
  _dr = dr;
  _dg = dg;
  _db = db;
  return true;
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _from = target->getColor();
}

void TintBy::update(float t) {
  if (!_target) return;
  // Each tick begins again from _from, so limiting one tick does not affect the next. A channel at
  // 200 with a delta of 100 shows 250 at t 0.5 and 255 at t 1.
  _target->setColor(Color3B(channel(_from.r + _dr * t), channel(_from.g + _dg * t), channel(_from.b + _db * t)));
}

TintBy* TintBy::clone() const { return create(_duration, _dr, _dg, _db); }

TintBy* TintBy::reverse() const {
  // Negating an int16_t produces an int, hence the casts back.
  return create(_duration, static_cast<int16_t>(-_dr), static_cast<int16_t>(-_dg), static_cast<int16_t>(-_db));
}

// --- Blink ------------------------------------------------------------------

Blink* Blink::create(float duration, int times) { return createObject<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
  initWithDuration(safeDuration(duration));
  _times = std::max(0, times);
  return true;
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _originalVisible = target->isVisible();
}

void Blink::stop() {
  // A blink cut short may be in its hidden half, so the visibility found at the start is put back.
  // This comes before the base stop, while _target is still at hand.
  if (_target) _target->setVisible(_originalVisible);
  ActionInterval::stop();
}

void Blink::update(float t) {
  if (!_target) return;
  // The last tick leaves the node as it was found. Zero blinks must also leave here, before the
  // division by _times.
  if (t >= 1 || _times == 0) {
    _target->setVisible(_originalVisible);
    return;
  }
  // Each blink: off for the first half of its slice, on for the second.
  float slice = 1.0f / static_cast<float>(_times);
  float m = std::fmod(t, slice);
  if (m < 0) m += slice;
  // With 2 blinks a slice is 0.5: the node is hidden up to and including t 0.25, visible until
  // 0.5, then the pattern repeats.
  _target->setVisible(m > slice / 2);
}

Blink* Blink::clone() const { return create(_duration, _times); }
Blink* Blink::reverse() const { return clone(); }

// --- DelayTime / ActionFloat ------------------------------------------------

DelayTime* DelayTime::create(float duration) { return createObject<DelayTime>(duration); }

bool DelayTime::init(float duration) {
  initWithDuration(safeDuration(duration));
  return true;
}

DelayTime* DelayTime::clone() const { return create(_duration); }
// Waiting is the same in both directions, so the reverse is an equal delay.
DelayTime* DelayTime::reverse() const { return create(_duration); }

ActionFloat* ActionFloat::create(float duration, float from, float to, Callback callback) {
  return createObject<ActionFloat>(duration, from, to, std::move(callback));
}

bool ActionFloat::init(float duration, float from, float to, Callback callback) {
  initWithDuration(safeDuration(duration));
  _from = from;
  _to = to;
  _callback = std::move(callback);
  return true;
}

void ActionFloat::update(float t) {
  // _target is not consulted, because the value goes to the callback alone.
  if (_callback) _callback(lerp(_from, _to, t));
}

// The copy gets its own std::function, including copies of whatever the callback captured by
// value.
ActionFloat* ActionFloat::clone() const { return create(_duration, _from, _to, _callback); }
ActionFloat* ActionFloat::reverse() const { return create(_duration, _to, _from, _callback); }

// --- Sequence ---------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return createObject<Sequence>(first, second);
}

// Folds the list from the left into nested pairs: a, b, c, d becomes (((a, b), c), d). A single
// action is paired with a null that init fills in, and an empty list gives a sequence that does
// nothing.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& list) {
  std::vector<FiniteTimeAction*> actions = withoutNulls(list);
  if (actions.size() < 2) return createWithTwoActions(actions.empty() ? nullptr : actions[0], nullptr);
  FiniteTimeAction* head = actions[0];
  for (size_t i = 1; i + 1 < actions.size(); ++i) head = createWithTwoActions(head, actions[i]);
  return createWithTwoActions(head, actions.back());
}

Sequence::~Sequence() {
  for (FiniteTimeAction* a : _actions)
    if (a) a->release();
}

bool Sequence::init(FiniteTimeAction* first, FiniteTimeAction* second) {
  // Moves a lone action to the front. After the next two lines both slots are filled, which
  // update, clone and reverse rely on when they use the parts without a null check.
  if (!first) std::swap(first, second);
  if (!first) first = NoAction::create();
  if (!second) second = NoAction::create();
  setRetained(_actions[0], first);
  setRetained(_actions[1], second);
  float d0 = first->getDuration(), d1 = second->getDuration();
  initWithDuration(d0 + d1);
  // The first part's share of the total time: durations 1 and 3 give 0.25. If neither part has a
  // duration the share is 0, so the first update goes straight to the second part and completes
  // the first on the way.
  _split = _duration > 0 ? d0 / _duration : 0.0f;
  return true;
}

void Sequence::startWithTarget(Node* target) {
  // Parts left running by an earlier run are ended before the new one begins; otherwise their
  // flags would keep startPart from being called again.
  stopPart(0);
  stopPart(1);
  ActionInterval::startWithTarget(target);
  // -1 means that neither part has had its turn yet.
  _last = -1;
  _fired[0] = _fired[1] = false;
}

void Sequence::stop() {
  stopPart(0);
  stopPart(1);
  ActionInterval::stop();
}

void Sequence::startPart(int i) {
  _started[i] = true;
  _actions[i]->startWithTarget(_target);
}

void Sequence::stopPart(int i) {
  if (!_started[i]) return;
  // Cleared before the call, so a stop that leads back here while it runs finds nothing left to
  // do.
  _started[i] = false;
  _actions[i]->stop();
}

// Runs an instant part from start to stop in one call, at most once per run. That matters for
// parts such as ToggleVisibility, where a second call would undo the first. The flag goes up
// before the part runs, so a callback that re-enters cannot fire it again.
void Sequence::firePart(int i) {
  if (_fired[i]) return;
  _fired[i] = true;
  _actions[i]->startWithTarget(_target);
  _actions[i]->update(1.0f);
  _actions[i]->stop();
}

// Maps the overall progress onto one part. With _split at 0.25, t 0.5 falls in the second part at
// (0.5 - 0.25) / 0.75, about 0.33. The first part is brought to its end before the second one
// starts, because the second may read its starting values from the node the first has just
// changed.
void Sequence::update(float t) {
  if (!_target) return;
  int found;
  float local;
  if (t < _split) {
    found = 0;
    local = _split > 0 ? t / _split : 1.0f;
  } else {
    found = 1;
    local = _split < 1 ? (t - _split) / (1 - _split) : 1.0f;
  }

  // Parts start once per run (when their turn first comes) and stop with the
  // sequence, so eased progress swinging back and forth never restarts them.
  if (found == 1 && _last != 1) {
    // The first part is over; a long frame may have skipped it entirely.
    if (isInstant(0)) {
      firePart(0);
    } else {
      if (!_started[0]) startPart(0);
      _actions[0]->update(1.0f);
    }
  } else if (found == 0 && _last == 1 && !isInstant(1)) {
    // When progress swings back over the split, the second part is rewound to its start before the
    // first one moves again. An instant part has no start state to return to and is left alone.
    _actions[1]->update(0.0f);
  }

  // Recorded before the part runs, so the crossing handled above is not treated as new on the next
  // tick.
  _last = found;
  if (isInstant(found)) {
    firePart(found);
    return;
  }
  if (!_started[found]) startPart(found);
  _actions[found]->update(local);
}

Sequence* Sequence::clone() const { return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone()); }

// Reverses each part and also swaps their order, so the old end comes first. Both parts are tried
// before the check, and a null from either fails the whole sequence.
Sequence* Sequence::reverse() const {
  FiniteTimeAction* second = _actions[1]->reverse();
  FiniteTimeAction* first = _actions[0]->reverse();
  if (!first || !second) return cannotReverse("a sequence with a part that");
  return createWithTwoActions(second, first);
}

// --- Spawn ------------------------------------------------------------------

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return createObject<Spawn>(first, second);
}

// Nests the list in pairs just as Sequence::create does, so the padding in init only ever has to
// even out two durations.
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& list) {
  std::vector<FiniteTimeAction*> actions = withoutNulls(list);
  if (actions.size() < 2) return createWithTwoActions(actions.empty() ? nullptr : actions[0], nullptr);
  FiniteTimeAction* head = actions[0];
  for (size_t i = 1; i + 1 < actions.size(); ++i) head = createWithTwoActions(head, actions[i]);
  return createWithTwoActions(head, actions.back());
}

Spawn::~Spawn() {
  if (_one) _one->release();
  if (_two) _two->release();
}

bool Spawn::init(FiniteTimeAction* first, FiniteTimeAction* second) {
  if (!first) std::swap(first, second);
  if (!first) first = NoAction::create();
  if (!second) second = NoAction::create();
  // With durations 3 and 1, the second action is wrapped with a delay of 2. At t 0.5 the wrapper
  // is past its split of 1/3, so the short action has finished and the delay is running.
  float d1 = first->getDuration(), d2 = second->getDuration();
  // The shorter one waits out the rest, so both see the same progress.
  if (d1 > d2) second = Sequence::createWithTwoActions(second, DelayTime::create(d1 - d2));
  else if (d2 > d1) first = Sequence::createWithTwoActions(first, DelayTime::create(d2 - d1));
  setRetained(_one, first);
  setRetained(_two, second);
  initWithDuration(std::max(d1, d2));
  return true;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _one->startWithTarget(target);
  _two->startWithTarget(target);
}

void Spawn::stop() {
  // A part without a target is not running, so it is not stopped a second time.
  if (_one->getTarget()) _one->stop();
  if (_two->getTarget()) _two->stop();
  ActionInterval::stop();
}

void Spawn::update(float t) {
  if (!_target) return;
  // Both parts get the same progress. Two position actions on one node add up, since each sees the
  // other's movement as drift.
  _one->update(t);
  _two->update(t);
}

Spawn* Spawn::clone() const { return createWithTwoActions(_one->clone(), _two->clone()); }

// The padding is reversed along with its action, which puts the delay first. A short action that
// began together with the long one therefore ends together with it.
Spawn* Spawn::reverse() const {
  FiniteTimeAction* one = _one->reverse();
  FiniteTimeAction* two = _two->reverse();
  if (!one || !two) return cannotReverse("a spawn with a part that");
  return createWithTwoActions(one, two);
}

// --- Repeat -----------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createObject<Repeat>(action, times); }

Repeat::~Repeat() {
  if (_inner) _inner->release();
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  // Failing here means that the methods below can use _inner without a null check.
  if (!action) {
    logWarning("engine: Repeat needs an action");
    return false;
  }
  setRetained(_inner, action);
  _times = times;
  initWithDuration(action->getDuration() * static_cast<float>(times));
  return true;
}

void Repeat::startWithTarget(Node* target) {
  // Ends a round still open from an earlier run before the counters are reset.
  if (_innerRunning) _inner->stop();
  ActionInterval::startWithTarget(target);
  _completed = 0;
  _innerRunning = false;
}

void Repeat::stop() {
  if (_innerRunning) {
    _innerRunning = false;
    _inner->stop();
  }
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!_target || _times == 0) return;
  float rounds = t * static_cast<float>(_times);
  unsigned whole = 0;
  // Taken directly from _times at the end, so the final round does not depend on the product
  // rounding to a whole number.
  if (t >= 1) whole = _times;
  else if (rounds > 0) whole = std::min(_times, static_cast<unsigned>(rounds));
  // Finish every round this frame has passed, each from its own start.
  while (_completed < whole) {
    // A fresh start lets the action read the node as the previous round left it, so a repeated
    // MoveBy keeps travelling onward.
    if (!_innerRunning) _inner->startWithTarget(_target);
    _inner->update(1.0f);
    _inner->stop();
    _innerRunning = false;
    ++_completed;
  }
  if (_completed < _times) {
    if (!_innerRunning) {
      _inner->startWithTarget(_target);
      _innerRunning = true;
    }
    // Finished rounds are not reopened. If easing falls back from 2.4 to 1.8 rounds after two are
    // complete, the running round is given -0.2.
    _inner->update(rounds - static_cast<float>(_completed));
  }
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

// Each round is reversed on its own and the count stays the same, since the rounds are identical.
Repeat* Repeat::reverse() const {
  FiniteTimeAction* back = _inner->reverse();
  if (!back) return cannotReverse("a Repeat of an action that");
  return create(back, _times);
}

// --- RepeatForever ----------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) { return createObject<RepeatForever>(action); }

RepeatForever::~RepeatForever() {
  if (_inner) _inner->release();
}

bool RepeatForever::init(ActionInterval* action) {
  if (!action) {
    logWarning("engine: RepeatForever needs an action");
    return false;
  }
  setRetained(_inner, action);
  return true;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _inner->startWithTarget(target);
}

void RepeatForever::stop() {
  if (_inner->getTarget()) _inner->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!_target) return;
  _inner->step(dt);
  // A long frame can cover several rounds; a bound keeps a stall from spinning.
  constexpr int kMaxRoundsPerStep = 1000;
  for (int round = 0; round < kMaxRoundsPerStep && _inner->isDone(); ++round) {
    // The surplus is read before the restart, which begins the timing anew. If a duration of 1 has
    // reached 2.5, the next round is handed 1.5, so the loop keeps its rhythm on uneven frames.
    float over = _inner->getElapsed() - _inner->getDuration();
    _inner->stop();
    // Starting again makes the action take its starting values from the node as it is now, so
    // relative moves build up from round to round.
    _inner->startWithTarget(_target);
    if (_inner->getDuration() <= 0) break;  // a round without duration runs once a frame
    _inner->step(0);                        // the new round's first tick, at progress 0
    if (over <= 0) break;
    _inner->step(over);
  }
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
  ActionInterval* back = _inner->reverse();
  if (!back) return cannotReverse("a RepeatForever of an action that");
  return create(back);
}

// --- Speed ------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) { return createObject<Speed>(action, speed); }

Speed::~Speed() {
  if (_inner) _inner->release();
}

// The action is retained and not copied, so the caller's object is the one that runs.
bool Speed::init(ActionInterval* action, float speed) {
  if (!action) {
    logWarning("engine: Speed needs an action");
    return false;
  }
  setRetained(_inner, action);
  _speed = speed;
  return true;
}

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _inner->startWithTarget(target);
}

void Speed::stop() {
  if (_inner->getTarget()) _inner->stop();
  Action::stop();
}

void Speed::step(float dt) {
  // Only the time handed on is scaled, while the inner action keeps its own duration. At speed 2,
  // a step of 0.1 advances it by 0.2 and it finishes in half the time.
  if (_target) _inner->step(dt * _speed);
}

// Speed keeps no clock of its own, so the inner action alone decides when it is over.
bool Speed::isDone() const { return _inner->isDone(); }

Speed* Speed::clone() const { return create(_inner->clone(), _speed); }

// The direction changes but the speed factor carries over unchanged.
Speed* Speed::reverse() const {
  ActionInterval* back = _inner->reverse();
  if (!back) return cannotReverse("a Speed of an action that");
  return create(back, _speed);
}

// --- TargetedAction ---------------------------------------------------------

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
  return createObject<TargetedAction>(target, action);
}

TargetedAction::~TargetedAction() {
  if (_inner) _inner->release();
  if (_forcedTarget) _forcedTarget->release();
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
  if (!target || !action) {
    logWarning("engine: TargetedAction needs a node and an action");
    return false;
  }
  // The node is retained as well as the action, so it outlives its removal from the scene for as
  // long as this action exists.
  setRetained(_forcedTarget, target);
  setRetained(_inner, action);
  initWithDuration(action->getDuration());
  return true;
}

void TargetedAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The node passed in goes to the base class only; the inner action works on the node chosen at
  // creation.
  _inner->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
  if (_inner->getTarget()) _inner->stop();
  ActionInterval::stop();
}

void TargetedAction::update(float t) {
  // Looks at the inner action's target, not at _target, because the two usually name different
  // nodes.
  if (_inner->getTarget()) _inner->update(t);
}

// The action is copied but the node is shared, so the copy drives the same node.
TargetedAction* TargetedAction::clone() const { return create(_forcedTarget, _inner->clone()); }

TargetedAction* TargetedAction::reverse() const {
  FiniteTimeAction* back = _inner->reverse();
  if (!back) return cannotReverse("a TargetedAction of an action that");
  return create(_forcedTarget, back);
}

// --- ReverseTime ------------------------------------------------------------

ReverseTime* ReverseTime::create(ActionInterval* action) { return createObject<ReverseTime>(action); }

ReverseTime::~ReverseTime() {
  if (_inner) _inner->release();
}

bool ReverseTime::init(ActionInterval* action) {
  if (!action) {
    logWarning("engine: ReverseTime needs an action");
    return false;
  }
  setRetained(_inner, action);
  initWithDuration(action->getDuration());
  return true;
}

void ReverseTime::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The inner action starts in the ordinary way from the node's present state. A wrapped MoveBy
  // therefore puts the node at its far end on the first tick at t 0 and brings it back to where it
  // stood.
  _inner->startWithTarget(target);
}

void ReverseTime::stop() {
  if (_inner->getTarget()) _inner->stop();
  ActionInterval::stop();
}

void ReverseTime::update(float t) {
  if (_target) _inner->update(1 - t);
}

ReverseTime* ReverseTime::clone() const { return create(_inner->clone()); }
// Running the reversed action backwards is the same as running it forwards, so a plain copy of the
// inner action is enough. Unlike the other wrappers, this works even for actions that cannot
// reverse themselves, such as MoveTo.
ActionInterval* ReverseTime::reverse() const { return _inner->clone(); }

// --- Instant actions --------------------------------------------------------

Show* Show::create() { return createObject<Show>(); }
// Instant actions ignore the progress value: one update call is the whole effect, and the caller
// has to see that it happens once.
void Show::update(float) {
  if (_target) _target->setVisible(true);
}
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createObject<Hide>(); }
void Hide::update(float) {
  if (_target) _target->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createObject<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
  // The state is read when the action fires, so the result depends on what ran before it. Toggling
  // is its own opposite, which is why reverse() gives another toggle.
  if (_target) _target->setVisible(!_target->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

Place* Place::create(const Vec2& position) { return createObject<Place>(position); }
bool Place::init(const Vec2& position) {
  _position = position;
  return true;
}
void Place::update(float) {
  if (_target) _target->setPosition(_position);
}
Place* Place::clone() const { return create(_position); }
// The position before the placing is not recorded, so the reverse puts the node at the same spot.
Place* Place::reverse() const { return create(_position); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createObject<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
  _cleanup = cleanup;
  return true;
}
void RemoveSelf::update(float) {
  // The action manager holds the node until its step returns.
  if (_target) _target->removeFromParentAndCleanup(_cleanup);
}
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
// A removal cannot be played backwards. Returning the same action and not null keeps a sequence
// that contains it reversible.
RemoveSelf* RemoveSelf::reverse() const { return create(_cleanup); }

CallFunc* CallFunc::create(std::function<void()> function) { return createObject<CallFunc>(std::move(function)); }
bool CallFunc::init(std::function<void()> function) {
  _function = std::move(function);
  return true;
}
void CallFunc::update(float) {
  // An empty std::function throws when called, hence the test.
  if (_function) _function();
}
CallFunc* CallFunc::clone() const { return create(_function); }
// The function has no known opposite, so a reversed sequence calls the same one at the mirrored
// moment.
CallFunc* CallFunc::reverse() const { return create(_function); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  return createObject<CallFuncN>(std::move(function));
}
bool CallFuncN::init(std::function<void(Node*)> function) {
  _function = std::move(function);
  return true;
}
void CallFuncN::update(float) {
  // Hands over the node this action was started on, so one function can serve several nodes.
  if (_function) _function(_target);
}
CallFuncN* CallFuncN::clone() const { return create(_function); }
CallFuncN* CallFuncN::reverse() const { return create(_function); }

}  // namespace engine
