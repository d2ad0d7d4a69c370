#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A message for the player ("Please, check internet connection."). Showing never blocks the main
// thread: the message is logged, kept for tests to read, and handed to the presenter the desktop
// program installs (which must return at once, showing the window on its own).
//
//   MessageBox::show("Unable to save logo.png", "");
class MessageBox {
 public:
  struct Message {
    std::string text;
    std::string title;
  };
  using Presenter = std::function<void(const std::string& text, const std::string& title)>;

  static void show(const std::string& text, const std::string& title);

  // Every message shown since the last clear, oldest first.
  static std::vector<Message> shown();
  static void clearShown();
  // Null removes the presenter; messages are then only logged and kept.
  static void setPresenter(Presenter presenter);
};

}  // namespace engine
