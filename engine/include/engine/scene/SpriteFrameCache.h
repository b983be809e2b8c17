#pragma once
// Sprite frames by name, loaded from atlases (docs/formats.md).
//
// The atlas plist is keyed by its full path: loading the same file twice adds
// nothing. Frame names are unique across atlases; a later frame of the same
// name replaces an earlier one. The cache is the engine's sprite-frame lookup
// (Sprite::createWithSpriteFrameName and friends) from its first use on.
//
//     SpriteFrameCache::getInstance()->addSpriteFramesWithFile("truck/truck0.plist");
//     Sprite* wheel = Sprite::createWithSpriteFrameName("truck_wheel.png");

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/render/Texture2D.h"  // SpriteFrame.h needs it complete
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Texture2D;

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  // The sheet is metadata.textureFileName beside the plist (or the plist's
  // name with ".png" when the metadata names none). A missing plist or sheet
  // writes the missing-file line and adds nothing. True when the file's
  // frames are in the cache afterwards.
  bool addSpriteFramesWithFile(const std::string& plist);
  // The sheet is the given image file (through the texture cache).
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // Null and the line "sprite frame not found: <name>" when there is none.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  // The same without the log line.
  SpriteFrame* findSpriteFrameByName(const std::string& name) const;
  size_t getSpriteFrameCount() const { return _frames.size(); }

  void removeSpriteFrameByName(const std::string& name);
  // The frames that came from the file (frames of the same name added later
  // by other means stay).
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFramesFromTexture(Texture2D* texture);
  // Frames nobody but the cache holds.
  void removeUnusedSpriteFrames();
  void removeSpriteFrames();

 private:
  SpriteFrameCache();
  struct Entry {
    RefPtr<SpriteFrame> frame;
    std::string file;  // full path of the atlas it came from; "" when added by hand
  };
  bool addFrames(const std::string& plist, const std::string& fullPath, const ValueMap& frames, Texture2D* texture);
  void removeIf(const std::function<bool(const std::string&, const Entry&)>& drop);

  std::unordered_map<std::string, Entry> _frames;
  std::unordered_set<std::string> _loadedFiles;
};

}  // namespace engine
