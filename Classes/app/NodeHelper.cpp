/*
 * A set of helpers without state of their own, working on their arguments and the engine's shared
 * caches. Text parsing runs through splitString and wholeNumbers before a point, rectangle or
 * colour is built. The sprite and menu helpers return null when a picture or frame is missing, and
 * attach a sprite just when both it and the parent exist. The geometry helpers share
 * getNodeRectInWorld for hit tests.
 */
#include "app/NodeHelper.h"

#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// The first count tokens as whole numbers (a fraction is dropped); missing ones are 0.
std::vector<int> wholeNumbers(const std::string& text, const char* delim, size_t count) {
  std::vector<std::string> tokens;
  NodeHelper::splitString(text, tokens, delim);
  // Sized to count from the start, so callers can index every slot without checking how many
  // tokens came. "12.7,5" split at "," with a count of 4 gives 12, 5, 0, 0.
  std::vector<int> numbers(count, 0);
  // strtol stops at the first character that is no digit, and gives 0 if there was none before it.
  // Thus "{10,20}" needs the braces among the delimiters: with "," alone the first token is "{10"
  // and reads as 0.
  for (size_t i = 0; i < count && i < tokens.size(); ++i)
    numbers[i] = static_cast<int>(std::strtol(tokens[i].c_str(), nullptr, 10));
  return numbers;
}

}  // namespace

// --- Text --------------------------------------------------------------------

void NodeHelper::splitString(std::string str, std::vector<std::string>& out, const char* delim) {
  // str is a copy, so the caller may pass an element of out although out is emptied here.
  out.clear();
  // A null delim becomes an empty set that matches nothing, so a non-empty str comes back as one
  // token.
  const std::string delimiters = delim ? delim : "";
  size_t start = str.find_first_not_of(delimiters);
  while (start != std::string::npos) {
    size_t end = str.find_first_of(delimiters, start);
    out.push_back(str.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // Jumps over a whole run of delimiters. For ",a,,b" the tokens start at 1 and 4, giving "a"
    // and "b"; trailing delimiters lead to npos and end the loop.
    start = end == std::string::npos ? end : str.find_first_not_of(delimiters, end);
  }
}

std::string NodeHelper::pointToString(const Vec2& point) {
  // Room for any float: huge coordinates are never cut off.
  char text[128];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", point.x, point.y);
  return text;
}

std::string NodeHelper::rectToString(const Rect& rect) {
  // A float has at most 39 digits before the point, so with sign and decimals four of them take
  // 172 characters plus 8 for brackets and separators.
  char text[256];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f, %.2f)", rect.origin.x, rect.origin.y, rect.size.width,
                rect.size.height);
  return text;
}

Vec2 NodeHelper::stringToPoint(const std::string& text, const char* delim) {
  std::vector<int> n = wholeNumbers(text, delim, 2);
  return Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
}

Rect NodeHelper::stringToRect(const std::string& text, const char* delim) {
  std::vector<int> n = wholeNumbers(text, delim, 4);
  return Rect(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
              static_cast<float>(n[3]));
}

Color3B NodeHelper::stringToColor3B(const std::string& text, const char* delim) {
  std::vector<int> n = wholeNumbers(text, delim, 3);
  // Channels wrap instead of being clamped: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
  return Color3B(static_cast<uint8_t>(n[0] & 0xFF), static_cast<uint8_t>(n[1] & 0xFF),
                 static_cast<uint8_t>(n[2] & 0xFF));
}

// --- Sprites and menus -------------------------------------------------------

Sprite* NodeHelper::createWithNoCache(const std::string& path) {
  RefPtr<Image> image(new Image());
  // RefPtr holds a reference of its own, so the one from new is given back here, after RefPtr has
  // taken hold. Each return below then drops the image without further code; the texture is
  // handled the same way.
  image->release();
  if (!image->initWithImageFile(path)) return nullptr;
  RefPtr<Texture2D> texture(new Texture2D());
  texture->release();
  if (!texture->initWithImage(image.get())) return nullptr;
  return Sprite::createWithTexture(texture.get());
}

Sprite* NodeHelper::addSpriteNoCache(const std::string& path, Node* parent, int zOrder, int tag) {
  Sprite* sprite = createWithNoCache(path);
  // Without a parent the sprite is still returned, unattached, and the caller has to place it.
  if (sprite && parent) parent->addChild(sprite, zOrder, tag);
  return sprite;
}

Sprite* NodeHelper::AddSprite(const std::string& path, Node* parent, int zOrder, int tag) {
  Sprite* sprite = Sprite::create(path);
  if (sprite && parent) parent->addChild(sprite, zOrder, tag);
  return sprite;
}

Sprite* NodeHelper::AddSpriteByFrame(const std::string& frameName, Node* parent, int zOrder, int tag) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrameByName(frameName);
  if (!frame) return nullptr;
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  if (sprite && parent) parent->addChild(sprite, zOrder, tag);
  return sprite;
}

