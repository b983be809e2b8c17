/*
 * Keeps textures in a map from string key to counted reference, so that a picture is decoded and
 * uploaded once and later requests get the same object. Files are stored under their full path,
 * images handed in directly under the caller's key; getTextureForKey and removeTextureForKey
 * accept either form through resolveKey. Returned pointers are borrowed. An entry lasts until a
 * remove method drops it or a GL context becomes ready or ends, which empties the map.
 */
#include "engine/render/TextureCache.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"

namespace engine {

namespace {
// Cached textures belong to the context they were made in.
struct TextureCacheContextObserver : GLContextObserver {
  void glContextReady() override { TextureCache::getInstance()->removeAllTextures(); }
  void glContextEnding() override { TextureCache::getInstance()->removeAllTextures(); }
};
// The comma expression registers the observer during static initialisation and yields true merely
// to give the constant a value.
[[maybe_unused]] const bool kTextureCacheObserves = (GLView::addContextObserver(new TextureCacheContextObserver()), true);
}  // namespace

TextureCache* TextureCache::getInstance() {
  // Never destroyed: textures must not be deleted after the GL context is gone.
  static TextureCache* instance = new TextureCache();
  return instance;
}

// A key already in the map wins over the path lookup, so a caller's own key is found even when a
// file has the same name. A name that resolves to no file comes back unchanged and then simply
// misses.
std::string TextureCache::resolveKey(const std::string& key) const {
  if (_textures.count(key)) return key;
  std::string full = FileUtils::getInstance()->fullPathForFilename(key);
  return full.empty() ? key : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
  if (path.empty()) {
    FileUtils::logMissingFile(path);
    return nullptr;
  }
  if (auto it = _textures.find(path); it != _textures.end()) return it->second.get();
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) {
    FileUtils::logMissingFile(path);
    return nullptr;
  }
  // The file may have been loaded before through another relative name, so the full path is tried
  // before any decoding.
  if (auto it = _textures.find(full); it != _textures.end()) return it->second.get();
  RefPtr<Image> image(new Image());
  image->release();  // the RefPtr holds the only reference
  if (!image->initWithImageFile(full)) return nullptr;
  RefPtr<Texture2D> texture(new Texture2D());
  texture->release();
  if (!texture->initWithImage(image.get())) {
    logWarning("cannot make texture of %s", path.c_str());
    return nullptr;
  }
  _textures[full] = texture;
  return texture.get();
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
  if (!key.empty()) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
  }
  if (!image) {
    logWarning("cannot make texture %s: no image", key.c_str());
    return nullptr;
  }
  RefPtr<Texture2D> texture(new Texture2D());
  texture->release();
  if (!texture->initWithImage(image)) return nullptr;
  if (!key.empty()) {
    _textures[key] = texture;
  } else {
    // The count is 1 here, held by the local RefPtr. Retaining makes it 2, the RefPtr's end leaves
    // 1, and the pool drops that one later, so the caller has until then to retain the texture.
    texture->retain();
    texture->autorelease();  // not cached: lives as long as its users hold it
  }
  return texture.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
  auto it = _textures.find(resolveKey(key));
  return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { _textures.erase(resolveKey(key)); }

void TextureCache::removeTexture(Texture2D* texture) {
  if (!texture) return;
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.get() == texture)
      it = _textures.erase(it);
    else
      ++it;
  }
}

void TextureCache::removeUnusedTextures() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    // A count of 1 is the map's own reference. A raw pointer from addImage that was not retained
    // does not count as a use.
    if (it->second->getReferenceCount() == 1)
      it = _textures.erase(it);
    else
      ++it;
  }
}

void TextureCache::removeAllTextures() { _textures.clear(); }

std::string TextureCache::getCachedTextureInfo() const {
  std::string out;
  size_t totalBytes = 0;
  char line[1024];
  for (const auto& [key, texture] : _textures) {
    // The cast makes the product size_t. For example 256 x 256 at 32 bits gives 262144 bytes,
    // shown as 256 KB.
    size_t bytes = static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() *
                   Texture2D::getBitsPerPixelForFormat(texture->getPixelFormat()) / 8;
    totalBytes += bytes;
    std::snprintf(line, sizeof line, "\"%s\" id=%u rc=%u %d x %d %s => %zu KB\n", key.c_str(), texture->getName(),
                  texture->getReferenceCount(), texture->getPixelsWide(), texture->getPixelsHigh(),
                  Texture2D::getStringForFormat(texture->getPixelFormat()), bytes / 1024);
    out += line;
  }
  std::snprintf(line, sizeof line, "%zu textures => %zu KB (%.2f MB)", _textures.size(), totalBytes / 1024,
                static_cast<double>(totalBytes) / (1024.0 * 1024.0));
  out += line;
  return out;
}

}  // namespace engine
