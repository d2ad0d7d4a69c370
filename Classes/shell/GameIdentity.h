#pragma once

// What a platform takes from the game before starting it: the name of its per-user data folder,
// the title of its window, and the screen its layouts are made for (the height is fixed, the
// visible width follows the frame's aspect ratio).
struct GameIdentity {
  static constexpr const char* kDataFolderName = "mossberry";
  static constexpr const char* kWindowTitle = "Mossberry Pond Puzzle";
  static constexpr int kDesignWidth = 852;
  static constexpr int kDesignHeight = 640;
};
