/*
 * Changes a node's colour over time, either towards a fixed colour or by signed amounts per
 * channel. Both actions record the colour when they start and compute each update from that
 * record, so colours set by other code meanwhile are overwritten. Blending towards a colour rounds
 * to the nearest value, while adding amounts truncates the step and wraps within 8 bits.
 */
#include "engine/actions/TintActions.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

std::uint8_t blendChannel(std::uint8_t from, std::uint8_t to, float progress) {
  // Rounds to nearest, so a blended 127.5 becomes 128 where a bare cast would cut it to 127.
  return static_cast<std::uint8_t>(std::lround(interpolate(from, to, progress)));
}

// The low 8 bits of start + delta * progress (two's complement, so -1 gives 255).
std::uint8_t wrapChannel(std::uint8_t from, int delta, float progress) {
  // Delta 255 at progress 0.5 gives a step of 127; from 255 that makes 382, which wraps to 126. At
  // the end the integer delta is used directly, so float rounding or a progress above 1 cannot
  // alter the final colour.
  int step = progress >= 1 ? delta : static_cast<int>(static_cast<float>(delta) * progress);
  return static_cast<std::uint8_t>((from + step) & 0xFF);
}

}  // namespace

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
  auto* action = new TintTo();
  action->initWithDuration(checkedDuration("TintTo", duration));
  action->end_ = color;
  action->autorelease();
  return action;
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(float progress) {
  if (!target_) return;
  target_->setColor({blendChannel(start_.r, end_.r, progress), blendChannel(start_.g, end_.g, progress),
                     blendChannel(start_.b, end_.b, progress)});
}

TintTo* TintTo::clone() const {
  return create(duration_, end_);
}

TintTo* TintTo::reverse() const {
  logNoReverse("TintTo");
  return nullptr;
}

TintBy* TintBy::create(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
  auto* action = new TintBy();
  action->initWithDuration(checkedDuration("TintBy", duration));
  action->deltaRed_ = deltaRed;
  action->deltaGreen_ = deltaGreen;
  action->deltaBlue_ = deltaBlue;
  action->autorelease();
  return action;
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintBy::update(float progress) {
  if (!target_) return;
  target_->setColor({wrapChannel(start_.r, deltaRed_, progress), wrapChannel(start_.g, deltaGreen_, progress),
                     wrapChannel(start_.b, deltaBlue_, progress)});
}

TintBy* TintBy::clone() const {
  return create(duration_, deltaRed_, deltaGreen_, deltaBlue_);
}

// Wrapping loses nothing over a full run: 200 plus 100 wraps to 44, and 44 minus 100 wraps back to
// 200.
TintBy* TintBy::reverse() const {
  return create(duration_, -deltaRed_, -deltaGreen_, -deltaBlue_);
}

}  // namespace engine
