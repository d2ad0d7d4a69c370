/*
 * Draws the More Games backdrop and cards, the promotional card with its icons and button, and the
 * parts of the Tallies banner, and puts them into the pack under fixed paths. The scene functions
 * place their shapes mostly by fractions of the width and height they are given, so gameCard can
 * run the same scene on cards of different sizes. gameCard paints the scene into a picture of its
 * own and lays that on the coloured card. writePromotions runs the four writers, which share
 * nothing but the pack.
 */
#include <functional>
#include <string>

#include "content/Art.h"
#include "content/Icons.h"
#include "content/Screens.h"

namespace assets {

namespace {

using namespace art;
using Scene = std::function<void(Painter&, float width, float height)>;

// The blocks climb to the right, each 1.05 sizes further on and half a size higher. On a 210 x 216
// scene a block is 42 wide, and the fourth runs from x = 153.3 to 195.3, still inside the picture.
void talliesScene(Painter& p, float w, float h) {
  const Color4F colours[] = {kRed, kYellow, kGreen, kBlue};
  for (int i = 0; i < 4; ++i) {
    float size = w * 0.2f;
    Path block =
        Path::roundedRect(w * 0.1f + i * size * 1.05f, h * 0.55f - i * size * 0.5f, size, size, size * 0.2f);
    p.shape(block, colours[i], 3);
    p.text(std::to_string(i + 1), size * 0.6f, {block.bounds().getMidX(), block.bounds().getMidY()}, kWhite,
           2);
  }
}

void kartScene(Painter& p, float w, float h) {
  miniCar(p, {w * 0.5f, h * 0.55f}, w * 0.7f, kRed);
  p.line({{w * 0.8f, h * 0.12f}, {w * 0.8f, h * 0.4f}}, 4, kInk);
  // The flag's squares are a fixed 8 pixels, so the flag is 32 wide at any scale. It starts at 0.8
  // of the width and fits once the scene is 160 wide; at 210 it runs from 168 to 200.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 2; ++j) {
      Color4F c = (i + j) % 2 ? kWhite : kBlack;
      p.fill(Path::rect(w * 0.8f + i * 8, h * 0.12f + j * 8, 8, 8), c);
    }
  }
}

void zipZapScene(Painter& p, float w, float h) {
  Path bolt = Path::polygon({{w * 0.55f, h * 0.08f},
                             {w * 0.28f, h * 0.5f},
                             {w * 0.48f, h * 0.5f},
                             {w * 0.38f, h * 0.9f},
                             {w * 0.75f, h * 0.4f},
                             {w * 0.55f, h * 0.4f},
                             {w * 0.68f, h * 0.08f}});
  p.shape(bolt, kYellow, 4);
  shine(p, bolt, 0.5f);
  starShape(p, {w * 0.2f, h * 0.2f}, w * 0.07f, kPink);
  starShape(p, {w * 0.82f, h * 0.75f}, w * 0.06f, kSky);
}

void figuresScene(Painter& p, float w, float h) {
  p.shape(Path::circle({w * 0.3f, h * 0.35f}, w * 0.17f), kRed, 3);
  p.shape(Path::polygon({{w * 0.72f, h * 0.15f}, {w * 0.9f, h * 0.5f}, {w * 0.54f, h * 0.5f}}), kYellow, 3);
  // Both sides come from the width, so the square stays square on any scene. On 120 x 108 it ends
  // at about y = 98.
  p.shape(Path::roundedRect(w * 0.35f, h * 0.55f, w * 0.32f, w * 0.32f, 6), kBlue, 3);
}

void tilesScene(Painter& p, float w, float h) {
  const Color4F colours[] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      float size = w * 0.17f;
      Path tile =
          Path::roundedRect(w * 0.14f + column * size * 1.1f, h * 0.14f + row * size * 1.1f, size, size, 6);
      // The six colours run on from row to row: the second row starts at index 4, blue, and the
      // third at 8 % 6 = 2, yellow, so no tile matches the one above it.
      p.shape(tile, colours[(row * 4 + column) % 6], 3);
    }
  }
}

