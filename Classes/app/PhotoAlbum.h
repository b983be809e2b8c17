#pragma once
// Photos of the snack in an album folder of the host's storage: the folder is
// made readable for the gallery, each photo is named by the local date and
// time, and a second photo within the same second gets a number instead of
// replacing the first.

#include <ctime>
#include <string>

namespace engine {
class Image;
}

class PhotoAlbum {
 public:
  // "2026-03-05 09:07:03": the photo's name without extension.
  static std::string nameFor(const std::tm& local);
  // The folder's first free path for that name: "<name>.jpg", then
  // "<name>-2.jpg", "<name>-3.jpg" ...
  static std::string freePath(const std::string& folder, const std::string& name);
  // Makes the folder (mode 0755, whatever the process's file-creation mask)
  // unless it exists; false when there is no folder afterwards.
  static bool makeFolder(const std::string& folder);
  // Saves the picture as a JPEG (no alpha) into <storage>/<album>/ under the
  // name of that moment; path receives the file's path (also when the save
  // failed). False (logged) when nothing was saved.
  static bool save(const engine::Image* image, const std::string& storage, const std::string& album,
                   std::time_t when, std::string& path);
};
