#pragma once

// The children of the play layer (the host) that the picture animation works with. The play screen
// puts the picture and the two background tiles there before the animation runs; the smoke emitter
// and the houses' clouds are tagged by the animation itself.
struct AnimationTags {
  // The finished picture, anchored at its centre: parent or reference point of what is animated.
  static constexpr int kPicture = 101;
  static constexpr int kFirstTile = 111;
  static constexpr int kSecondTile = 222;
  static constexpr int kSmoke = 999;
  static constexpr int kCloud = 1;
};
