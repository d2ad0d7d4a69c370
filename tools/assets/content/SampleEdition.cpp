// The sample edition: a personal edition with its content file, a logo and two child photos, kept
// in "sample-edition/" where no screen looks. The desktop program's --sample-edition copies it into
// the writable folder, so the edition screens can be seen without an edition server.
#include "content/Content.h"

#include "content/Art.h"
#include "engine/base/Value.h"

namespace assets {

namespace {

using namespace art;

constexpr const char* kFolder = "sample-edition/";

Picture editionLogo() {
  Picture picture(170, 170);
  Painter p(picture);
  p.shape(Path::circle({85, 85}, 78), Paint(rgb(0x7fd0a8)), 5);
  flower(p, {85, 70}, 34, kPink);
  p.text("Pond", 30, {85, 130}, Paint(kNavy));
  return picture;
}

// A child's portrait: a face on a coloured ground, told apart by ground and hair.
Picture childPhoto(Color4F ground, Color4F hair) {
  Picture picture(480, 360);
  Painter p(picture);
  backdrop(p, ground, kCream);
  sun(p, {400, 70}, 40, false);
  p.shape(Path::circle({240, 190}, 110), Paint(hair), 5);
  p.shape(Path::circle({240, 210}, 92), Paint(rgb(0xffd7b5)), 5);
  eye(p, {205, 195}, 12);
  eye(p, {275, 195}, 12);
  smile(p, {240, 240}, 60);
  grass(p, {0, 360}, 40);
  return picture;
}

engine::ValueMap photo(const char* name, const char* type) {
  return engine::ValueMap{{"Name", name}, {"Type", type}, {"StartDate", "0"}, {"EndDate", "0"}};
}

}  // namespace

void writeSampleEdition(Pack& pack) {
  pack.png(std::string(kFolder) + "edition-logo.png", editionLogo());
  pack.png(std::string(kFolder) + "edition-child1.png", childPhoto(kSky, kBrown));
  pack.png(std::string(kFolder) + "edition-child2.png", childPhoto(rgb(0xffe08a), kBlack));
  engine::ValueMap photos{{"Photo_1", photo("edition-logo.png", "logo")},
                          {"Photo_2", photo("edition-child1.png", "child")},
                          {"Photo_3", photo("edition-child2.png", "child")}};
  pack.plist(std::string(kFolder) + "BrandVersionInfo.plist",
             engine::ValueMap{{"ResponseBrandKey", "sample-pond-nursery"},
                              {"ResponseBrandType", "1"},
                              {"CreateDate", "1700000000"},
                              {"Website", "https://pond-nursery.example.org/our-little-ones"},
                              {"Phone1", "+44 20 7946 0958"},
                              {"Phone2", "+44 20 7946 0959"},
                              {"Phone3", ""},
                              {"Address", "1 Lily Pad Lane, Mossberry"},
                              {"Ads", "Open every weekday from 8 to 6"},
                              {"Text", "Thank you for a wonderful year at the pond!"},
                              {"YourWish", "Happy puzzling!"},
                              {"Sign", "Your friends at Pond Nursery"},
                              {"Title", "Pond Nursery"},
                              {"NameChilcare", "Mossberry Pond Nursery"},
                              {"ErrorText", ""},
                              {"UpdateDate", "1700000000"},
                              {"Photos", photos}});
}

}  // namespace assets
