/*
 * Keeps a label's text settings and rebuilds its layout when they change. A new font size goes
 * through reloadFace, which fetches a face and then calls relayout; text, box and alignment
 * changes call relayout directly, and it sets the content size.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/scene/FontCache.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size box,
                     TextHAlignment hAlign, TextVAlignment vAlign) {
  auto* label = new Label();
  return finishCreate(label, label->initWithText(text, fontName, fontSize, box, hAlign, vAlign));
}

bool Label::initWithText(const std::string& text, const std::string& fontName, float fontSize, Size box,
                         TextHAlignment hAlign, TextVAlignment vAlign) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  text_ = text;
  fontName_ = fontName;
  fontSize_ = fontSize;
  box_ = box;
  hAlign_ = hAlign;
  vAlign_ = vAlign;
  // Must come after the fields above, since it reads the font, text, box and alignment.
  reloadFace();
  return true;
}

void Label::describe(ValueMap& fields) const {
  Node::describe(fields);
  fields["text"] = Value(text_);
}

std::string Label::getFontFilePath() const {
  return face_ ? face_->path() : std::string();
}

float Label::getLineHeight() const {
  return face_ ? face_->lineHeight() : 0;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  reloadFace();
}

void Label::setDimensions(Size box) {
  box_ = box;
  relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
  hAlign_ = alignment;
  relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
  vAlign_ = alignment;
  relayout();
}

void Label::reloadFace() {
  // Replacing face_ may free the glyphs that layout_ still points to, so relayout has to run
  // before anything reads the layout.
  face_ = FontCache::getInstance().faceFor(fontName_, fontSize_);
  if (!face_) warnf("Label", "no font for \"%s\": the text is not shown", text_.c_str());
  relayout();
}

void Label::relayout() {
  if (face_) {
    layout_ = TextLayout::layout(*face_, text_, box_, hAlign_, vAlign_);
  } else {
    // Without a face the old glyphs are dropped and the box alone gives the content size; a 500 x
    // 0 box stays 500 x 0.
    layout_ = TextLayoutResult{};
    layout_.size = box_;
  }
  setContentSize(layout_.size);
}

}  // namespace engine
