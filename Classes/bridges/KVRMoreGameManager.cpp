/*
 * Forwards the game's requests for the more-games page to the MoreGamesJNI bridge and brings the
 * host's download notice back to the game. The manager stores no image paths, so a getter asks the
 * host again at each call. The notice comes in through onDownloadImagesFinished, which tells the
 * function object first and the delegate second; either may be unset.
 */
#include "bridges/KVRMoreGameManager.h"

#include "bridges/MoreGamesJNI.h"

KVRMoreGameManager* KVRMoreGameManager::getInstance() {
  static KVRMoreGameManager* instance = new KVRMoreGameManager();
  return instance;
}

void KVRMoreGameManager::refresh() { MoreGamesJNI::getInstance()->init(); }

void KVRMoreGameManager::show(MoreGameAnimationType type, const std::map<std::string, std::string>* values) {
  MoreGamesJNI::getInstance()->show(type, values);
}

std::string KVRMoreGameManager::getSmallButtonImagePath() {
  return MoreGamesJNI::getInstance()->getSmallButtonImagePath();
}

std::string KVRMoreGameManager::getButtonImagePath() { return MoreGamesJNI::getInstance()->getButtonImagePath(); }

std::string KVRMoreGameManager::getFirstAppIconPath() { return MoreGamesJNI::getInstance()->getFirstAppIconPath(); }

std::string KVRMoreGameManager::getDefaultAppIconPath() { return MoreGamesJNI::getInstance()->getDefaultAppIconPath(); }

std::vector<std::string> KVRMoreGameManager::getIconsPath() { return MoreGamesJNI::getInstance()->getIconsPath(); }

void KVRMoreGameManager::onDownloadImagesFinished() {
  BRIDGE_TRACE("----------->MoreGamesJNI::onDownloadImagesFinished()");
  // A copy: the callback may replace itself while it runs.
  if (auto callback = downloadImagesFinishedCallback) {
    BRIDGE_TRACE("----------->MoreGamesJNI::downloadImagesFinished is not null");
    callback();
  }
  // Read only after the callback has run, so a delegate that the callback sets or clears already
  // counts here.
  if (moreGameDelegate) {
    BRIDGE_TRACE("----------->MoreGamesJNI:delegate is not null");
    moreGameDelegate->downloadImagesFinished();
  }
}
