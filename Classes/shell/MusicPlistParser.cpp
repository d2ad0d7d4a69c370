/*
 * Reads the plist into a local map and returns the track as its own string, since the found
 * pointer lasts no longer than the map.
 */
#include "shell/MusicPlistParser.h"

#include "engine/platform/FileUtils.h"

std::string MusicPlistParser::getTrackName(const std::string& name) {
  engine::ValueMap music = engine::FileUtils::getInstance()->getValueMapFromFile("music.plist");
  const engine::Value* track = music.at("Android").asValueMap().find(name);
  return track ? track->asString() : std::string();
}
