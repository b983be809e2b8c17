#pragma once
// Bridge to the host's more-games page, com.common.android.moregame.
// MoreGamesJni: the page itself and the local image files of its button.

#include <map>
#include <string>
#include <vector>

#include "bridges/JniBridge.h"

class MoreGamesJNI : public JniBridge {
 public:
  static MoreGamesJNI* getInstance();

  // Asks the host to prepare its more-games content (Java "init").
  void init();
  using JniBridge::init;
  // Opens the page; the pairs go to the host in a java.util.HashMap (an
  // empty one when there are none).
  void show(int animation, const std::map<std::string, std::string>* values);
  // Local image paths; "" when the host has none.
  std::string getSmallButtonImagePath();
  std::string getButtonImagePath();
  std::string getFirstAppIconPath();
  std::string getDefaultAppIconPath();
  // The app icon paths, up to the first null element.
  std::vector<std::string> getIconsPath();
  void refreshIcons();

 private:
  MoreGamesJNI();
  enum {
    kInit,
    kShow,
    kGetSmallButtonImagePath,
    kGetButtonImagePath,
    kGetFirstAppIconPath,
    kGetDefaultAppIconPath,
    kGetIconsPath,
    kRefreshIcons
  };
  std::string imagePath(size_t method, const char* notReadyText);
};
