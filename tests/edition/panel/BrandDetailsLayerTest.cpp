#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "edition/BrandDetailsLayer.h"
#include "edition/EditionTest.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/testing/GameDriver.h"
#include "shell/CaseName.h"
#include "shell/DoActionLayer.h"
#include "shell/GameApplication.h"
#include "shell/HostJvm.h"
#include "shell/SolveEquationWindow.h"

namespace {

using editiontest::contentPlist;
using editiontest::pngBytes;
using shelltest::PrintTo;
using Keys = std::vector<std::pair<std::string, std::string>>;
using Record = std::vector<std::pair<std::string, std::string>>;

// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest owns the environment from then on, so nothing here deletes it.
[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(
    new HostJvmEnvironment(MOSSBERRY_HOST_JAR, {"-Dmossberry.host.opener=", "-Djava.awt.headless=true"}));

// Serves both as the parent node that holds the panel and as the listener it pauses. Counting the
// calls, instead of keeping a flag, lets a test notice a second pause or resume.
class ScreenStandIn : public engine::Layer, public DoActionLayer {
 public:
  static ScreenStandIn* create() {
    auto* layer = new ScreenStandIn();
    return finishCreate(layer, layer->init());
  }
  void pauseOn() override { ++pauses; }
  void pauseOff() override { ++resumes; }
  int pauses = 0;
  int resumes = 0;
};

class BrandDetailsLayerTest : public ShellTest {
 protected:
  // The base set-up comes first, because the lines after it work with its files and folder. The
  // journal path set here must name the same file that hostCalls() reads.
  void SetUp() override {
    ShellTest::SetUp();
    files()->setAssetRoot(MOSSBERRY_ASSETS_DIR);
    files()->setSearchResolutionsOrder(GameApplication::resourceSearchOrder());
    journal = folder_ / "journal.txt";
    setJavaProperty("mossberry.host.journal", journal);
  }
  // The Java machine is registered for the whole test program, so a property left set would carry
  // over into the next test.
  void TearDown() override {
    clearJavaProperty("mossberry.host.journal");
    ShellTest::TearDown();
  }

  // Writes the content list and one image per photo. The file name is taken from the first pair of
  // each record, so "Name" has to come first in every record passed in.
  void storeContent(const Keys& keys, const std::vector<Record>& photos) {
    Keys all = {{"ResponseBrandKey", "k"}, {"ResponseBrandType", "1"}};
    all.insert(all.end(), keys.begin(), keys.end());
    folder_.write("writable/BrandVersionInfo.plist", contentPlist(all, photos));
    for (const Record& photo : photos)
      folder_.write("writable/" + photo.front().second, pngBytes(5, 300, 200));
  }

  // Leaves `screen` and `panel` set for the other helpers. The tag 1250 is the one the back button
  // test later looks up to see that the panel is gone. The null check is an EXPECT because ASSERT
  // macros need a function that returns void.
  BrandDetailsLayer* openPanel() {
    engine::Scene* scene = runScene();
    screen = ScreenStandIn::create();
    scene->addChild(screen);
    panel = BrandDetailsLayer::getSLayer(screen, SceneNameHelloWorld);
    EXPECT_NE(panel, nullptr);
    screen->addChild(panel, 100, 1250);
    driver.runFrames(1);
    return panel;
  }

  // What each column element shows, from the bottom of the column to the top.
  std::vector<std::string> column() {
    // Labels give their text, buttons their title in square brackets, and sprites their texture's
    // file name followed by the text of any labels inside them. Other kinds of node are left out.
    // A panel without a scroll view gives an empty list.
    std::vector<engine::Node*> elements;
    if (!panel->getScroll()) return {};
    for (engine::Node* child : panel->getScroll()->getContainer()->getChildren()) elements.push_back(child);
    // The order of the children need not match their place on screen, so they are sorted by
    // height, lowest first.
    std::sort(elements.begin(), elements.end(),
              [](engine::Node* a, engine::Node* b) { return a->getPositionY() < b->getPositionY(); });
    std::vector<std::string> shown;
    for (engine::Node* element : elements) {
      if (auto* label = dynamic_cast<engine::Label*>(element)) {
        shown.push_back(label->getString());
      } else if (auto* button = dynamic_cast<engine::ControlButton*>(element)) {
        shown.push_back("[" + button->getTitleLabel()->getString() + "]");
      } else if (auto* sprite = dynamic_cast<engine::Sprite*>(element)) {
        const std::string path = sprite->getTexture() ? sprite->getTexture()->getPath() : "";
        // A path without a slash is kept whole: the search gives npos, and adding 1 wraps it to 0.
        std::string name = path.substr(path.find_last_of('/') + 1);
        for (engine::Node* inner : sprite->getChildren()) {
          if (auto* label = dynamic_cast<engine::Label*>(inner)) name += " " + label->getString();
        }
        shown.push_back(name);
      }
    }
    return shown;
  }

  // Finds a button by the title it shows, so a shortened address must be asked for in its
  // shortened form. Text that is a plain label is never matched, and the result is then null. The
  // panel must have a scroll view.
  engine::ControlButton* button(const std::string& title) {
    for (engine::Node* child : panel->getScroll()->getContainer()->getChildren()) {
      auto* found = dynamic_cast<engine::ControlButton*>(child);
      if (found && found->getTitleLabel()->getString() == title) return found;
    }
    return nullptr;
  }

  // Types `answer` into the panel's gate and waits out the verdict.
  void answerGate(int answer) {
    SolveEquationWindow* gate = panel->getGate();
    engine::Node* keys = gate->getChildByTag(SolveEquationWindow::kTagKeyMenu);
    ASSERT_NE(keys, nullptr);
    // Digit keys carry consecutive tags, so 17 presses the key at offset 1 and then the one at
    // offset 7.
    for (char digit : std::to_string(answer)) {
      engine::Node* key = keys->getChildByTag(SolveEquationWindow::kTagFirstDigitKey + (digit - '0'));
      ASSERT_NE(key, nullptr) << digit;
      gate->numClick(key);
    }
    driver.runFor(0.5f);
  }

  std::string hostCalls() { return folder_.read("journal.txt"); }

  engine::GameDriver driver;
  std::string journal;
  ScreenStandIn* screen = nullptr;
  BrandDetailsLayer* panel = nullptr;
};

// Square brackets in the expected list mark the web site and the first phone as buttons, while the
// other two phones are plain labels. The logo row appears under its background's file name, with
// the nursery name read from the label inside it.
TEST_F(BrandDetailsLayerTest, TheColumnReadsFromTheLogoDownToTheAdvertisingText) {
  storeContent({{"NameChilcare", "Pond Nursery"},
                {"YourWish", "wish"},
                {"Sign", "sign"},
                {"Text", "text"},
                {"Website", "https://pond.example.org"},
                {"Phone1", "111"},
                {"Phone2", "222"},
                {"Phone3", "333"},
                {"Address", "address"},
                {"Ads", "ads"}},
               {{{"Name", "logo.png"}, {"Type", "logo"}}, {{"Name", "kid.png"}, {"Type", "child"}}});
  openPanel();
  EXPECT_EQ(column(),
            (std::vector<std::string>{"ads", "address", "333", "222", "[111]", "[https://pond.example.org]",
                                      "text", "kid.png", "sign", "wish", "substrate.png Pond Nursery"}));
  // The top of the column shows at the top of the screen.
  engine::ScrollView* scroll = panel->getScroll();
  // Aligns the top edges of content and view. With a view 1000 high and content 1500 high, the
  // offset would be -500.
  EXPECT_FLOAT_EQ(scroll->getContentOffset().y,
                  scroll->getViewSize().height - scroll->getContentSize().height);
  EXPECT_EQ(button("https://pond.example.org")->getTag(), BrandDetailsLayer::kTagWebSite);
}

// The wish and the signature go with a child photo, so with no photos stored the ordinary text is
// all that remains.
TEST_F(BrandDetailsLayerTest, WithoutACurrentChildPhotoNoWishAndNoSignature) {
  storeContent({{"YourWish", "wish"}, {"Sign", "sign"}, {"Text", "text"}}, {});
  openPanel();
  EXPECT_EQ(column(), std::vector<std::string>{"text"});
}

TEST_F(BrandDetailsLayerTest, ANameWithoutALogoIsNotShown) {
  storeContent({{"NameChilcare", "Pond Nursery"}}, {});
  openPanel();
  EXPECT_TRUE(column().empty());
}

// Nothing is stored here, so the panel opens without a content list. The gate already exists at
// this point but stays hidden until a button asks for it.
TEST_F(BrandDetailsLayerTest, WithoutAContentFileOnlyTheBackgroundTheBackButtonAndTheGate) {
  openPanel();
  EXPECT_EQ(panel->getScroll(), nullptr);
  EXPECT_NE(panel->getChildByTag(BrandDetailsLayer::kTagBackMenu), nullptr);
  ASSERT_NE(panel->getGate(), nullptr);
  EXPECT_FALSE(panel->getGate()->isVisible());
}

// One pause is expected from opening and one resume from going back. The last check uses the tag
// given in openPanel() to show that the panel has left its parent.
TEST_F(BrandDetailsLayerTest, ThePanelPausesTheScreenUnderItAndTheBackButtonResumesIt) {
  storeContent({{"Text", "text"}}, {});
  openPanel();
  EXPECT_EQ(screen->pauses, 1);
  panel->menuSCallback(nullptr);
  EXPECT_EQ(screen->resumes, 1);
  EXPECT_EQ(screen->getChildByTag(1250), nullptr);
}

// One press of a gated button and the answer typed after it. The title is the text on the button,
// which for a long address differs from what the host should receive.
struct GateCase {
  std::string name;
  std::string button;  // the title of the button released
  bool rightAnswer;
  std::string hostCall;  // what reaches the host, "" for nothing
};

class GatedButtonTest : public BrandDetailsLayerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GatedButtonTest, ReachesTheHostOnlyOnARightAnswer) {
  const GateCase& c = GetParam();
  const std::string longSite = "https://pond-nursery.example.org/our-little-ones";
  storeContent({{"Website", longSite}, {"Phone1", "+44 20 7946 0958"}, {"Phone2", "222"}}, {});
  openPanel();
  engine::ControlButton* pressed = button(c.button);
  ASSERT_NE(pressed, nullptr);
  pressed->sendActionsForControlEvents(engine::ControlEvent::TouchUpInside);
  SolveEquationWindow* gate = panel->getGate();
  ASSERT_TRUE(gate->isVisible());
  // The gate's tag tells which action is waiting behind it: 11 for the phone, 1 for the web site.
  EXPECT_EQ(gate->getActionTag(), c.button == "+44 20 7946 0958" ? 11 : 1);
  // The wrong answer is one above the sum, so 7 becomes 8, except that 18 becomes 17.
  answerGate(c.rightAnswer ? gate->getSum() : (gate->getSum() == 18 ? 17 : gate->getSum() + 1));
  EXPECT_FALSE(gate->isVisible());
  const std::string calls = hostCalls();
  // Compares two yes-or-no values, so the test fails both when an expected call is missing and
  // when a call arrives after a wrong answer.
  EXPECT_EQ(calls.find("callPhone") != std::string::npos || calls.find("openUrl") != std::string::npos,
            !c.hostCall.empty())
      << calls;
  if (!c.hostCall.empty()) {
    EXPECT_NE(calls.find(c.hostCall), std::string::npos) << calls;
  }
}

// The long address is 48 bytes, and its button shows the first 35, ending in "/ou", plus three
// dots. The right-answer case looks for the full address in the journal, so passing on the title
// would fail.
INSTANTIATE_TEST_SUITE_P(
    Buttons, GatedButtonTest,
    ::testing::Values(GateCase{"PhoneRight", "+44 20 7946 0958", true, "+44 20 7946 0958"},
                      GateCase{"PhoneWrong", "+44 20 7946 0958", false, ""},
                      GateCase{"WebSiteRightGetsTheWholeAddress", "https://pond-nursery.example.org/ou...",
                               true, "https://pond-nursery.example.org/our-little-ones"},
                      GateCase{"WebSiteWrong", "https://pond-nursery.example.org/ou...", false, ""}),
    shelltest::CaseName());

// A release outside the button must not count as a press. The second phone yields null because it
// is a label, not a button.
TEST_F(BrandDetailsLayerTest, ReleasingThePhoneButtonOutsideOpensNoGateAndOtherPhonesAreText) {
  storeContent({{"Phone1", "111"}, {"Phone2", "222"}}, {});
  openPanel();
  button("111")->sendActionsForControlEvents(engine::ControlEvent::TouchUpOutside);
  EXPECT_FALSE(panel->getGate()->isVisible());
  EXPECT_EQ(button("222"), nullptr);
}

// Closing the gate with its own back button, without an answer, must also give the column back its
// touches.
TEST_F(BrandDetailsLayerTest, WhileTheGateShowsTheColumnAndTheBackButtonArePaused) {
  storeContent({{"Website", "https://pond.example.org"}}, {});
  openPanel();
  engine::ControlButton* site = button("https://pond.example.org");
  site->sendActionsForControlEvents(engine::ControlEvent::TouchUpInside);
  EXPECT_FALSE(panel->getScroll()->isTouchEnabled());
  EXPECT_TRUE(site->isPaused());
  EXPECT_TRUE(panel->getChildByTag(BrandDetailsLayer::kTagBackMenu)->isPaused());
  panel->getGate()->backClick(nullptr);
  EXPECT_TRUE(panel->getScroll()->isTouchEnabled());
  EXPECT_FALSE(site->isPaused());
}

struct SiteCase {
  std::string name;
  std::string address;
  std::string shown;
};

// Uses the bare GoogleTest base, since shownWebSite() is called without a panel or scene.
class ShownWebSiteTest : public ::testing::TestWithParam<SiteCase> {};

TEST_P(ShownWebSiteTest, CutAfter35BytesOnACharacterBoundary) {
  EXPECT_EQ(BrandDetailsLayer::shownWebSite(GetParam().address), GetParam().shown);
}

// The limit applies to the address, not to the result: 36 bytes become 35 plus three dots, which
// is 38. The "bc" is a separate literal because a hex escape would otherwise take in those letters
// as further digits.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ShownWebSiteTest,
    ::testing::Values(SiteCase{"ThirtyFiveWhole", std::string(35, 'a'), std::string(35, 'a')},
                      SiteCase{"ThirtySixCut", std::string(36, 'a'), std::string(35, 'a') + "..."},
                      // "é" is two bytes, at bytes 35 and 36: it is left out whole.
                      SiteCase{"NoHalfCharacter", std::string(34, 'a') + "\xC3\xA9" + "bc",
                               std::string(34, 'a') + "..."}),
    shelltest::CaseName());

