/*
 * Writes a picture into an album folder under a name made from the local time. save drives the
 * other methods in order: it checks its input, makes the folder, formats the time, looks for an
 * unused path and writes the file there.
 */
#include "app/PhotoAlbum.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"

namespace {
// What the gallery needs: everybody may read and enter, only we may write.
constexpr mode_t kAlbumMode = 0755;

bool exists(const std::string& path) {
  struct stat info {};
  // A stat that fails for another reason also counts as absent.
  return ::stat(path.c_str(), &info) == 0;
}
}  // namespace

std::string PhotoAlbum::nameFor(const std::tm& local) {
  char name[100];
  std::memset(name, 0, sizeof name);
  // tm_year counts from 1900 and tm_mon from 0: 126 and 2 become "2026-03".
  std::snprintf(name, sizeof name, "%d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return name;
}

std::string PhotoAlbum::freePath(const std::string& folder, const std::string& name) {
  std::string path = folder + "/" + name + ".jpg";
  // The plain name counts as the first photo, so numbering starts at 2; with the plain one and
  // "-2" present the result ends in "-3".
  for (int n = 2; exists(path); ++n) path = folder + "/" + name + "-" + std::to_string(n) + ".jpg";
  return path;
}

bool PhotoAlbum::makeFolder(const std::string& folder) {
  struct stat info {};
  // An existing folder keeps its mode, and a plain file of that name gives false.
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  // EEXIST is no failure: another process may have made the folder since the stat above. mkdir
  // makes one level, so the parent must exist.
  if (::mkdir(folder.c_str(), kAlbumMode) != 0 && errno != EEXIST) {
    engine::logWarning("photo album: cannot make %s: %s", folder.c_str(), std::strerror(errno));
    return false;
  }
  // The creation mask may have taken bits away; chmod is not subject to it.
  ::chmod(folder.c_str(), kAlbumMode);
  return true;
}

bool PhotoAlbum::save(const engine::Image* image, const std::string& storage, const std::string& album,
                      std::time_t when, std::string& path) {
  // Cleared first, so a refused call cannot leave an older path with the caller.
  path.clear();
  if (!image || image->isEmpty() || storage.empty()) {
    engine::logWarning("photo album: %s", !image || image->isEmpty() ? "no picture to save" : "no storage folder");
    return false;
  }
  const std::string folder = storage + "/" + album;
  makeFolder(folder);  // a failure shows in the save below
  std::tm local{};
  // Fills the local struct, not the static buffer that localtime shares.
  localtime_r(&when, &local);
  const std::string name = nameFor(local);
  engine::logDebug("%s", name.c_str());
  path = freePath(folder, name);
  if (!image->saveToFile(path, true)) {
    engine::logWarning("photo album: the photo could not be saved to %s", path.c_str());
    return false;
  }
  engine::log("photo album: saved %s", path.c_str());
  return true;
}
