#pragma once
// Easings: the pure curves (namespace tween) and the actions that bend the
// progress of an inner interval action with them.
//
//     node->runAction(EaseBackOut::create(MoveBy::create(1, Vec2(0, -300))));
//
// Every curve maps 0 to 0 and 1 to 1. Back and elastic curves leave [0, 1]
// on the way, so the inner action overshoots.

#include "engine/scene/Action.h"

namespace engine {

enum class EaseKind {
  In, Out, InOut,  // power curves with a rate
  ExponentialIn, ExponentialOut, ExponentialInOut,
  SineIn, SineOut, SineInOut,
  ElasticIn, ElasticOut, ElasticInOut,  // with a period
  BounceIn, BounceOut, BounceInOut,
  BackIn, BackOut, BackInOut,
  QuadraticIn, QuadraticOut, QuadraticInOut,
  CubicIn, CubicOut, CubicInOut,
};

namespace tween {

constexpr float kDefaultElasticPeriod = 0.3f;
constexpr float kBackOvershoot = 1.70158f;

float linear(float t);
// t^rate, t^(1/rate), and the two halves joined.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float expoEaseIn(float t);
float expoEaseOut(float t);
float expoEaseInOut(float t);
float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);
float elasticEaseIn(float t, float period = kDefaultElasticPeriod);
float elasticEaseOut(float t, float period = kDefaultElasticPeriod);
float elasticEaseInOut(float t, float period = kDefaultElasticPeriod);
float bounceEaseIn(float t);
float bounceEaseOut(float t);
float bounceEaseInOut(float t);
float backEaseIn(float t);
float backEaseOut(float t);
float backEaseInOut(float t);
float quadEaseIn(float t);
float quadEaseOut(float t);
float quadEaseInOut(float t);
float cubicEaseIn(float t);
float cubicEaseOut(float t);
float cubicEaseInOut(float t);

// The curve of a kind; `param` is the rate or the period where the kind has one.
float ease(EaseKind kind, float t, float param);

// Which extra number a kind takes.
constexpr bool hasRate(EaseKind k) { return k == EaseKind::In || k == EaseKind::Out || k == EaseKind::InOut; }
constexpr bool hasPeriod(EaseKind k) {
  return k == EaseKind::ElasticIn || k == EaseKind::ElasticOut || k == EaseKind::ElasticInOut;
}
// The kind that plays the curve backwards in time: In <-> Out, InOut stays.
constexpr EaseKind reversed(EaseKind k) {
  switch (k) {
    case EaseKind::In: return EaseKind::Out;
    case EaseKind::Out: return EaseKind::In;
    case EaseKind::ExponentialIn: return EaseKind::ExponentialOut;
    case EaseKind::ExponentialOut: return EaseKind::ExponentialIn;
    case EaseKind::SineIn: return EaseKind::SineOut;
    case EaseKind::SineOut: return EaseKind::SineIn;
    case EaseKind::ElasticIn: return EaseKind::ElasticOut;
    case EaseKind::ElasticOut: return EaseKind::ElasticIn;
    case EaseKind::BounceIn: return EaseKind::BounceOut;
    case EaseKind::BounceOut: return EaseKind::BounceIn;
    case EaseKind::BackIn: return EaseKind::BackOut;
    case EaseKind::BackOut: return EaseKind::BackIn;
    case EaseKind::QuadraticIn: return EaseKind::QuadraticOut;
    case EaseKind::QuadraticOut: return EaseKind::QuadraticIn;
    case EaseKind::CubicIn: return EaseKind::CubicOut;
    case EaseKind::CubicOut: return EaseKind::CubicIn;
    default: return k;  // the in-out curves are their own mirror
  }
}

}  // namespace tween

// Runs an inner interval action with eased progress.
class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;
  ActionInterval* getInnerAction() const { return _inner; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  virtual float ease(float t) const = 0;
  ActionEase* clone() const override = 0;
  ActionEase* reverse() const override = 0;

 protected:
  bool initWithAction(ActionInterval* inner);
  ActionInterval* _inner = nullptr;
};

template <EaseKind K>
class Ease final : public ActionEase {
 public:
  // Null when `inner` is null.
  static Ease* create(ActionInterval* inner)
    requires(!tween::hasRate(K));
  // The rate of a power curve, or the period of an elastic one.
  static Ease* create(ActionInterval* inner, float param)
    requires(tween::hasRate(K) || tween::hasPeriod(K));

  bool init(ActionInterval* inner, float param);
  float ease(float t) const override { return tween::ease(K, t, _param); }
  float getRate() const
    requires(tween::hasRate(K))
  { return _param; }
  float getPeriod() const
    requires(tween::hasPeriod(K))
  { return _param; }
  Ease* clone() const override;
  // The opposite curve over the reversed inner action; null when the inner one cannot reverse.
  ActionEase* reverse() const override;

 private:
  float _param = 0;
};

using EaseIn = Ease<EaseKind::In>;
using EaseOut = Ease<EaseKind::Out>;
using EaseInOut = Ease<EaseKind::InOut>;
using EaseExponentialIn = Ease<EaseKind::ExponentialIn>;
using EaseExponentialOut = Ease<EaseKind::ExponentialOut>;
using EaseExponentialInOut = Ease<EaseKind::ExponentialInOut>;
using EaseSineIn = Ease<EaseKind::SineIn>;
using EaseSineOut = Ease<EaseKind::SineOut>;
using EaseSineInOut = Ease<EaseKind::SineInOut>;
using EaseElasticIn = Ease<EaseKind::ElasticIn>;
using EaseElasticOut = Ease<EaseKind::ElasticOut>;
using EaseElasticInOut = Ease<EaseKind::ElasticInOut>;
using EaseBounceIn = Ease<EaseKind::BounceIn>;
using EaseBounceOut = Ease<EaseKind::BounceOut>;
using EaseBounceInOut = Ease<EaseKind::BounceInOut>;
using EaseBackIn = Ease<EaseKind::BackIn>;
using EaseBackOut = Ease<EaseKind::BackOut>;
using EaseBackInOut = Ease<EaseKind::BackInOut>;
using EaseQuadraticActionIn = Ease<EaseKind::QuadraticIn>;
using EaseQuadraticActionOut = Ease<EaseKind::QuadraticOut>;
using EaseQuadraticActionInOut = Ease<EaseKind::QuadraticInOut>;
using EaseCubicActionIn = Ease<EaseKind::CubicIn>;
using EaseCubicActionOut = Ease<EaseKind::CubicOut>;
using EaseCubicActionInOut = Ease<EaseKind::CubicInOut>;

}  // namespace engine
