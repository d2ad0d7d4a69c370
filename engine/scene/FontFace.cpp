/*
 * Opens font files with FreeType and turns characters into white coverage bitmaps with their
 * metrics. open sets the pixel size once, and the metrics, glyphs and kerning are all read at that
 * size. glyph keeps what render produces, so each character is rasterised once per face. FreeType
 * reports many lengths in 26.6 fixed point, which fromFixed26_6 turns into pixels.
 */
#include "engine/scene/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FrameBuffer.h"

namespace engine {

namespace {

constexpr const char* kTag = "FontFace";

// The FreeType library, shared by every face: a face keeps it alive, so it outlives them all even
// while static objects are being destroyed.
struct FreeTypeLibrary {
  FT_Library library = nullptr;
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&library) != 0) {
      // A failed start is kept as null and not retried; open then returns null for every font.
      library = nullptr;
      warn(kTag, "FreeType could not be initialised");
    }
  }
  ~FreeTypeLibrary() {
    if (library) FT_Done_FreeType(library);
  }
};

std::shared_ptr<FreeTypeLibrary> sharedLibrary() {
  static auto library = std::make_shared<FreeTypeLibrary>();
  return library;
}

float fromFixed26_6(FT_Pos value) {
  // 26.6 values count 64ths of a pixel: 672 becomes 10.5.
  return static_cast<float>(value) / 64.f;
}

// Coverage of one bitmap pixel on 0..255, whatever FreeType's pixel mode.
std::uint8_t coverageAt(const FT_Bitmap& bitmap, int x, int y) {
  // Rows are stepped by pitch, in bytes, because a row may be padded beyond its pixels.
  const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
  // Mono bitmaps pack eight pixels into a byte, the leftmost in the highest bit: x = 10 reads byte
  // 1 with mask 0x20.
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
    if (bitmap.num_grays == 256) return row[x];
    // Other grey ranges are stretched to 255: with 16 levels, 5 becomes 5 * 255 / 15 = 85.
    return static_cast<std::uint8_t>(row[x] * 255 / std::max(1, bitmap.num_grays - 1));
  }
  return 0;
}

}  // namespace

struct FontFace::Handles {
  std::shared_ptr<FreeTypeLibrary> library;
  FT_Face face = nullptr;
  // The destructor body runs before the members are destroyed, so the face is closed while its
  // library is still held.
  ~Handles() {
    if (face) FT_Done_Face(face);
  }
};

std::shared_ptr<FontFace> FontFace::open(const std::string& path, float size) {
  auto handles = std::make_unique<Handles>();
  handles->library = sharedLibrary();
  if (!handles->library->library) return nullptr;
  if (path.empty() || FT_New_Face(handles->library->library, path.c_str(), 0, &handles->face) != 0) {
    handles->face = nullptr;
    warnf(kTag, "cannot open font \"%s\"", path.c_str());
    return nullptr;
  }
  FT_Select_Charmap(handles->face, FT_ENCODING_UNICODE);
  // At 72 dpi one point equals one pixel, so size 24 is passed as 1536. Sizes below 1 are rendered
  // at 1, though size() still returns the requested value.
  const auto charSize = static_cast<FT_F26Dot6>(std::lround(std::max(size, 1.f) * 64.f));
  if (FT_Set_Char_Size(handles->face, 0, charSize, 72, 72) != 0) {
    warnf(kTag, "font \"%s\" cannot be scaled to %g", path.c_str(), size);
    // Returning here destroys handles, which closes the face that was opened above.
    return nullptr;
  }
  return std::shared_ptr<FontFace>(new FontFace(path, size, std::move(handles)));
}

FontFace::FontFace(std::string path, float size, std::unique_ptr<Handles> handles)
    : path_(std::move(path)), size_(size), handles_(std::move(handles)) {
  const FT_Size_Metrics& metrics = handles_->face->size->metrics;
  ascender_ = fromFixed26_6(metrics.ascender);
  descender_ = fromFixed26_6(metrics.descender);
  lineHeight_ = fromFixed26_6(metrics.height);
}

FontFace::~FontFace() = default;

const Glyph& FontFace::glyph(char32_t character) {
  auto found = glyphs_.find(character);
  if (found != glyphs_.end()) return found->second;
  // A glyph that failed to render is stored too, with no pixels and no advance, so its warning
  // appears once per face.
  return glyphs_.emplace(character, render(character)).first->second;
}

Glyph FontFace::render(char32_t character) {
  FT_Face face = handles_->face;
  Glyph glyph;
  glyph.index = FT_Get_Char_Index(face, character);
  if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER) != 0) {
    warnf(kTag, "glyph U+%04X of \"%s\" cannot be rendered", static_cast<unsigned>(character), path_.c_str());
    return glyph;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  // bitmap_left and bitmap_top are already whole pixels; only the advance is in 26.6 and needs
  // converting.
  glyph.bearingX = static_cast<float>(slot->bitmap_left);
  glyph.bearingY = static_cast<float>(slot->bitmap_top);
  glyph.advance = fromFixed26_6(slot->advance.x);
  // The pixels are copied out because the face has one glyph slot, which the next load overwrites.
  glyph.pixels.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      const std::uint8_t c = coverageAt(bitmap, x, y);
      glyph.pixels[static_cast<std::size_t>(y) * glyph.width + x] = FrameBuffer::pack(c, c, c, c);
    }
  }
  return glyph;
}

float FontFace::kerning(unsigned leftIndex, unsigned rightIndex) const {
  FT_Face face = handles_->face;
  // Index 0 is the missing-glyph box, which takes part in no kerning pair.
  if (!FT_HAS_KERNING(face) || leftIndex == 0 || rightIndex == 0) return 0;
  FT_Vector delta{};
  if (FT_Get_Kerning(face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) != 0) return 0;
  return fromFixed26_6(delta.x);
}

}  // namespace engine
