/*
 * Loads atlas plists and keeps their frames by name, each with the full path of the plist it came
 * from. The three load functions resolve the path, stop early if it is already loaded, read the
 * dictionary, obtain a texture and hand both to addFrames. _frames and _loadedFiles have to agree:
 * the filtered removals go through removeIf, which also drops the loaded mark of an atlas that
 * loses a frame. Constructing the cache installs it as the lookup behind findSpriteFrame.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Keeps the slash so a file name can be appended directly: "ui/hero.plist" gives "ui/", and a bare
// name gives "".
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withoutExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder, so "v1.2/hero" comes back unchanged while
  // "ui/hero.plist" becomes "ui/hero".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

const Value& field(const ValueMap& dict, const char* key) {
  auto it = dict.find(key);
  // Value::Null is a shared object, so the returned reference is valid for a missing key as well.
  return it == dict.end() ? Value::Null : it->second;
}

// The full path of the plist, or "" after the missing-file line.
std::string resolvePlist(const std::string& plist) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
  if (full.empty()) FileUtils::logMissingFile(plist);
  return full;
}

// The atlas's frames dictionary, or null after one line.
const ValueMap* framesOf(const ValueMap& dict, const std::string& plist) {
  const Value& frames = field(dict, "frames");
  if (frames.getType() != Value::Type::MAP) {
    logWarning("malformed atlas: %s (no frames)", plist.c_str());
    return nullptr;
  }
  // Points into dict, which the caller has to keep alive until addFrames is done.
  return &frames.asValueMap();
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  // Never destroyed: frames hold textures, which must not outlive the GL context.
  static SpriteFrameCache* instance = new SpriteFrameCache();
  return instance;
}

SpriteFrameCache::SpriteFrameCache() {
  // Name lookups get the default answer until the first getInstance call runs this. Capturing this
  // is fine because the instance is never destroyed.
  spriteFrameLookup() = [this](const std::string& name) { return getSpriteFrameByName(name); };
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  std::string full = resolvePlist(plist);
  if (full.empty()) return false;
  // Keyed by the resolved path, so two names for the same file count as one atlas and the second
  // call reads nothing.
  if (_loadedFiles.count(full)) return true;
  ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(full);
  if (dict.empty()) return false;  // the reader wrote its line
  const ValueMap* frames = framesOf(dict, plist);
  if (!frames) return false;

  std::string sheet = field(field(dict, "metadata").asValueMap(), "textureFileName").asString();
  // Without a name in the metadata the sheet is taken to share the plist's name:
  // "/res/ui/hero.plist" gives "hero.png".
  if (sheet.empty()) sheet = withoutExtension(full.substr(folderOf(full).size())) + ".png";
  // Beside the plist as it was named (through the search paths), else beside the file found.
  FileUtils* files = FileUtils::getInstance();
  std::string named = folderOf(plist) + sheet;
  std::string texturePath = files->isFileExist(named) ? named : folderOf(full) + sheet;
  if (!files->isFileExist(texturePath)) {
    FileUtils::logMissingFile(named);
    return false;
  }
  Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
  if (!texture) return false;
  return addFrames(plist, full, *frames, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  std::string full = resolvePlist(plist);
  if (full.empty()) return false;
  // An atlas already loaded keeps its texture; textureFile is not looked at.
  if (_loadedFiles.count(full)) return true;
  ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(full);
  // The emptiness check comes first so an unreadable file does not also get the "no frames" line.
  const ValueMap* frames = dict.empty() ? nullptr : framesOf(dict, plist);
  if (!frames) return false;
  Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
  if (!texture) return false;
  return addFrames(plist, full, *frames, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  if (!texture) {
    logWarning("sprite frames of %s: no texture", plist.c_str());
    return false;
  }
  std::string full = resolvePlist(plist);
  if (full.empty()) return false;
  if (_loadedFiles.count(full)) return true;
  ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(full);
  const ValueMap* frames = dict.empty() ? nullptr : framesOf(dict, plist);
  if (!frames) return false;
  return addFrames(plist, full, *frames, texture);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const std::string& full, const ValueMap& frames,
                                 Texture2D* texture) {
  const float sheetW = static_cast<float>(texture->getPixelsWide());
  const float sheetH = static_cast<float>(texture->getPixelsHigh());
  for (const auto& [name, value] : frames) {
    const ValueMap& f = value.asValueMap();
    Rect rect = rectFromString(field(f, "frame").asString());
    bool rotated = field(f, "rotated").asBool();
    // A rotated frame gives its upright size; in the sheet it lies turned.
    float spanW = rotated ? rect.size.height : rect.size.width;
    // An upright 60x20 frame stored turned at (10, 30) covers 20x60, so the sheet has to be at
    // least 30 wide and 90 high.
    float spanH = rotated ? rect.size.width : rect.size.height;
    if (rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0 ||
        rect.origin.x + spanW > sheetW || rect.origin.y + spanH > sheetH) {
      logWarning("atlas %s: frame %s has no usable rectangle in the sheet, left out", plist.c_str(), name.c_str());
      // One bad frame is dropped without failing the atlas.
      continue;
    }
    Vec2 offset = pointFromString(field(f, "offset").asString());
    Size source = sizeFromString(field(f, "sourceSize").asString());
    // A missing or unusable source size means the picture was not trimmed.
    if (source.width <= 0 || source.height <= 0) source = rect.size;
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, source);
    // A name already present is replaced, and its entry now belongs to this atlas.
    if (frame) _frames[name] = Entry{frame, full};
  }
  // Marked even when some frames were left out, so later calls return early instead of repeating
  // the warnings.
  _loadedFiles.insert(full);
  return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
  return !full.empty() && _loadedFiles.count(full) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) {
    logWarning("sprite frame cache: no frame to add as %s", name.c_str());
    return;
  }
  // The empty path says no atlas owns this frame, so removing it clears no loaded mark.
  _frames[name] = Entry{frame, ""};
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  SpriteFrame* frame = findSpriteFrameByName(name);
  if (!frame) logWarning("sprite frame not found: %s", name.c_str());
  return frame;
}

// The quiet lookup, for callers that expect a miss; getSpriteFrameByName adds the warning.
SpriteFrame* SpriteFrameCache::findSpriteFrameByName(const std::string& name) const {
  auto it = _frames.find(name);
  return it == _frames.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  // Goes through removeIf rather than a plain erase so the owning atlas loses its loaded mark.
  removeIf([&](const std::string& n, const Entry&) { return n == name; });
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
  // If the file can no longer be found, the name is tried as given, which still matches entries
  // recorded under that exact path.
  if (full.empty()) full = plist;
  removeIf([&](const std::string&, const Entry& e) { return e.file == full; });
  // Needed when no entry matched, for example after another atlas replaced all its names; removeIf
  // then erased no mark.
  _loadedFiles.erase(full);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
  removeIf([&](const std::string&, const Entry& e) { return e.frame->getTexture() == texture; });
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  // A count of one means the cache holds the only reference.
  removeIf([](const std::string&, const Entry& e) { return e.frame->getReferenceCount() == 1; });
}

void SpriteFrameCache::removeSpriteFrames() {
  _frames.clear();
  _loadedFiles.clear();
}

// An atlas that lost a frame no longer counts as loaded: loading it again
// brings the frame back.
void SpriteFrameCache::removeIf(const std::function<bool(const std::string&, const Entry&)>& drop) {
  for (auto it = _frames.begin(); it != _frames.end();) {
    if (drop(it->first, it->second)) {
      // Has to come before the erase, which destroys the entry the path is read from.
      if (!it->second.file.empty()) _loadedFiles.erase(it->second.file);
      // erase returns the next element, so the loop must not advance again.
      it = _frames.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
