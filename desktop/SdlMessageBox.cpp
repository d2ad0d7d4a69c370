/*
 * Routes the engine's messages to SDL: install() registers a function that starts one detached
 * thread per message, and uninstall() takes it away again.
 */
#include "SdlMessageBox.h"

#include <SDL.h>

#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"

namespace {

void showOnHelperThread(const std::string& text, const std::string& title) {
  std::thread([text, title] {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
      engine::warnf("SdlMessageBox", "the message box could not be shown: %s", SDL_GetError());
  }).detach();
}

}  // namespace

void SdlMessageBox::install() {
  engine::MessageBox::setPresenter(showOnHelperThread);
}

void SdlMessageBox::uninstall() {
  // Threads already started run on, so open boxes stay up.
  engine::MessageBox::setPresenter(nullptr);
}
