#include "engine/platform/MessageBox.h"

#include "engine/base/Log.h"

#include <mutex>

namespace engine {

namespace {

// Messages kept at most; older ones are dropped so a long run cannot grow without bound.
constexpr std::size_t kKeptMessages = 1000;

struct MessageState {
  std::mutex mutex;
  std::vector<MessageBox::Message> shown;
  MessageBox::Presenter presenter;
};

MessageState& state() {
  static MessageState instance;
  return instance;
}

}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
  logf("MessageBox", "%s%s%s", title.c_str(), title.empty() ? "" : ": ", text.c_str());
  Presenter presenter;
  {
    std::lock_guard lock(state().mutex);
    auto& shown = state().shown;
    if (shown.size() >= kKeptMessages) shown.erase(shown.begin());
    shown.push_back({text, title});
    presenter = state().presenter;
  }
  // Outside the lock: a presenter may show another message.
  if (presenter) presenter(text, title);
}

std::vector<MessageBox::Message> MessageBox::shown() {
  std::lock_guard lock(state().mutex);
  return state().shown;
}

void MessageBox::clearShown() {
  std::lock_guard lock(state().mutex);
  state().shown.clear();
}

void MessageBox::setPresenter(Presenter presenter) {
  std::lock_guard lock(state().mutex);
  state().presenter = std::move(presenter);
}

}  // namespace engine