void roadstersScene(Painter& p, float w, float h) {
  // The road goes down first so the car stands over it. On a 120 x 108 scene the band runs from 73
  // to 95 and the wheels reach down to about 80.
  p.fill(Path::rect(0, h * 0.68f, w, h * 0.2f), rgb(0x5b5f6b));
  miniCar(p, {w * 0.5f, h * 0.56f}, w * 0.72f, kBlue);
}

// A picture card with a scene in its upper part and a title under it.
Picture gameCard(float width, float height, Color4F colour, const Scene& scene, const std::string& title,
                 bool pressed) {
  Picture picture(static_cast<int>(width), static_cast<int>(height));
  Painter p(picture);
  card(p, width, height, pressed ? darker(colour, 0.15f) : colour);
  // With its own picture the scene can draw from (0, 0) and can't spill over the card's rim. A 240
  // x 300 card gives it 210 x 216, which ends at y = 230 once placed, above the title at 258.
  Picture inner(static_cast<int>(width - 30), static_cast<int>(height * 0.72f));
  Painter innerPainter(inner);
  scene(innerPainter, inner.width(), inner.height());
  // A pressed card moves its scene down by 3 pixels; the title stays where it is.
  picture.draw(inner, 15, 14 + (pressed ? 3 : 0));
  if (!title.empty()) p.text(title, height * 0.1f, {width / 2, height * 0.86f}, kWhite, 3);
  return picture;
}

void writeMoreGames(Pack& pack) {
  Picture backdrop(kScreenWidth, kScreenHeight);
  {
    Painter p(backdrop);
    // The local picture hides the function of the same name, so this call needs the namespace.
    art::backdrop(p, rgb(0x6a4fd0), rgb(0x2c2f8f));
    // The stars look scattered but come out the same on each run. 317 shares no factor with 1500,
    // nor 211 with 640, so no two of the 40 stars share a column or a row; star 5 lands at (85,
    // 415).
    for (int i = 0; i < 40; ++i) {
      float x = static_cast<float>((i * 317) % kScreenWidth),
            y = static_cast<float>((i * 211) % kScreenHeight);
      starShape(p, {x, y}, 6.f + (i % 4) * 3, withAlpha(kYellow, 0.6f), 0);
    }
  }
  pack.jpeg("hd/brand/BG.jpg", backdrop);
  struct Game {
    std::string stem;
    Color4F colour;
    Scene scene;
    std::string title;
  };
  const Game games[] = {{"tallies", kGreen, talliesScene, "Tallies"},
                        {"kart_dash", kRed, kartScene, "Kart Dash"},
                        {"zip-zap", kPurple, zipZapScene, "Zip-Zap"}};
  for (const Game& game : games) {
    pack.png("hd/moreGames/" + game.stem + "_01.png",
             gameCard(240, 300, game.colour, game.scene, game.title, false));
    pack.png("hd/moreGames/" + game.stem + "_02.png",
             gameCard(240, 300, game.colour, game.scene, game.title, true));
  }
}

void writeCard(Pack& pack) {
  Picture plate(280, 170);
  {
    Painter p(plate);
    Path shape = Path::roundedRect(4, 4, 272, 162, 28);
    p.shape(shape, Paint::linear({0, 0}, rgb(0xfff7d6), {0, 170}, rgb(0xffd98a)), 5);
  }
  pack.png("hd/moreGames/substrate.png", plate);
  struct Icon {
    std::string file;
    Color4F colour;
    Scene scene;
  };
  const Icon icons[] = {
      {"rating.png", kOrange,
       [](Painter& p, float w, float h) {
         starShape(p, {w / 2, h / 2}, w * 0.38f, kYellow, 4);
       }},
      {"zip-zap-icon.png", kPurple, zipZapScene},
      {"roadsters-icon.png", kSky, roadstersScene},
      {"figures-icon.png", kGreen, figuresScene},
  };
  for (const Icon& icon : icons)
    pack.png("hd/moreGames/" + icon.file, gameCard(150, 150, icon.colour, icon.scene, "", false));
  auto play = [](Painter& p, Vec2 c, float s) { icons::play(p, c, s); };
  // The button counts its states from 0, so _1 is the pressed one here, while in writeMoreGames
  // _01 is the card at rest.
  for (bool pressed : {false, true}) {
    Picture button(56, 62);
    Painter p(button);
    buttonFace(p, Path::circle({28, 28}, 25), kOrange, pressed);
    play(p, {29, 28.f + (pressed ? 2.f : 0.f)}, 34);
    pack.png(pressed ? "hd/moreGames/Play_Orange_1.png" : "hd/moreGames/Play_Orange_0.png", button);
  }
}

