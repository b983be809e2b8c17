#pragma once
// The host's more-games page and the images of the more-games button.

#include <functional>
#include <map>
#include <string>
#include <vector>

// Animation of the more-games page, passed to the host unchanged.
using MoreGameAnimationType = int;

// What a more-games button hears from the manager; every operation is empty
// by default.
class KVRMoreGameDelegate {
 public:
  // New more-games images are on the device.
  virtual void downloadImagesFinished() {}
  virtual void moreGameDidAppear() {}
  virtual void moreGameDidDisappear() {}
};

class KVRMoreGameManager {
 public:
  // Made on first use, never freed.
  static KVRMoreGameManager* getInstance();

  // The most recently created more-games button (it clears this when it goes).
  KVRMoreGameDelegate* moreGameDelegate = nullptr;
  // Run on the main thread when the host has downloaded new images.
  std::function<void()> downloadImagesFinishedCallback;
  std::function<void()> moreGameDidAppearCallback;
  std::function<void()> moreGameDidDisappearCallback;

  // Asks the host to prepare its more-games content.
  void refresh();
  // Opens the page; the optional pairs go to the host as they are.
  void show(MoreGameAnimationType type, const std::map<std::string, std::string>* values = nullptr);

  // Local image files for the button; "" when the host has none.
  std::string getSmallButtonImagePath();
  std::string getButtonImagePath();
  std::string getFirstAppIconPath();
  std::string getDefaultAppIconPath();
  // The app icon paths, possibly none.
  std::vector<std::string> getIconsPath();

  // Main thread: the host's notice that new images are on the device.
  void onDownloadImagesFinished();

 private:
  KVRMoreGameManager() = default;
};
