#include "ShotTimer.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"

ShotTimer::ShotTimer(double interval, std::string directory)
    : interval_(interval), directory_(std::move(directory)), untilNext_(interval) {
  if (!isOn()) return;
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  if (error)
    engine::warnf("desktop", "cannot make the screenshot folder %s: %s", directory_.c_str(),
                  error.message().c_str());
}

std::string ShotTimer::advance(double dt) {
  if (!isOn() || dt <= 0) return {};
  untilNext_ -= dt;
  // A small allowance: frames of 1/60 s add up to whole seconds only approximately.
  if (untilNext_ > 1e-6) return {};
  // After a long frame the next shot is one interval on, not a burst of the missed ones.
  untilNext_ = untilNext_ + interval_ > 1e-6 ? untilNext_ + interval_ : interval_;
  char name[32];
  std::snprintf(name, sizeof name, "shot-%05d.png", ++taken_);
  return (std::filesystem::path(directory_) / name).string();
}
