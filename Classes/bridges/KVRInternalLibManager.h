#pragma once
// Device services of the host for the game: storage, album, media scan,
// store page, screen facts, mail and the more-games page.

#include <functional>
#include <string>

namespace engine {
class Image;
}

class KVRInternalLibManager {
 public:
  // Made on first use, never freed.
  static KVRInternalLibManager* getInstance();

  virtual void popAlertDialog(const std::string& text);
  virtual bool checkNetworkAvailable();
  // Tablet or phone; true while the host is not there.
  virtual bool isTablet();
  // Saves the picture as a JPEG (no alpha) to <storage>/<album>/<local date
  // and time>.jpg (numbered when that name is taken), reports the result to
  // the callback (true = saved), then asks the host to scan the saved file
  // into the gallery. The callback owns the image from then on.
  virtual void saveToAlbum(engine::Image* image, std::function<void(bool)> callback, const std::string& album);
  // The file the last saveToAlbum wrote; "" when it saved nothing.
  const std::string& getLastPhotoPath() const { return lastPhotoPath; }
  // Opens the store's rating page.
  virtual void rateUs();
  virtual void sendEmail(const std::string& subject, const std::string& text);
  virtual void sendEmailAndFilePic(const std::string& subject, const std::string& text, const std::string& path);
  virtual void endSession();
  virtual bool hasRated();

  // The external storage folder, without a trailing "/"; "" when unavailable.
  std::string getSDCardPath();
  // Asks the host to scan a saved file into the gallery.
  void refreshDCIM(const std::string& path);
  // Pixels per density-independent pixel; 0 while the host is not there.
  float densityScale();
  void makeToast(const std::string& text);
  int listAssetFiles(const std::string& folder);
  // The more-games page with animation type 1 and no values.
  void showMoreGames();

 protected:
  KVRInternalLibManager() = default;

 private:
  std::string lastPhotoPath;
};
