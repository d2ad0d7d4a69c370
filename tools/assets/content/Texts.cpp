#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Sounds.h"

#ifndef MOSSBERRY_FONT_DIR
#define MOSSBERRY_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace assets {

namespace {

// The numbered texts on screen: the edition panel's web-site and phone captions and the label
// under the zoomed prize car's play button.
struct Translation {
  std::string file;
  std::string webSite;  // 1335
  std::string phone;    // 1339
  std::string play;     // 1400
};

const std::vector<Translation>& translations() {
  static const std::vector<Translation> all = {
      {"lang/lang_en.plist", "Our web site", "Call us", "Drive it!"},
      {"lang/lang_fr.plist", "Notre site web", "Appelez-nous", "Conduis-la !"},
      {"lang/lang_de.plist", "Unsere Webseite", "Ruf uns an", "Fahr los!"},
      {"lang/lang_es.plist", "Nuestra web", "Llámanos", "¡Conduce!"},
      {"lang/lang_ru.plist", "Наш сайт", "Позвоните нам", "Поехали!"},
  };
  return all;
}

// Each TrueType name the screens ask for, and the bundled face that stands in for it.
struct FontCopy {
  std::string path;
  std::string face;
};

const std::vector<FontCopy>& fontCopies() {
  static const std::vector<FontCopy> all = {
      {"fonts/Teslic Document Cyr Normal.ttf", "DejaVuSansMono.ttf"},
      {"fonts/tahoma.ttf", "DejaVuSans.ttf"},
      {"fonts/Marker Felt.ttf", "DejaVuSans-Bold.ttf"},
  };
  return all;
}

}  // namespace

void writeTexts(Pack& pack) {
  engine::ValueMap android;
  for (const SoundName& sound : soundNames()) android[sound.name] = sound.file;
  engine::ValueMap music;
  music["Android"] = std::move(android);
  pack.plist("music.plist", music);

  for (const Translation& language : translations()) {
    engine::ValueMap texts;
    texts["1335"] = language.webSite;
    texts["1339"] = language.phone;
    texts["1400"] = language.play;
    pack.plist(language.file, texts);
  }
  for (const FontCopy& font : fontCopies())
    pack.copy(font.path, std::string(MOSSBERRY_FONT_DIR) + "/" + font.face);
}

}  // namespace assets
