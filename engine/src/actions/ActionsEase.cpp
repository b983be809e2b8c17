/*
 * Turns the even progress of a wrapped action into eased progress. The `tween` functions are pure
 * maps of a float that is normally between 0 and 1, and `tween::ease` picks one of them by kind.
 * ActionEase passes start, stop and update on to the inner action and bends the progress on the
 * way. Ease<K> adds the curve's parameter and builds copies and reversed versions from the inner
 * action's own clone or reverse.
 */
#include "engine/actions/ActionsEase.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Math.h"

namespace engine {

namespace tween {

float linear(float t) { return t; }

// A rate above 1 starts slowly: with rate 2, t = 0.5 gives 0.25.
float easeIn(float t, float rate) { return std::pow(t, rate); }

// Uses the inverse power, so rate 2 turns t = 0.25 into 0.5. A rate of 0 would divide by zero and
// gives 1 straight away.
float easeOut(float t, float rate) { return rate == 0 ? 1.0f : std::pow(t, 1.0f / rate); }

float easeInOut(float t, float rate) {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate);
  return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

// The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
float expoEaseIn(float t) { return t <= 0 ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }

// The mirror case: without the test the curve would stop at about 0.999.
float expoEaseOut(float t) { return t >= 1 ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }

float expoEaseInOut(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  t *= 2;
  if (t < 1) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
  return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}

float sineEaseIn(float t) { return 1.0f - std::cos(t * kPi / 2); }
float sineEaseOut(float t) { return std::sin(t * kPi / 2); }
float sineEaseInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

// The phase shift of a quarter period makes the sine -1 at t = 1, so the swing grows into exactly
// 1.
float elasticEaseIn(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  // Also keeps the divisions by the period below away from zero.
  if (period <= 0) period = kDefaultElasticPeriod;
  float s = period / 4;
  t -= 1;
  return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2 * kPi / period);
}

// At t = 0 the sine is -1, which cancels the added 1; the swing then dies down around 1.
float elasticEaseOut(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  if (period <= 0) period = kDefaultElasticPeriod;
  float s = period / 4;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2 * kPi / period) + 1.0f;
}

float elasticEaseInOut(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  if (period <= 0) period = kDefaultElasticPeriod;
  // The two halves each get a stretched period, as one swing spans half the time.
  float p = period * 1.5f;
  float s = p / 4;
  // Progress now runs from -1 to 1. Both branches give 0.5 at the middle, so there is no jump.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2 * kPi / p);
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2 * kPi / p) * 0.5f + 1.0f;
}

// Four parabolas of equal steepness, with low points at 0, 0.75, 0.9375 and 0.984375. Each meets
// the next at height 1: at t = 2 / 2.75 the second gives k * (0.5 / 2.75)^2 + 0.75 = 0.25 + 0.75.
// Changing one constant alone breaks these joins.
float bounceEaseOut(float t) {
  constexpr float k = 7.5625f;
  if (t < 1 / 2.75f) return k * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return k * t * t + 0.984375f;
}

float bounceEaseIn(float t) { return 1.0f - bounceEaseOut(1.0f - t); }

// Each half is a whole bounce at half height: the first played backwards, the second forwards from
// 0.5.
float bounceEaseInOut(float t) {
  if (t < 0.5f) return (1.0f - bounceEaseOut(1.0f - 2 * t)) * 0.5f;
  return bounceEaseOut(2 * t - 1) * 0.5f + 0.5f;
}

// The bracket is negative until t reaches s / (s + 1), so the result first dips below 0.
float backEaseIn(float t) {
  constexpr float s = kBackOvershoot;
  return t * t * ((s + 1) * t - s);
}

// Rises above 1 before it settles there; at t = 0 the bracket gives -1, which cancels the added 1.
float backEaseOut(float t) {
  constexpr float s = kBackOvershoot;
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}

float backEaseInOut(float t) {
  constexpr float s = kBackOvershoot * 1.525f;
  t *= 2;
  if (t < 1) return t * t * ((s + 1) * t - s) / 2;
  t -= 2;
  return t * t * ((s + 1) * t + s) / 2 + 1;
}

float quadEaseIn(float t) { return t * t; }
float quadEaseOut(float t) { return -t * (t - 2); }
float quadEaseInOut(float t) {
  t *= 2;
  if (t < 1) return t * t / 2;
  t -= 1;
  return -0.5f * (t * (t - 2) - 1);
}

float cubicEaseIn(float t) { return t * t * t; }
float cubicEaseOut(float t) {
  t -= 1;
  return t * t * t + 1;
}
float cubicEaseInOut(float t) {
  t *= 2;
  if (t < 1) return t * t * t / 2;
  t -= 2;
  return (t * t * t + 2) / 2;
}

