// The `mossberry` window on an X server of the test's own (Xvfb): it opens, draws, follows a resize,
// takes a mouse click from the X server and ends cleanly when it is closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/ChildProcess.h"
#include "engine/platform/Image.h"
#include "support/TemporaryFolder.h"

// Xlib's macros (None, Status, True, ...) stay below every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kXServer = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kTitle = "Mossberry Pond Puzzle";
// Generous: the program runs under the sanitizers.
constexpr auto kPatience = 60s;

int millisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until `fd` is readable, the program ends, or the deadline passes; true for the first.
bool waitReadable(int fd, ChildProcess& program, Clock::time_point deadline) {
  pollfd watched[2] = {{fd, POLLIN, 0}, {program.exitDescriptor(), POLLIN, 0}};
  if (poll(watched, 2, millisecondsUntil(deadline)) <= 0) return false;
  return (watched[0].revents & POLLIN) != 0;
}

// An X server of the test's own, on a display number it picks itself.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& errorsFile) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    // Above 3, so that handing it over as descriptor 3 really copies it.
    int writeEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    close(ends[1]);
    server_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{kXServer, "-displayfd", "3", "-screen", "0",
                                                                "1600x1200x24", "-nolisten", "tcp"},
                                       errorsFile, ChildProcess::Options{.passAsFd3 = writeEnd});
    close(writeEnd);
    // The server writes its display number once it accepts clients.
    std::string number;
    auto deadline = Clock::now() + kPatience;
    for (char c; waitReadable(ends[0], *server_, deadline) && read(ends[0], &c, 1) == 1 && c != '\n';)
      number += c;
    close(ends[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (!server_) return;
    server_->signal(SIGTERM);
    server_->waitFor(10s);
  }

  // ":N", or "" when the server did not start.
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

class WindowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kXServer) || !std::filesystem::exists(kXdotool))
      GTEST_SKIP() << "Xvfb and xdotool are missing (scripts/setup installs them)";
    display_ = std::make_unique<VirtualDisplay>(folder_ / "xvfb.txt");
    ASSERT_FALSE(display_->name().empty()) << folder_.read("xvfb.txt");
    x_ = XOpenDisplay(display_->name().c_str());
    ASSERT_NE(x_, nullptr);
    // Windows come and go while the test looks at them (SDL replaces its first window): a request
    // about a window gone fails quietly instead of ending the test process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Every window mapped on the screen is reported from now on.
    XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
    XFlush(x_);
    std::filesystem::create_directories(folder_ / "shots");
    shots_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(inotify_add_watch(shots_, (folder_ / "shots").c_str(), IN_MOVED_TO), 0);
  }
  void TearDown() override {
    if (x_) XCloseDisplay(x_);
    if (shots_ >= 0) close(shots_);
  }

  // The window program, with a screenshot every `shotEvery` seconds of game time.
  void startProgram(const std::string& shotEvery, const std::vector<std::string>& more = {}) {
    std::filesystem::create_directories(folder_ / "assets");
    std::vector<std::string> arguments{MOSSBERRY_PROGRAM, "--no-host", "--assets", folder_ / "assets",
                                       "--data", folder_ / "data", "--shot-every", shotEvery,
                                       folder_ / "shots",
                                       // the mouse's own lines are debug lines
                                       "--verbose"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    program_ = std::make_unique<ChildProcess>(
        arguments, folder_ / "stderr.txt",
        ChildProcess::Options{.environment = {"DISPLAY=" + display_->name(), "WAYLAND_DISPLAY",
                                              "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}});
  }

  // Waits for the program's window to be on the screen; false when it did not come in time.
  bool waitForWindow() {
    auto deadline = Clock::now() + kPatience;
    do {
      while (XPending(x_) > 0) {
        XEvent event;
        XNextEvent(x_, &event);
        if (event.type == MapNotify && hasTitle(event.xmap.window)) return true;
      }
    } while (waitReadable(ConnectionNumber(x_), *program_, deadline));
    return false;
  }

  // The program's window on the screen now (SDL may replace its first window with one suited to
  // the renderer); 0 when there is none.
  Window findWindow() {
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(x_, children[i], &attributes) && attributes.map_state == IsViewable &&
          hasTitle(children[i]))
        found = children[i];
    }
    if (children) XFree(children);
    return found;
  }

  bool hasTitle(Window window) {
    char* name = nullptr;
    if (XFetchName(x_, window, &name) == 0 || !name) return false;
    bool matches = std::string(name) == kTitle;
    XFree(name);
    return matches;
  }

  // The next screenshot the program writes, decoded; nullopt when none came in time. Screenshots
  // are taken in turn, however many the program has written meanwhile.
  std::optional<engine::Image> waitForShot() {
    auto deadline = Clock::now() + kPatience;
    while (pendingShots_.empty()) {
      bool written = waitReadable(shots_, *program_, deadline);
      // Also after the program's end: what it wrote before is still to be read.
      readShotNames();
      if (!written && pendingShots_.empty()) return std::nullopt;
    }
    std::string name = pendingShots_.front();
    pendingShots_.erase(pendingShots_.begin());
    std::ifstream in(folder_ / ("shots/" + name), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return engine::Image::decode(bytes, name);
  }

  // Adds the names of the screenshots the folder reports now (without waiting).
  void readShotNames() {
    alignas(inotify_event) char buffer[4096];
    ssize_t length = read(shots_, buffer, sizeof buffer);
    for (char* at = buffer; length > 0 && at < buffer + length;) {
      auto* event = reinterpret_cast<inotify_event*>(at);
      std::string name = event->len ? event->name : "";
      at += sizeof(inotify_event) + event->len;
      if (name.starts_with("shot-")) pendingShots_.push_back(name);
    }
  }

  // Runs xdotool on the test's display; true when it succeeded.
  bool xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), kXdotool);
    ChildProcess tool(arguments, folder_ / "xdotool.txt",
                      ChildProcess::Options{.environment = {"DISPLAY=" + display_->name()}});
    return tool.waitFor(kPatience) == 0;
  }

  // What a window manager sends when the close button is pressed.
  void askToClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, window, False, NoEventMask, &event);
    XSync(x_, False);
  }

  testsupport::TemporaryFolder folder_;
  std::unique_ptr<VirtualDisplay> display_;
  Display* x_ = nullptr;
  int shots_ = -1;
  std::vector<std::string> pendingShots_;  // written, not looked at yet
  std::unique_ptr<ChildProcess> program_;
};

