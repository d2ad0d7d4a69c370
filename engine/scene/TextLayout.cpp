/*
 * Places text as glyph positions inside a box. layout decodes the UTF-8, has breakLines split it
 * at newlines and wrapParagraph at spaces, measures the lines, then walks a pen along each one.
 * Positions have y up from the bottom of the box. The result stores pointers to glyphs obtained
 * from the face, so it is usable only as long as the face keeps those glyphs.
 */
#include "engine/scene/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the UTF-8 sequence a lead byte opens (0 for a byte that cannot lead one).
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could open only overlong forms, and bytes above F4 only values past the Unicode
  // range.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::u32string TextLayout::decodeUtf8(std::string_view utf8) {
  std::u32string out;
  // A code point takes at least one byte, so this is enough room for the whole string.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = sequenceLength(lead);
    if (length == 0 || i + length > utf8.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The shift strips the length marker from the lead byte: 0x1F, 0x0F or 0x07 for two, three or
    // four bytes. E2 82 AC starts as 2, grows to 0x82 and ends as 0x20AC.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(utf8[i + k]);
      if (!isContinuation(byte)) {
        valid = false;
        break;
      }
      code = (code << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || code < minimum[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      out.push_back(kReplacement);
      // Skips one byte, not the whole sequence, so a good character after a broken lead survives:
      // C3 41 gives a replacement and then 'A'.
      ++i;
      continue;
    }
    // Dropping carriage returns makes CR LF endings read as a plain newline.
    if (code != U'\r') out.push_back(code);
    i += length;
  }
  return out;
}

// layout advances its pen by the same kerning and advance sums; change both together or centred
// and right-aligned lines will shift.
float TextLayout::lineWidth(FontFace& face, const std::u32string& line) {
  float width = 0;
  unsigned previous = 0;
  for (char32_t character : line) {
    const Glyph& glyph = face.glyph(character);
    width += face.kerning(previous, glyph.index) + glyph.advance;
    previous = glyph.index;
  }
  return width;
}

// Greedy: a word joins the line while it fits. With glyphs 10 wide, no kerning and a limit of 50,
// "ab cdefghi" becomes "ab", "cdefg" and "hi", and the next word may still join "hi".
void TextLayout::wrapParagraph(FontFace& face, const std::u32string& paragraph, float maxWidth,
                               std::vector<std::u32string>& lines) {
  std::u32string line;
  std::size_t start = 0;
  // The equal case handles a trailing space, which yields one last empty word; substr accepts a
  // start equal to the size.
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(U' ', start);
    if (end == std::u32string::npos) end = paragraph.size();
    std::u32string word = paragraph.substr(start, end - start);
    std::u32string candidate = line.empty() ? word : line + U' ' + word;
    if (line.empty() || lineWidth(face, candidate) <= maxWidth) {
      line = std::move(candidate);
    } else {
      lines.push_back(std::move(line));
      line = std::move(word);
    }
    // A word wider than the box on its own is cut between characters.
    while (lineWidth(face, line) > maxWidth && line.size() > 1) {
      // Starting at one guarantees progress: a single character wider than the box gets a line to
      // itself and sticks out.
      std::size_t fit = 1;
      while (fit < line.size() && lineWidth(face, line.substr(0, fit + 1)) <= maxWidth) ++fit;
      lines.push_back(line.substr(0, fit));
      line.erase(0, fit);
    }
    start = end + 1;
  }
  lines.push_back(std::move(line));
}

std::vector<std::u32string> TextLayout::breakLines(FontFace& face, const std::u32string& text,
                                                   float maxWidth) {
  std::vector<std::u32string> lines;
  // Empty text has no lines, whereas a lone newline gives two empty ones.
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find(U'\n', start), text.size());
    const std::u32string paragraph = text.substr(start, end - start);
    if (maxWidth > 0 && !paragraph.empty()) {
      wrapParagraph(face, paragraph, maxWidth, lines);
    } else {
      // Also taken for blank paragraphs, which must keep their line of height.
      lines.push_back(paragraph);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

TextLayoutResult TextLayout::layout(FontFace& face, std::string_view utf8, Size box, TextHAlignment hAlign,
                                    TextVAlignment vAlign) {
  TextLayoutResult result;
  result.lines = breakLines(face, decodeUtf8(utf8), box.width);

  std::vector<float> widths;
  float widest = 0;
  for (const auto& line : result.lines) {
    widths.push_back(lineWidth(face, line));
    widest = std::max(widest, widths.back());
  }
  const float textHeight = static_cast<float>(result.lines.size()) * face.lineHeight();
  // A box side of zero or less shrinks to the text; a positive side is kept even when the text is
  // larger.
  result.size = Size(box.width > 0 ? box.width : std::ceil(widest), box.height > 0 ? box.height : textHeight);

  // Clamped so that text taller than the box starts at its top and runs out at the bottom,
  // whatever the alignment.
  const float spare = std::max(0.f, result.size.height - textHeight);
  const float drop = vAlign == TextVAlignment::Top ? 0 : vAlign == TextVAlignment::Center ? spare / 2 : spare;
  for (std::size_t k = 0; k < result.lines.size(); ++k) {
    const float room = result.size.width - widths[k];
    float penX = hAlign == TextHAlignment::Left ? 0 : hAlign == TextHAlignment::Center ? room / 2 : room;
    // With height 40, no drop, ascender 12 and line height 20, the baselines lie at 28 and 8.
    const float baseline =
        std::round(result.size.height - drop - face.ascender() - static_cast<float>(k) * face.lineHeight());
    unsigned previous = 0;
    for (char32_t character : result.lines[k]) {
      const Glyph& glyph = face.glyph(character);
      penX += face.kerning(previous, glyph.index);
      previous = glyph.index;
      // Glyphs without pixels, such as a space, only move the pen.
      if (!glyph.pixels.empty()) {
        // The position is the bitmap's lower-left corner. Only the stored x is rounded; penX keeps
        // its fraction so rounding errors do not add up along the line.
        result.glyphs.push_back(
            {&glyph, Vec2(std::round(penX + glyph.bearingX), baseline + glyph.bearingY - glyph.height)});
      }
      penX += glyph.advance;
    }
  }
  return result;
}

}  // namespace engine
