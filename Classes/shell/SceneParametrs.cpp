/*
 * Logs each default construction; the fields keep their in-class initial values.
 */
#include "shell/SceneParametrs.h"

#include "engine/base/Log.h"

SceneParametrs::SceneParametrs() {
  engine::log("SceneParametrs", "SceneParametrs");
}