TEST_F(WindowProgramTest, TheWindowDrawsFollowsAResizeTakesAClickAndClosesCleanly) {
  startProgram("0.1");
  ASSERT_TRUE(waitForWindow()) << "no window came up\n" << folder_.read("stderr.txt");

  // Frames are drawn at the default size...
  std::optional<engine::Image> shot = waitForShot();
  ASSERT_TRUE(shot) << folder_.read("stderr.txt");
  Window window = findWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(shot->width(), 852);
  EXPECT_EQ(shot->height(), 640);

  // ... and at the new size once the window is made wider and the next screen (the main menu after
  // the logo screen, which keeps its own shape) comes; the shots before it are passed over.
  ASSERT_TRUE(xdotool({"windowsize", std::to_string(window), "1280", "640"})) << folder_.read("xdotool.txt");
  pendingShots_.clear();
  do shot = waitForShot();
  while (shot && shot->width() == 852);
  ASSERT_TRUE(shot) << folder_.read("stderr.txt");
  EXPECT_EQ(shot->width(), 1280);
  EXPECT_EQ(shot->height(), 640);

  // A click of the X server's pointer, then the close button; the events arrive in that order.
  ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(window), "1000", "100", "click", "1"}))
      << folder_.read("xdotool.txt");
  askToClose(window);
  std::optional<int> exitCode = program_->waitFor(kPatience);
  ASSERT_TRUE(exitCode) << "the program did not end\n" << folder_.read("stderr.txt");
  EXPECT_EQ(*exitCode, 0) << folder_.read("stderr.txt");

  std::string errors = folder_.read("stderr.txt");
  EXPECT_NE(errors.find("[WindowInput] mouse down at frame pixel (1000, 100)"), std::string::npos) << errors;
  EXPECT_NE(errors.find("[WindowInput] mouse up at frame pixel (1000, 100)"), std::string::npos) << errors;
  EXPECT_NE(errors.find("[desktop] the window was closed"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;  // nothing from the sanitizers
}

// A script in a window makes its own frames, each shown, and ends the program when it is done.
TEST_F(WindowProgramTest, AScriptRunsInTheWindowAndEndsTheProgram) {
  std::string script = folder_.write("script.txt", "wait 0.5\nshot " + (folder_ / "end.png") + "\n");
  startProgram("0.1", {"--script", script});
  std::optional<int> exitCode = program_->waitFor(kPatience);
  ASSERT_TRUE(exitCode) << "the program did not end\n" << folder_.read("stderr.txt");
  EXPECT_EQ(*exitCode, 0) << folder_.read("stderr.txt");
  std::string errors = folder_.read("stderr.txt");
  EXPECT_NE(errors.find("[SdlWindow] window 852x640 shown through the window surface"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("[SdlWindow] first frame shown, 852x640"), std::string::npos) << errors;

  // Five frames went through the window's drawing (one shot each tenth of a second), then the
  // script's own shot.
  for (int shot = 0; shot < 5; ++shot) {
    std::optional<engine::Image> picture = waitForShot();
    ASSERT_TRUE(picture) << "shot " << shot + 1;
    EXPECT_EQ(picture->width(), 852);
  }
  std::ifstream in(folder_ / "end.png", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::optional<engine::Image> end = engine::Image::decode(bytes, "end.png");
  ASSERT_TRUE(end);
  EXPECT_EQ(end->height(), 640);
}

}  // namespace
