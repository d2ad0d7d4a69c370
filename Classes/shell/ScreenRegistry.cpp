/*
 * Keeps one table from screen kind to the functions that make its scene and list its pictures. A
 * screen registered with add is wrapped so that it is stored in the same form as one registered
 * with addScene, and createScene and pictureFiles both read the table through find. open is
 * createScene followed by the director's scene change.
 */
#include "shell/ScreenRegistry.h"

#include <map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Director.h"

namespace {

constexpr const char* kTag = "ScreenRegistry";

struct Entry {
  ScreenRegistry::SceneMaker makeScene;
  ScreenRegistry::PictureList pictures;
};

// The table is built on first use, so registering a kind does not depend on the order in which
// sources are initialised.
std::map<ScreenEnum, Entry>& entries() {
  static std::map<ScreenEnum, Entry> registered;
  return registered;
}

const Entry* find(ScreenEnum kind) {
  auto found = entries().find(kind);
  return found == entries().end() ? nullptr : &found->second;
}

}  // namespace

void ScreenRegistry::add(ScreenEnum kind, ScreenMaker makeScreen, PictureList pictures) {
  addScene(
      kind,
      [makeScreen = std::move(makeScreen)](const SceneParametrs* record) {
        // The maker goes in as a callback and is not called here, so that the scene can exist
        // before its screen.
        return engine::Scene::createWith([&] { return makeScreen(record); });
      },
      std::move(pictures));
}

void ScreenRegistry::addScene(ScreenEnum kind, SceneMaker makeScene, PictureList pictures) {
  entries()[kind] = Entry{std::move(makeScene), std::move(pictures)};
}

void ScreenRegistry::clear() {
  entries().clear();
}

engine::Scene* ScreenRegistry::createScene(ScreenEnum kind, const SceneParametrs* record) {
  const Entry* entry = find(kind);
  if (!entry) {
    engine::warnf(kTag, "no screen is registered as kind %d: nothing opens", static_cast<int>(kind));
    return nullptr;
  }
  return entry->makeScene(record);
}

void ScreenRegistry::open(ScreenEnum kind, const SceneParametrs* record) {
  if (engine::Scene* scene = createScene(kind, record)) engine::Director::getInstance()->replaceScene(scene);
}

std::vector<std::string> ScreenRegistry::pictureFiles(ScreenEnum kind, const SceneParametrs* record) {
  const Entry* entry = find(kind);
  // A kind without a list holds an empty function, and calling that would throw.
  return entry && entry->pictures ? entry->pictures(record) : std::vector<std::string>{};
}
