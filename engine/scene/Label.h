#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/FontFace.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeVisitor.h"
#include "engine/scene/TextLayout.h"

namespace engine {

// A line or block of text drawn with a TrueType font (FreeType).
//
// The font is a file name found through the search paths ("fonts/tahoma.ttf") or a system font
// name ("Helvetica", "Arial"), which maps to the bundled DejaVu Sans; a font file that cannot be
// used is logged and replaced by the bundled font too. The text is UTF-8 and may hold "\n". A box
// of width w and height 0 wraps the text at word boundaries to w and grows downwards; a box with
// a height also fixes the content height, and the vertical alignment places the text inside it.
// The content size comes from the font's real metrics (see TextLayout). Anchor: the centre.
//
//   auto* title = Label::create("Update!", "fonts/Marker Felt.ttf", 42);
//   title->setColor({255, 255, 0});
//   auto* text = Label::create(longText, "Helvetica", 32, Size(500, 0), TextHAlignment::Center,
//                              TextVAlignment::Center);
//
// A renderer draws `getGlyphs()`: each glyph's white coverage bitmap at its origin in node space,
// modulated by the displayed colour and opacity.
class Label : public Node {
 public:
  static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                       Size box = Size(), TextHAlignment hAlign = TextHAlignment::Center,
                       TextVAlignment vAlign = TextVAlignment::Top);

  const char* kindName() const override { return "Label"; }
  void accept(NodeVisitor& visitor) const override { visitor.visit(*this); }
  void describe(ValueMap& fields) const override;

  // --- Text and font ----------------------------------------------------------------------
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // The name as given ("Helvetica", "fonts/tahoma.ttf").
  const std::string& getFontName() const { return fontName_; }
  // The file actually used ("" when no font at all could be opened).
  std::string getFontFilePath() const;
  float getFontSize() const { return fontSize_; }
  void setFontSize(float size);
  // Line spacing and ascent of the font in use (0 without a font).
  float getLineHeight() const;

  // --- Box and alignment ------------------------------------------------------------------
  void setDimensions(Size box);
  Size getDimensions() const { return box_; }
  void setHorizontalAlignment(TextHAlignment alignment);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  void setVerticalAlignment(TextVAlignment alignment);
  TextVAlignment getVerticalAlignment() const { return vAlign_; }

  // --- What a renderer reads --------------------------------------------------------------
  const std::vector<PlacedGlyph>& getGlyphs() const { return layout_.glyphs; }
  std::size_t getLineCount() const { return layout_.lines.size(); }

 protected:
  Label() = default;
  bool initWithText(const std::string& text, const std::string& fontName, float fontSize, Size box,
                    TextHAlignment hAlign, TextVAlignment vAlign);

 private:
  void reloadFace();
  void relayout();

  std::string text_;
  std::string fontName_;
  float fontSize_ = 12;
  Size box_;
  TextHAlignment hAlign_ = TextHAlignment::Center;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  std::shared_ptr<FontFace> face_;  // keeps the glyphs in layout_ alive
  TextLayoutResult layout_;
};

}  // namespace engine
