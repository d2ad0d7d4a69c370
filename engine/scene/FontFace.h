#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One rendered character of a face: a coverage bitmap and where it sits relative to the pen.
struct Glyph {
  unsigned index = 0;  // the face's own glyph index (kerning pairs are looked up by it)
  int width = 0;       // bitmap size in pixels (0 x 0 for a space)
  int height = 0;
  float bearingX = 0;  // pen position to the bitmap's left edge
  float bearingY = 0;  // baseline up to the bitmap's top edge
  float advance = 0;   // pen movement to the next character
  // White premultiplied pixels in the engine's texture format (see Image): the coverage is in every
  // channel, so a renderer draws the glyph as a texture modulated by the text colour. Rows run top
  // to bottom.
  std::vector<std::uint32_t> pixels;
};

// A TrueType face opened at one pixel size, rendering glyphs on demand and keeping them.
//
// One design point is one pixel: a label of size 24 is drawn from glyphs rendered at 24 pixels per
// em. Glyphs live as long as the face and never move, so a label may keep pointers to them while it
// holds the face. Faces are shared through FontCache.
//
//   auto face = FontFace::open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
//   const Glyph& a = face->glyph(U'a');
class FontFace {
 public:
  // Null (with a log line) when the file is missing or is not a font FreeType can read.
  static std::shared_ptr<FontFace> open(const std::string& path, float size);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // --- Metrics (pixels) -------------------------------------------------------------------
  const std::string& path() const { return path_; }
  float size() const { return size_; }
  float ascender() const { return ascender_; }      // baseline to the top of the tallest glyphs
  float descender() const { return descender_; }    // baseline to the lowest point (negative)
  float lineHeight() const { return lineHeight_; }  // baseline-to-baseline distance

  // --- Glyphs -----------------------------------------------------------------------------
  // Rendered on first use. A character the face lacks gives the face's missing-glyph box.
  const Glyph& glyph(char32_t character);
  // Extra pen movement between two glyphs (by their indices); 0 for faces without kerning.
  float kerning(unsigned leftIndex, unsigned rightIndex) const;
  std::size_t cachedGlyphCount() const { return glyphs_.size(); }

 private:
  struct Handles;
  FontFace(std::string path, float size, std::unique_ptr<Handles> handles);
  Glyph render(char32_t character);

  std::string path_;
  float size_;
  float ascender_ = 0;
  float descender_ = 0;
  float lineHeight_ = 0;
  std::unique_ptr<Handles> handles_;
  std::unordered_map<char32_t, Glyph> glyphs_;  // node-based: references stay valid as it grows
};

}  // namespace engine
