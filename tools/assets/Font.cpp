/*
 * Turns UTF-8 text into pixel coverage and text measurements through FreeType. Both measure() and
 * render() set the size on the one shared face, decode the text, then walk a pen from glyph to
 * glyph by its advance, without kerning. Since sizing and glyph loading change that face, even the
 * const methods must not run on one Font from two threads at once.
 */
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>
#include <vector>

namespace assets {

// The face belongs to the library, so it has to be released first.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// The lead byte gives the count of continuation bytes, each adding six bits: C3 A9 has one, so 3
// << 6 | 0x29 gives U+00E9. A sequence cut off by the end of the text yields the bits read so far.
std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

// FreeType takes sizes in 1/64 point; at 72 dpi a point is one pixel.
void setSize(FT_Face face, float pixelSize) {
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
}

}  // namespace

Font::Font(const std::string& file) : face_(std::make_unique<Face>()) {
  // If this throws, the already built face_ is destroyed and frees whatever was opened.
  if (FT_Init_FreeType(&face_->library) != 0 ||
      FT_New_Face(face_->library, file.c_str(), 0, &face_->face) != 0) {
    throw std::runtime_error("cannot load font " + file);
  }
}

Font::~Font() = default;

Font::Extent Font::measure(std::string_view text, float pixelSize) const {
  FT_Face face = face_->face;
  setSize(face, pixelSize);
  Extent extent;
  extent.ascent = face->size->metrics.ascender / 64.f;
  // FreeType's descender is negative below the baseline, hence the sign change.
  extent.descent = -face->size->metrics.descender / 64.f;
  for (char32_t code : decodeUtf8(text)) {
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) continue;
    extent.width += face->glyph->advance.x / 64.f;
  }
  return extent;
}

Coverage Font::render(std::string_view text, float pixelSize, float x, float baseline, int pictureWidth,
                      int pictureHeight) const {
  FT_Face face = face_->face;
  Extent extent = measure(text, pixelSize);
  // The spare pixels around the measured box leave room for rounding and for glyphs that reach
  // past their advance.
  int left = static_cast<int>(std::floor(x)) - 2;
  int top = static_cast<int>(std::floor(baseline - extent.ascent)) - 2;
  Coverage out(left, top, static_cast<int>(std::ceil(extent.width)) + 6,
               static_cast<int>(std::ceil(extent.ascent + extent.descent)) + 6);
  setSize(face, pixelSize);
  float pen = x;
  for (char32_t code : decodeUtf8(text)) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int originX = static_cast<int>(std::lround(pen)) + face->glyph->bitmap_left;
    // bitmap_top counts upwards from the baseline while picture rows grow downwards, so it is
    // subtracted.
    int originY = static_cast<int>(std::lround(baseline)) - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column) {
        int px = originX + static_cast<int>(column), py = originY + static_cast<int>(row);
        if (px < 0 || py < 0 || px >= pictureWidth || py >= pictureHeight) continue;
        float value = bitmap.buffer[row * bitmap.pitch + column] / 255.f;
        // Neighbouring glyph boxes may overlap; the larger value keeps a later glyph's blank
        // pixels from erasing an earlier one.
        out.set(px, py, std::max(out.at(px, py), value));
      }
    }
    pen += face->glyph->advance.x / 64.f;
  }
  return out;
}

}  // namespace assets
