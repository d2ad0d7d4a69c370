#include "engine/actions/EaseActions.h"

#include "engine/actions/ActionSupport.h"
#include "engine/actions/Easing.h"

namespace engine {

bool ActionEase::initWithAction(const char* easeName, ActionInterval* action) {
  if (!action || isEndless(*action)) {
    logBadActionArgument(easeName, action ? "cannot ease an endless action" : "no action to ease");
    return false;
  }
  inner_ = action;
  return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::update(float progress) {
  inner_->update(ease(progress));
}

void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

ActionInterval* ActionEase::reversedInner() const {
  ActionInterval* back = inner_->reverse();
  if (!back) logNoReverse("an eased action (its action)");
  return back;
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
  EaseIn* ease = finishCreate(new EaseIn(), "EaseIn", action);
  if (ease) ease->rate_ = rate;
  return ease;
}

EaseIn* EaseIn::clone() const {
  return create(getInnerAction()->clone(), rate_);
}

ActionEase* EaseIn::reverse() const {
  ActionInterval* back = reversedInner();
  return back ? EaseOut::create(back, rate_) : nullptr;
}

float EaseIn::ease(float progress) const {
  return easing::in(progress, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
  EaseOut* ease = finishCreate(new EaseOut(), "EaseOut", action);
  if (ease) ease->rate_ = rate;
  return ease;
}

EaseOut* EaseOut::clone() const {
  return create(getInnerAction()->clone(), rate_);
}

ActionEase* EaseOut::reverse() const {
  ActionInterval* back = reversedInner();
  return back ? EaseIn::create(back, rate_) : nullptr;
}

float EaseOut::ease(float progress) const {
  return easing::out(progress, rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
  EaseInOut* ease = finishCreate(new EaseInOut(), "EaseInOut", action);
  if (ease) ease->rate_ = rate;
  return ease;
}

EaseInOut* EaseInOut::clone() const {
  return create(getInnerAction()->clone(), rate_);
}

ActionEase* EaseInOut::reverse() const {
  ActionInterval* back = reversedInner();
  return back ? EaseInOut::create(back, rate_) : nullptr;
}

float EaseInOut::ease(float progress) const {
  return easing::inOut(progress, rate_);
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
  return finishCreate(new EaseExponentialIn(), "EaseExponentialIn", action);
}

EaseExponentialIn* EaseExponentialIn::clone() const {
  return create(getInnerAction()->clone());
}

ActionEase* EaseExponentialIn::reverse() const {
  ActionInterval* back = reversedInner();
  return back ? EaseExponentialOut::create(back) : nullptr;
}

float EaseExponentialIn::ease(float progress) const {
  return easing::exponentialIn(progress);
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
  return finishCreate(new EaseExponentialOut(), "EaseExponentialOut", action);
}

EaseExponentialOut* EaseExponentialOut::clone() const {
  return create(getInnerAction()->clone());
}

ActionEase* EaseExponentialOut::reverse() const {
  ActionInterval* back = reversedInner();
  return back ? EaseExponentialIn::create(back) : nullptr;
}

float EaseExponentialOut::ease(float progress) const {
  return easing::exponentialOut(progress);
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
  return finishCreate(new EaseExponentialInOut(), "EaseExponentialInOut", action);
}

EaseExponentialInOut* EaseExponentialInOut::clone() const {
  return create(getInnerAction()->clone());
}

ActionEase* EaseExponentialInOut::reverse() const {
  ActionInterval* back = reversedInner();
  return back ? EaseExponentialInOut::create(back) : nullptr;
}

float EaseExponentialInOut::ease(float progress) const {
  return easing::exponentialInOut(progress);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
  return finishCreate(new EaseSineIn(), "EaseSineIn", action);
}

EaseSineIn* EaseSineIn::clone() const {
  return create(getInnerAction()->clone());
}

ActionEase* EaseSineIn::reverse() const {
  ActionInterval* back = reversedInner();
  return back ? EaseSineOut::create(back) : nullptr;
}

float EaseSineIn::ease(float progress) const {
  return easing::sineIn(progress);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
  return finishCreate(new EaseSineOut(), "EaseSineOut", action);
}

EaseSineOut* EaseSineOut::clone() const {
  return create(getInnerAction()->clone());
}

ActionEase* EaseSineOut::reverse() const {
  ActionInterval* back = reversedInner();
  return back ? EaseSineIn::create(back) : nullptr;
}

float EaseSineOut::ease(float progress) const {
  return easing::sineOut(progress);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
  return finishCreate(new EaseSineInOut(), "EaseSineInOut", action);
}

EaseSineInOut* EaseSineInOut::clone() const {
  return create(getInnerAction()->clone());
}

ActionEase* EaseSineInOut::reverse() const {
  ActionInterval* back = reversedInner();
  return back ? EaseSineInOut::create(back) : nullptr;
}

float EaseSineInOut::ease(float progress) const {
  return easing::sineInOut(progress);
}

}  // namespace engine
