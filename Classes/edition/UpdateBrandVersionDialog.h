#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Ref;
}  // namespace engine
class NetConnector;

// Offered by the main menu after a failed edition update: Try again runs the download once more,
// Restore puts back the edition copied aside before the update; either way the game restarts
// through the logo screen. Also home of the backup operations the logo screen uses around a download.
//
//   pauseOn();
//   if (auto* dialog = UpdateBrandVersionDialog::create(this)) addChild(dialog, 100);
class UpdateBrandVersionDialog : public engine::Layer {
 public:
  // Tags of the children.
  static constexpr int kTagBackground = 101;
  static constexpr int kTagMessage = 100;
  static constexpr int kTagButtonMenu = 6;
  static constexpr int kTagTryAgain = 3;
  static constexpr int kTagRestore = 13;
  static constexpr float kPollSeconds = 0.5f;
  static constexpr const char* kFailureText =
      "Update is not successful.\nPlease, check internet connection.\nTry again or restore?";

  // A dialog over `parent`, which must be a DoActionLayer (its pauseOff resumes it).
  static UpdateBrandVersionDialog* create(engine::Layer* parent);
  const char* kindName() const override { return "UpdateBrandVersionDialog"; }

  // --- The backup: "BrandVersionInfo.plist" and each listed photo copied to NAME.backUp -------
  // Copies are written to a temporary file and renamed, the content file last: a backup exists
  // once "BrandVersionInfo.plist.backUp" does, and then it is whole.
  static void createBackUp();
  // Renames the copies over the live files; photos of the failed update not in the backup stay.
  static void restoreBackUp();
  static void deleteBackUp();
  static bool backUpExists();

  // --- Buttons and the download poll ---------------------------------------------------------
  void approoveClick(engine::Ref* sender);  // Try again
  void closeClick(engine::Ref* sender);     // Restore
  void waitForDowload(float dt);

  void onExit() override;
  NetConnector* getConnector() const { return connector; }

 protected:
  UpdateBrandVersionDialog() = default;
  bool initWithParent(engine::Layer* parent);

 private:
  engine::Label* message() const;
  void restartThroughLogoScreen();
  static void declineFailedUpdate();

  engine::Layer* parentLayer = nullptr;  // the main menu; not owned
  NetConnector* connector = nullptr;
  bool ownsConnector = false;
};
