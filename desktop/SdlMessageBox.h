#pragma once

// Shows the game's messages (engine::MessageBox) as desktop message boxes without holding up the
// frame loop.
//
// SDL's message box call returns only when the box is closed, so each message gets a detached
// helper thread of its own that does nothing but show the box, from its own copies of the texts,
// and ends when the box is closed; the frame loop goes on meanwhile. A box still open when the
// program ends goes away with the process. (SDL looks at its keyboard and mouse state while it
// opens a box; the helper touches nothing of the engine's but the
// thread-safe log.)
//
//   SdlMessageBox::install();   // once the window is open
class SdlMessageBox {
 public:
  static void install();
  static void uninstall();
};
