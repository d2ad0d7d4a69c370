#pragma once

namespace engine::easing {

// Easing curves: each maps progress 0..1 onto 0..1, with 0 -> 0 and 1 -> 1 exactly. Every "out"
// curve is the mirror of its "in" curve (out(t) = 1 - in(1 - t)) and every "in-out" curve is its
// own mirror, which is what makes an eased action's reverse retrace it exactly.

// t^rate: starts slowly (rate > 1).
float in(float t, float rate);
// 1 - (1 - t)^rate: ends slowly.
float out(float t, float rate);
// The in curve over the first half, the out curve over the second.
float inOut(float t, float rate);

// 2^(10 (t - 1)) (0 at t = 0): a very slow start, then a steep rise.
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

// 1 - cos(t pi / 2): a gentle start.
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

}  // namespace engine::easing
