#pragma once
// Textures shared by key: the full path of the image file, or a key of the
// caller's choice for textures made from images in memory.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
 public:
  static TextureCache* getInstance();

  // Texture of an image file, loaded on first use and cached under its full
  // path. A missing file writes the missing-file line and gives null.
  Texture2D* addImage(const std::string& path);
  // Texture of an image in memory under the key; an existing entry for the
  // key is returned as it is. An empty key makes an uncached, autoreleased
  // texture.
  Texture2D* addImage(Image* image, const std::string& key);

  // Looks the key up as given, then as a file name resolved to its full path.
  Texture2D* getTextureForKey(const std::string& key) const;
  void removeTextureForKey(const std::string& key);
  void removeTexture(Texture2D* texture);
  // Drops every texture nobody but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();
  size_t getTextureCount() const { return _textures.size(); }

  // One line per texture (key, GL id, size, format, reference count, memory)
  // and a total line.
  std::string getCachedTextureInfo() const;

 private:
  TextureCache() = default;
  std::string resolveKey(const std::string& key) const;

  std::map<std::string, RefPtr<Texture2D>> _textures;
};

}  // namespace engine
