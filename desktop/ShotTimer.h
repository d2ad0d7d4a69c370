#pragma once

#include <string>

// When the `--shot-every SECONDS DIR` screenshots fall due, and what they are called: one every
// `interval` seconds of game time, DIR/shot-00001.png, DIR/shot-00002.png, ...
//
//   ShotTimer shots(0.5, "out");
//   std::string file = shots.advance(director->getDeltaTime());   // once a frame
//   if (!file.empty()) drawer.writePng(file);
class ShotTimer {
 public:
  ShotTimer() = default;
  // `interval` 0 (or below) switches the screenshots off. The folder is made when missing.
  ShotTimer(double interval, std::string directory);

  bool isOn() const { return interval_ > 0; }
  // Moves the timer on by one frame of `dt` seconds: the next file name when a shot fell due in
  // it (one shot at most, however long the frame), else "".
  std::string advance(double dt);
  int shotsTaken() const { return taken_; }

 private:
  double interval_ = 0;
  std::string directory_;
  double untilNext_ = 0;
  int taken_ = 0;
};
