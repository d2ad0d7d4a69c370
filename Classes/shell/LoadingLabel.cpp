#include "shell/LoadingLabel.h"

#include "engine/actions/FadeActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/stage/Director.h"

engine::Label* LoadingLabel::create() {
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  engine::Label* text = engine::Label::create(kText, kFont, window.height / 10);
  if (!text) return nullptr;
  text->setColor(engine::Color3B(255, 255, 0));
  text->setPosition(window.width / 2, window.height / 2);
  engine::FadeIn* fadeIn = engine::FadeIn::create(kFadeSeconds);
  // One round is the fade-in plus its reverse, 1 s each, so the text blinks every 2 s.
  text->runAction(engine::RepeatForever::create(engine::Sequence::create(fadeIn, fadeIn->reverse())));
  return text;
}
