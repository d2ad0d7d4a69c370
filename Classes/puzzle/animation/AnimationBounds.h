#pragma once

#include <string>

// The largest counts and durations a level's animation list may ask for. The lists that ship with
// the game stay far below them (a few frames per sheet, tens of particles and repeats, durations of
// a few minutes at most); a value beyond one is a typo that would freeze the finished picture or
// exhaust memory, since frame counts and particle totals size loops and allocations and repeat
// counts multiply the work of every frame. Such a value is cut to its bound with a warning.
//
//   const int frames = AnimationBounds::bounded(20000, AnimationBounds::kFrames, "the frames of eye",
//                                               "FramesCount");   // 999, with a warning
class AnimationBounds {
 public:
  // The tag of every log line the picture animation writes, its warnings of cut values first.
  static constexpr const char* kLogTag = "CustomAnimation";

  struct Bound {
    const char* unit;  // what is counted, for the warning
    double most;       // the largest size a value may have
  };
  // Frames of one frame animation: frame names carry two digits or more, up to three here.
  static constexpr Bound kFrames{"frames", 999};
  // Particles of one emitter alive at once.
  static constexpr Bound kParticles{"particles", 5000};
  // Repetitions of a move, a turn or a sequence.
  static constexpr Bound kRepeats{"repeats", 1000};
  // Any duration, delay or time per frame, in seconds; an hour, far longer than anyone looks at
  // a finished picture. A negative duration (a strip's direction) is bounded by its size.
  static constexpr Bound kSeconds{"seconds", 3600};

  // `value`, or the bound with the value's sign when the value is larger, with a warning naming the
  // entry `where` and its key `key`.
  static int bounded(int value, const Bound& bound, const std::string& where, const std::string& key);
  static float bounded(float value, const Bound& bound, const std::string& where, const std::string& key);
};
