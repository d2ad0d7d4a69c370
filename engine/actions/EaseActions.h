#pragma once

#include "engine/actions/Easing.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

// Eased actions: run an action with its progress bent by a curve (engine/actions/Easing.h), so it
// starts slowly, ends slowly, or both. The duration is the action's own.
//
//   sprite->runAction(EaseInOut::create(MoveBy::create(2, {0, 120}), 2));
//
// Every factory returns null (logged) for a null or endless action. The reverse of an eased action
// is the reversed action under the mirrored curve (in <-> out, in-out stays), so playing an eased
// action and then its reverse retraces the path exactly, backwards in time.
class ActionEase : public ActionInterval {
 public:
  ActionInterval* getInnerAction() const { return inner_.get(); }

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  void stop() override;
  ActionEase* clone() const override = 0;
  ActionEase* reverse() const override = 0;

 protected:
  ActionEase() = default;
  // False (logged, with the action's name) for a null or endless action.
  bool initWithAction(const char* easeName, ActionInterval* action);
  // The curve: eased progress for linear progress, 0 -> 0 and 1 -> 1.
  virtual float ease(float progress) const = 0;
  // The reversed inner action, or null (logged) when it has none.
  ActionInterval* reversedInner() const;
  // The end of every factory: init, then autorelease, or delete and null on failure.
  template <typename Ease>
  static Ease* finishCreate(Ease* ease, const char* easeName, ActionInterval* action) {
    if (!ease->initWithAction(easeName, action)) {
      delete ease;
      return nullptr;
    }
    ease->autorelease();
    return ease;
  }

 private:
  RefPtr<ActionInterval> inner_;
};

// The curves of the eased actions below. A rate is an exponent: 1 is linear, larger bends more.
enum class EaseCurve {
  In,
  Out,
  InOut,
  ExponentialIn,
  ExponentialOut,
  ExponentialInOut,
  SineIn,
  SineOut,
  SineInOut
};

struct EaseCurveInfo {
  const char* actionName;
  bool rated;        // the factory takes a rate
  EaseCurve mirror;  // the curve of the reverse
  float (*apply)(float progress, float rate);
};

namespace ease_curves {
template <float (*Curve)(float)>
float withoutRate(float progress, float) {
  return Curve(progress);
}
}  // namespace ease_curves

// In the order of EaseCurve.
inline constexpr EaseCurveInfo kEaseCurves[] = {
    {"EaseIn", true, EaseCurve::Out, easing::in},          // progress^rate: a slow start
    {"EaseOut", true, EaseCurve::In, easing::out},         // 1 - (1 - progress)^rate: a slow end
    {"EaseInOut", true, EaseCurve::InOut, easing::inOut},  // slow start and slow end
    {"EaseExponentialIn", false, EaseCurve::ExponentialOut, ease_curves::withoutRate<easing::exponentialIn>},
    {"EaseExponentialOut", false, EaseCurve::ExponentialIn, ease_curves::withoutRate<easing::exponentialOut>},
    {"EaseExponentialInOut", false, EaseCurve::ExponentialInOut,
     ease_curves::withoutRate<easing::exponentialInOut>},
    {"EaseSineIn", false, EaseCurve::SineOut, ease_curves::withoutRate<easing::sineIn>},
    {"EaseSineOut", false, EaseCurve::SineIn, ease_curves::withoutRate<easing::sineOut>},
    {"EaseSineInOut", false, EaseCurve::SineInOut, ease_curves::withoutRate<easing::sineInOut>},
};

constexpr const EaseCurveInfo& easeCurveInfo(EaseCurve curve) {
  return kEaseCurves[static_cast<int>(curve)];
}

// An action eased by one curve: `create(action, rate)` for the curves with a rate,
// `create(action)` for the others.
template <EaseCurve Curve>
class EasedAction : public ActionEase {
 public:
  static constexpr const EaseCurveInfo& kCurve = easeCurveInfo(Curve);

  static EasedAction* create(ActionInterval* action, float rate) requires(kCurve.rated) {
    return make(action, rate);
  }
  static EasedAction* create(ActionInterval* action) requires(!kCurve.rated) { return make(action, 1); }
  float getRate() const requires(kCurve.rated) { return rate_; }

  EasedAction* clone() const override { return make(getInnerAction()->clone(), rate_); }
  ActionEase* reverse() const override {
    ActionInterval* back = reversedInner();
    return back ? EasedAction<kCurve.mirror>::make(back, rate_) : nullptr;
  }

 protected:
  EasedAction() = default;
  float ease(float progress) const override { return kCurve.apply(progress, rate_); }

 private:
  template <EaseCurve>
  friend class EasedAction;

  static EasedAction* make(ActionInterval* action, float rate) {
    EasedAction* ease = finishCreate(new EasedAction(), kCurve.actionName, action);
    if (ease) ease->rate_ = rate;
    return ease;
  }

  float rate_ = 1;
};

using EaseIn = EasedAction<EaseCurve::In>;
using EaseOut = EasedAction<EaseCurve::Out>;
using EaseInOut = EasedAction<EaseCurve::InOut>;
using EaseExponentialIn = EasedAction<EaseCurve::ExponentialIn>;
using EaseExponentialOut = EasedAction<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = EasedAction<EaseCurve::ExponentialInOut>;
using EaseSineIn = EasedAction<EaseCurve::SineIn>;
using EaseSineOut = EasedAction<EaseCurve::SineOut>;
using EaseSineInOut = EasedAction<EaseCurve::SineInOut>;

}  // namespace engine