void writeCarouselCards(Pack& pack) {
  pack.png("hd/moreGames/moreGamesCard.png", gameCard(240, 200, kPurple, tilesScene, "More games", false));
  pack.png("hd/moreGames/GrandTiles.png", gameCard(240, 200, kOrange, tilesScene, "Grand Tiles", false));
  pack.png("hd/moreGames/Roadsters.png", gameCard(240, 200, kBlue, roadstersScene, "Roadsters", false));
}

void writeAnimatedBanner(Pack& pack) {
  // The banner is 440 x 130; the cars stand 55 points either side of its middle (their pictures
  // overlap there) and drive 90 points further out. Each car is drawn in the part of its picture
  // that keeps the two apart at rest and inside the banner when they are out, low in the picture
  // so the words above stay clear of them, and under the point where its star blinks: (14, 24) on
  // the first car, (132, 28) on the second, from the picture's lower-left corner.
  auto cloudBanner = [](bool withWords) {
    Picture picture(440, 130);
    Painter p(picture);
    Path shape = Path::roundedRect(4, 4, 432, 122, 40);
    p.shape(shape, Paint::linear({0, 0}, rgb(0xc9ecff), {0, 130}, rgb(0x8fd3ff)), 5);
    cloud(p, {withWords ? 76.f : 64.f, withWords ? 50.f : 62.f}, withWords ? 90.f : 70.f, 3);
    cloud(p, {withWords ? 364.f : 380.f, withWords ? 40.f : 66.f}, withWords ? 80.f : 70.f, 3);
    // The still banner has cars and words painted in. The animated one gets them as separate
    // pictures, so its cloud stays bare.
    if (withWords) {
      miniCar(p, {120, 85}, 90, kRed);
      miniCar(p, {320, 85}, 90, kGreen);
      p.text("Tallies", 40, {220, 52}, kYellow, 4);
    }
    return picture;
  };
  pack.png("hd/tallies_ad/BG_cloud.png", cloudBanner(false));
  pack.png("hd/bannerTallies02.png", cloudBanner(true));
  // A car of `width` standing on the bottom of an 84-point-high picture, `middle` from its left.
  auto car = [](int pictureWidth, float middle, float width, Color4F colour) {
    Picture picture(pictureWidth, 84);
    Painter p(picture);
    float height = width * 0.42f;  // miniCar's body; its wheels reach 1.04 times that down
    // Puts the wheels' lowest point at y = 82, 2 above the picture's edge. For a width of 84 the
    // body is 35.28 high and its middle lands at about 62.9.
    miniCar(p, {middle, 82 - 1.04f * height + height / 2}, width, colour);
    return picture;
  };
  // With this car centred 55 left of the banner's middle and the other 55 right, they cover 116 to
  // 200 and 238 to 338. Driven out by 90 they cover 26 to 110 and 328 to 428, inside the 440.
  pack.png("hd/tallies_ad/car_1.png", car(110, 48, 84, kRed));
  pack.png("hd/tallies_ad/car_2.png", car(150, 88, 100, kGreen));
  Picture star(28, 28);
  {
    Painter p(star);
    starShape(p, {14, 14}, 12, kYellow, 2);
  }
  pack.png("hd/tallies_ad/car_star.png", star);
  // As high as the banner, with the words in its upper band, above the cars.
  Picture words(260, 130);
  Painter(words).text("Play Tallies!", 28, {130, 32}, kYellow, 4);
  pack.png("hd/tallies_ad/text.png", words);
}

}  // namespace

void writePromotions(Pack& pack) {
  writeMoreGames(pack);
  writeCard(pack);
  writeCarouselCards(pack);
  writeAnimatedBanner(pack);
}

}  // namespace assets
