#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Coverage.h"

namespace assets {

// A TrueType font rendered with FreeType into coverage, for the words and digits drawn into
// pictures (button captions, game titles). Text is UTF-8.
class Font {
 public:
  // Throws std::runtime_error when the file cannot be loaded: a pack without its captions is no pack.
  explicit Font(const std::string& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  struct Extent {
    float width = 0;
    float ascent = 0;   // above the baseline
    float descent = 0;  // below the baseline, positive
  };
  Extent measure(std::string_view text, float pixelSize) const;

  // Coverage of the text with its baseline starting at (x, baseline), clipped to the picture.
  Coverage render(std::string_view text, float pixelSize, float x, float baseline, int pictureWidth,
                  int pictureHeight) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
};

}  // namespace assets
