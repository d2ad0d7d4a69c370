#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/FontFace.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// One glyph placed in a label: the lower-left corner of its bitmap in the label's node space
// (origin at the label's lower-left content corner, y up), on whole pixels.
struct PlacedGlyph {
  const Glyph* glyph = nullptr;
  Vec2 origin;
};

// Text laid out by TextLayout: the content size and every visible glyph.
struct TextLayoutResult {
  Size size;
  std::vector<PlacedGlyph> glyphs;  // glyphs without pixels (spaces) are left out
  std::vector<std::u32string> lines;
};

// Lays text out in lines with a face's real metrics.
//
// Lines break at "\n". With a box width (> 0) a line also breaks before the word that would cross
// the width; a single word wider than the box breaks between characters. The content size is the
// box where it is given, else the widest line by the number of lines times the line height; empty
// text has zero width (and zero height without a box height). Lines are aligned horizontally
// inside the content width; the block of lines is aligned vertically inside a box height larger
// than the text (otherwise it hangs from the top).
//
//   auto result = TextLayout::layout(*face, "Hello\nworld", Size(200, 0), TextHAlignment::Center,
//                                    TextVAlignment::Top);
class TextLayout {
 public:
  static TextLayoutResult layout(FontFace& face, std::string_view utf8, Size box, TextHAlignment hAlign,
                                 TextVAlignment vAlign);
  // Pen advance of one line, kerning included.
  static float lineWidth(FontFace& face, const std::u32string& line);
  // UTF-8 to code points; malformed bytes become U+FFFD. "\r" is dropped.
  static std::u32string decodeUtf8(std::string_view utf8);

 private:
  static std::vector<std::u32string> breakLines(FontFace& face, const std::u32string& text, float maxWidth);
  static void wrapParagraph(FontFace& face, const std::u32string& paragraph, float maxWidth,
                            std::vector<std::u32string>& lines);
};

}  // namespace engine