MenuItemSprite* NodeHelper::menuItemSprite(const std::string& path, const MenuItem::Callback& callback) {
  Sprite* normal = Sprite::create(path);
  Sprite* selected = Sprite::create(path);
  Sprite* disabled = Sprite::create(path);
  // Three separate sprites are needed because each state is a node of its own, and the grey tint
  // must not reach the normal one. One failed load gives up the whole item.
  if (!normal || !selected || !disabled) return nullptr;
  selected->setColor(Color3B::GRAY);
  disabled->setColor(Color3B::GRAY);
  return MenuItemSprite::create(normal, selected, disabled, callback);
}

MenuItemSprite* NodeHelper::menuItemSprite(const std::string& normalPath, const std::string& selectedPath,
                                           const MenuItem::Callback& callback) {
  Sprite* normal = Sprite::create(normalPath);
  Sprite* selected = Sprite::create(selectedPath);
  if (!normal || !selected) return nullptr;
  return MenuItemSprite::create(normal, selected, callback);
}

void NodeHelper::addTouchEventToChildButtons(Node* node, const ui::Widget::TouchCallback& callback) {
  if (!node) return;
  for (Node* child : node->getChildren())
    if (auto* button = dynamic_cast<ui::Button*>(child)) button->addTouchEventListener(callback);
}

void NodeHelper::convertToNewParent(Node* node, Node* newParent) {
  if (!node || !node->getParent() || !newParent) return;
  // The old parent's reference may be the last one; without this the node could be destroyed
  // between removal and adding.
  RefPtr<Node> keep(node);
  // A position is expressed in the parent's space, so the old parent must convert it, before the
  // removal cuts that link. With parents that merely shift, at (100, 50) and (30, 30), a node at
  // (10, 20) is at (110, 70) in the world and gets (80, 40). The parents' differing scale or
  // rotation is not made up for.
  Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
  Vec2 local = newParent->convertToNodeSpace(world);
  // False skips the cleanup, since the node is being moved and not ended.
  node->removeFromParentAndCleanup(false);
  newParent->addChild(node);
  node->setPosition(local);
}

// --- Animations and particles ------------------------------------------------

Animate* NodeHelper::createAnimate(const std::string& prefix, int frameCount, float delay, unsigned loops) {
  std::vector<SpriteFrame*> frames;
  // Numbers start at 1 and are not padded: "run" with 3 frames asks for run1.png, run2.png and
  // run3.png. A missing frame shortens the animation instead of leaving a gap, and a count of 0 or
  // less gives an empty frame list.
  for (int i = 1; i <= frameCount; ++i) {
    std::string name = prefix + std::to_string(i) + ".png";
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrameByName(name))
      frames.push_back(frame);
    else
      log("NodeHelper: animation frame %s is not in the sprite-frame cache, left out", name.c_str());
  }
  return Animate::create(Animation::createWithSpriteFrames(frames, delay, loops));
}

Sprite* NodeHelper::getSpriteFromAnimate(Animate* animate, int index) {
  // A negative index is refused before the cast to size_t would turn it into a huge one.
  if (!animate || !animate->getAnimation() || index < 0) return nullptr;
  AnimationFrame* frame = animate->getAnimation()->getFrame(static_cast<size_t>(index));
  if (!frame || !frame->getSpriteFrame()) return nullptr;
  return Sprite::createWithSpriteFrame(frame->getSpriteFrame());
}

ParticleSystem* NodeHelper::showParticle(const std::string& path, const Vec2& position) {
  ParticleSystem* particle = ParticleSystem::create(path);
  if (particle) particle->setPosition(position);
  return particle;
}

// --- Geometry ----------------------------------------------------------------

Rect NodeHelper::getNodeRectInWorld(Node* node) {
  if (!node) return Rect::ZERO;
  // The origin goes through the node's full transform but the size does not: a node of 100 by 50
  // at scale 2 still gives 100 by 50. isPointInNode tests against this same upright rectangle.
  Vec2 origin = node->convertToWorldSpace(Vec2::ZERO);
  const Size& size = node->getContentSize();
  return Rect(origin.x, origin.y, size.width, size.height);
}

bool NodeHelper::isPointInNode(Node* node, const Vec2& worldPoint) {
  if (!node) return false;
  return getNodeRectInWorld(node).containsPoint(worldPoint);
}

Vec2 NodeHelper::getNodeCenterLocal(Node* node) {
  if (!node) return Vec2::ZERO;
  // Measured in the node's own space, so position, anchor and scale play no part.
  return Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

int64_t NodeHelper::milliSecondNow() {
  timeval now{};
  gettimeofday(&now, nullptr);
  // Widened before multiplying, so a 32-bit tv_sec cannot overflow. 5 s and 250999 µs give 5250;
  // the rest of the millisecond is dropped. Being wall-clock time, it can jump when the system
  // clock is set.
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}
