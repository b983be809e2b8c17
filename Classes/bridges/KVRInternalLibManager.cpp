/*
 * Gives the game one place to ask for host services and passes nearly all requests straight on to
 * SystemFunctionJNI, or to KVRMoreGameManager for the more-games screen. Saving a photo is the
 * exception: it is done here in steps, from the host's storage folder through PhotoAlbum to the
 * callback and the media scan. lastPhotoPath remembers the result of the latest attempt that got
 * as far as writing.
 */
#include "bridges/KVRInternalLibManager.h"

#include <ctime>

#include "app/PhotoAlbum.h"
#include "bridges/JavaBridgeHelper.h"
#include "bridges/KVRMoreGameManager.h"
#include "bridges/SystemFunctionJNI.h"
#include "engine/platform/Image.h"

KVRInternalLibManager* KVRInternalLibManager::getInstance() {
  static KVRInternalLibManager* instance = new KVRInternalLibManager();
  return instance;
}

void KVRInternalLibManager::popAlertDialog(const std::string& text) {
  SystemFunctionJNI::getInstance()->popAlertDialog(text);
}

bool KVRInternalLibManager::checkNetworkAvailable() {
  return SystemFunctionJNI::getInstance()->checkNetworkAvailable();
}

bool KVRInternalLibManager::isTablet() { return SystemFunctionJNI::getInstance()->isTabletAvailable(); }

// The callback may be empty; otherwise it runs once, before this method returns, with true only
// for a saved picture.
void KVRInternalLibManager::saveToAlbum(engine::Image* image, std::function<void(bool)> callback,
                                        const std::string& album) {
  std::string storage = getSDCardPath();
  if (!image || storage.empty()) {
    // Without a picture or a storage folder nothing is written: an empty
    // path would put the album at the root of the file system.
    BRIDGE_LOG("saveToAlbum: %s", !image ? "no picture to save" : "no storage folder");
    if (callback) callback(false);
    // Returns with lastPhotoPath untouched, unlike a failed write, which empties it.
    return;
  }
  std::string path;
  // path is filled in by save and is used only when save reports success.
  bool saved = PhotoAlbum::save(image, storage, album, std::time(nullptr), path);
  // Set before the callback runs, so the callback can already read the new path; a failed write
  // clears it so that an older photo is not taken for this one.
  lastPhotoPath = saved ? path : "";
  if (callback) callback(saved);
  // A photo that was never written is not there to scan.
  if (saved) refreshDCIM(path);
}

void KVRInternalLibManager::rateUs() { SystemFunctionJNI::getInstance()->rateUs(); }

void KVRInternalLibManager::sendEmail(const std::string& subject, const std::string& text) {
  SystemFunctionJNI::getInstance()->sendEmail(subject, text);
}

void KVRInternalLibManager::sendEmailAndFilePic(const std::string& subject, const std::string& text,
                                                const std::string& path) {
  SystemFunctionJNI::getInstance()->sendEmailAndFilePic(subject, text, path);
}

void KVRInternalLibManager::endSession() { SystemFunctionJNI::getInstance()->endSession(); }

bool KVRInternalLibManager::hasRated() { return SystemFunctionJNI::getInstance()->hasRated(); }

// Empty when the host has no storage to offer, so callers have to test it before building a path
// on it, as saveToAlbum does.
std::string KVRInternalLibManager::getSDCardPath() { return SystemFunctionJNI::getInstance()->getSdCardPath(); }

void KVRInternalLibManager::refreshDCIM(const std::string& path) {
  SystemFunctionJNI::getInstance()->refreshDCIM(path);
}

float KVRInternalLibManager::densityScale() { return SystemFunctionJNI::getInstance()->densityScale(); }

void KVRInternalLibManager::makeToast(const std::string& text) { SystemFunctionJNI::getInstance()->makeToast(text); }

int KVRInternalLibManager::listAssetFiles(const std::string& folder) {
  return SystemFunctionJNI::getInstance()->listAssetFiles(folder);
}

void KVRInternalLibManager::showMoreGames() { KVRMoreGameManager::getInstance()->show(1, nullptr); }
