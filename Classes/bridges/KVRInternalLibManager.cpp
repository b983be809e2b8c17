#include "bridges/KVRInternalLibManager.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>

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

void KVRInternalLibManager::saveToAlbum(engine::Image* image, std::function<void(bool)> callback,
                                        const std::string& album) {
  std::string storage = getSDCardPath();
  if (!image || storage.empty()) {
    // Without a picture or a storage folder nothing is written: an empty
    // path would put the album at the root of the file system.
    BRIDGE_LOG("saveToAlbum: %s", !image ? "no picture to save" : "no storage folder");
    if (callback) callback(false);
    return;
  }
  std::string folder = storage + "/" + album;
  mode_t previous = umask(0);
  mkdir(folder.c_str(), 0777);  // an existing folder is fine; a failure shows in the save below
  umask(previous);

  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::printf("%d-%02d-%02d %02d:%02d:%02d\n", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
              local.tm_min, local.tm_sec);
  std::fflush(stdout);
  char name[100];
  std::memset(name, 0, sizeof name);
  std::snprintf(name, sizeof name, "%d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);

  std::string path = folder + "/" + name + ".jpg";
  bool saved = image->saveToFile(path, true);
  if (callback) callback(saved);
  refreshDCIM(path);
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
