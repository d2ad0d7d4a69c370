#include "prizes/PrizeLayer.h"

#include "engine/base/Log.h"

int PrizeLayer::openings = 0;

PrizeLayer* PrizeLayer::PrizeCreator(const char*, SceneParametrs* record) {
  auto* layer = new PrizeLayer();
  return finishCreate(layer, layer->initWithParams(record));
}

bool PrizeLayer::initWithParams(SceneParametrs* record) {
  if (!Layer::init()) return false;
  if (record) params = *record;
  return true;
}

void PrizeLayer::onEnter() {
  Layer::onEnter();
  ++openings;
  engine::log("PrizeLayer", "PrizeLayer opened");
}