// `param` is the rate for In, Out and InOut and the period for the elastic kinds; the other kinds
// ignore it. A new kind needs a case here, or its progress passes through unchanged.
float ease(EaseKind kind, float t, float param) {
  switch (kind) {
    case EaseKind::In: return easeIn(t, param);
    case EaseKind::Out: return easeOut(t, param);
    case EaseKind::InOut: return easeInOut(t, param);
    case EaseKind::ExponentialIn: return expoEaseIn(t);
    case EaseKind::ExponentialOut: return expoEaseOut(t);
    case EaseKind::ExponentialInOut: return expoEaseInOut(t);
    case EaseKind::SineIn: return sineEaseIn(t);
    case EaseKind::SineOut: return sineEaseOut(t);
    case EaseKind::SineInOut: return sineEaseInOut(t);
    case EaseKind::ElasticIn: return elasticEaseIn(t, param);
    case EaseKind::ElasticOut: return elasticEaseOut(t, param);
    case EaseKind::ElasticInOut: return elasticEaseInOut(t, param);
    case EaseKind::BounceIn: return bounceEaseIn(t);
    case EaseKind::BounceOut: return bounceEaseOut(t);
    case EaseKind::BounceInOut: return bounceEaseInOut(t);
    case EaseKind::BackIn: return backEaseIn(t);
    case EaseKind::BackOut: return backEaseOut(t);
    case EaseKind::BackInOut: return backEaseInOut(t);
    case EaseKind::QuadraticIn: return quadEaseIn(t);
    case EaseKind::QuadraticOut: return quadEaseOut(t);
    case EaseKind::QuadraticInOut: return quadEaseInOut(t);
    case EaseKind::CubicIn: return cubicEaseIn(t);
    case EaseKind::CubicOut: return cubicEaseOut(t);
    case EaseKind::CubicInOut: return cubicEaseInOut(t);
  }
  return t;
}

}  // namespace tween

// --- ActionEase -------------------------------------------------------------

ActionEase::~ActionEase() {
  if (_inner) _inner->release();
}

// Takes the inner action's duration, so both end together, and holds a reference that the
// destructor gives back.
bool ActionEase::initWithAction(ActionInterval* inner) {
  if (!inner) {
    logWarning("engine: an easing needs an action to ease");
    return false;
  }
  initWithDuration(inner->getDuration());
  setRetained(_inner, inner);
  return true;
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _inner->startWithTarget(target);
}

// An inner action without a target is left alone; otherwise it stops before this action does.
void ActionEase::stop() {
  if (_inner->getTarget()) _inner->stop();
  ActionInterval::stop();
}

// Back and elastic curves can send the inner action values below 0 or above 1 between the ends.
void ActionEase::update(float t) {
  // The ends pass through exactly, so parts waiting for progress 1 always run.
  _inner->update(t == 0.0f || t == 1.0f ? t : ease(t));
}

// --- Ease<K> ----------------------------------------------------------------

template <EaseKind K>
Ease<K>* Ease<K>::create(ActionInterval* inner)
  requires(!tween::hasRate(K))
{
  // Kinds with neither rate nor period get 0, which `tween::ease` does not read for them.
  return createObject<Ease>(inner, tween::hasPeriod(K) ? tween::kDefaultElasticPeriod : 0.0f);
}

template <EaseKind K>
Ease<K>* Ease<K>::create(ActionInterval* inner, float param)
  requires(tween::hasRate(K) || tween::hasPeriod(K))
{
  return createObject<Ease>(inner, param);
}

template <EaseKind K>
bool Ease<K>::init(ActionInterval* inner, float param) {
  _param = param;
  return initWithAction(inner);
}

// The inner action is cloned too, since it carries its own target and cannot be shared by two
// runs.
template <EaseKind K>
Ease<K>* Ease<K>::clone() const {
  return createObject<Ease>(_inner->clone(), _param);
}

// Playing E backwards needs 1 - E(1 - t) on the reversed inner action, so the kind has to change
// as well: for `cubicEaseIn` that formula is exactly `cubicEaseOut`.
template <EaseKind K>
ActionEase* Ease<K>::reverse() const {
  ActionInterval* back = _inner->reverse();
  if (!back) return nullptr;
  return createObject<Ease<tween::reversed(K)>>(back, _param);
}

// The member templates are defined in this source file, so a kind missing from this list fails to
// link when other sources use it.
template class Ease<EaseKind::In>;
template class Ease<EaseKind::Out>;
template class Ease<EaseKind::InOut>;
template class Ease<EaseKind::ExponentialIn>;
template class Ease<EaseKind::ExponentialOut>;
template class Ease<EaseKind::ExponentialInOut>;
template class Ease<EaseKind::SineIn>;
template class Ease<EaseKind::SineOut>;
template class Ease<EaseKind::SineInOut>;
template class Ease<EaseKind::ElasticIn>;
template class Ease<EaseKind::ElasticOut>;
template class Ease<EaseKind::ElasticInOut>;
template class Ease<EaseKind::BounceIn>;
template class Ease<EaseKind::BounceOut>;
template class Ease<EaseKind::BounceInOut>;
template class Ease<EaseKind::BackIn>;
template class Ease<EaseKind::BackOut>;
template class Ease<EaseKind::BackInOut>;
template class Ease<EaseKind::QuadraticIn>;
template class Ease<EaseKind::QuadraticOut>;
template class Ease<EaseKind::QuadraticInOut>;
template class Ease<EaseKind::CubicIn>;
template class Ease<EaseKind::CubicOut>;
template class Ease<EaseKind::CubicInOut>;

}  // namespace engine
