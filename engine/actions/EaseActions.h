#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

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

// An eased action whose curve has a rate (an exponent: 1 is linear, larger bends more).
class EaseRateAction : public ActionEase {
 public:
  float getRate() const { return rate_; }

 protected:
  EaseRateAction() = default;

  float rate_ = 1;
};

// progress^rate: a slow start.
class EaseIn : public EaseRateAction {
 public:
  static EaseIn* create(ActionInterval* action, float rate);
  EaseIn* clone() const override;
  ActionEase* reverse() const override;

 protected:
  EaseIn() = default;
  float ease(float progress) const override;
};

// 1 - (1 - progress)^rate: a slow end.
class EaseOut : public EaseRateAction {
 public:
  static EaseOut* create(ActionInterval* action, float rate);
  EaseOut* clone() const override;
  ActionEase* reverse() const override;

 protected:
  EaseOut() = default;
  float ease(float progress) const override;
};

// Slow start and slow end.
class EaseInOut : public EaseRateAction {
 public:
  static EaseInOut* create(ActionInterval* action, float rate);
  EaseInOut* clone() const override;
  ActionEase* reverse() const override;

 protected:
  EaseInOut() = default;
  float ease(float progress) const override;
};

class EaseExponentialIn : public ActionEase {
 public:
  static EaseExponentialIn* create(ActionInterval* action);
  EaseExponentialIn* clone() const override;
  ActionEase* reverse() const override;

 protected:
  EaseExponentialIn() = default;
  float ease(float progress) const override;
};

class EaseExponentialOut : public ActionEase {
 public:
  static EaseExponentialOut* create(ActionInterval* action);
  EaseExponentialOut* clone() const override;
  ActionEase* reverse() const override;

 protected:
  EaseExponentialOut() = default;
  float ease(float progress) const override;
};

class EaseExponentialInOut : public ActionEase {
 public:
  static EaseExponentialInOut* create(ActionInterval* action);
  EaseExponentialInOut* clone() const override;
  ActionEase* reverse() const override;

 protected:
  EaseExponentialInOut() = default;
  float ease(float progress) const override;
};

class EaseSineIn : public ActionEase {
 public:
  static EaseSineIn* create(ActionInterval* action);
  EaseSineIn* clone() const override;
  ActionEase* reverse() const override;

 protected:
  EaseSineIn() = default;
  float ease(float progress) const override;
};

class EaseSineOut : public ActionEase {
 public:
  static EaseSineOut* create(ActionInterval* action);
  EaseSineOut* clone() const override;
  ActionEase* reverse() const override;

 protected:
  EaseSineOut() = default;
  float ease(float progress) const override;
};

class EaseSineInOut : public ActionEase {
 public:
  static EaseSineInOut* create(ActionInterval* action);
  EaseSineInOut* clone() const override;
  ActionEase* reverse() const override;

 protected:
  EaseSineInOut() = default;
  float ease(float progress) const override;
};

}  // namespace engine