// Pins each step at the first length past it: 60 characters still get 40, while 61, 81 and 101
// drop to 30, 24 and 20.
TEST(NameFontSize, LongerNamesGetSmallerText) {
  EXPECT_FLOAT_EQ(BrandDetailsLayer::nameFontSize(std::string(60, 'n'), 600), 40);
  EXPECT_FLOAT_EQ(BrandDetailsLayer::nameFontSize(std::string(61, 'n'), 600), 30);
  EXPECT_FLOAT_EQ(BrandDetailsLayer::nameFontSize(std::string(81, 'n'), 600), 24);
  EXPECT_FLOAT_EQ(BrandDetailsLayer::nameFontSize(std::string(101, 'n'), 600), 20);
}

// Writes its files directly because storeContent() gives every photo the same size, and this case
// needs a logo far wider than usual.
TEST_F(BrandDetailsLayerTest, AWideLogoLeavesTheNameABoxOfNoWidthNeverANegativeOne) {
  folder_.write("writable/BrandVersionInfo.plist",
                contentPlist({{"ResponseBrandKey", "k"}, {"NameChilcare", "Pond"}},
                             {{{"Name", "logo.png"}, {"Type", "logo"}}}));
  folder_.write("writable/logo.png", pngBytes(5, 2000, 50));
  openPanel();
  // Stops the test before front() is called on an empty list.
  ASSERT_EQ(column().size(), 1u);
  engine::Node* row = panel->getScroll()->getContainer()->getChildren().front();
  for (engine::Node* inner : row->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(inner)) {
      EXPECT_GE(label->getDimensions().width, 0);
    }
  }
}

}  // namespace
