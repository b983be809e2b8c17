// The share scene: take the photo of the dressed snack (the desktop host
// grants the permission) and check that the album got a real JPEG, bite the
// snack until the eat-again button comes, then next through the rate prompt
// to the style choice.
//
// Until the decoration scenes fill the holder or save the Japanese snack
// pictures, the share scene may come up with nothing to eat; the road then
// lays a fixture snack out and opens the share scene once more.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "Depends/Extension/MyRenderTexture.h"
#include "Roads.h"
#include "bridges/DesktopHost.h"
#include "RoadSkip.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "bridges/KVRInternalLibManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "scenes/DecorateManager.h"
#include "scenes/MakeEatLayer.h"
#include "scenes/ShareScene.h"
#include "ui/Dialog.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;

namespace road {
namespace {

// Bites land on a grid this far apart, laid over what is left of the food
// before each bite; at most this many bites.
constexpr float kBiteSpacing = 60;
constexpr int kMostBites = 400;
constexpr int kHalfEatenBite = 12;
constexpr float kBitePause = 0.05f;
constexpr int kSnackCount = 3;

ShareScene* share() { return dynamic_cast<ShareScene*>(runningLayer()); }

bool regularStyle() {
  return SingleTon<GameDataManager>::getInstance()->packageStyle == PackageStyle::Regular;
}

bool holderIsEmpty() {
  DecorateManager* holder = DecorateManager::getInstance();
  for (int t = 0; t < DecorateManager::kLayerCount; ++t)
    if (Layer* layer = holder->getLayer(static_cast<DecorationLayerType>(t)); layer && layer->getChildrenCount() > 0)
      return false;
  return true;
}

// --- Fixture snacks ------------------------------------------------------------

Sprite* part(const char* file, Vec2 at) {
  Sprite* s = Sprite::create(file);
  if (!s) s = Sprite::create();
  s->setPosition(at);
  return s;
}

// The plain regular snack on the holder's layers, on a table of the road's own.
void layOutRegularSnack() {
  static Node* table = [] {
    Node* n = Node::create();
    n->retain();
    return n;
  }();
  const Vec2 centre(visibleSize.width / 2, visibleSize.height / 2 - 40);
  DecorateManager* holder = DecorateManager::getInstance();
  holder->reset();
  holder->initWithParent(table, 0);
  holder->addDecoration(part("content/make/dec/plate.png", centre + Vec2(0, -40)), DecorationLayerType::FoodUneatable,
                        "plate", centre + Vec2(0, -40), 0);
  holder->addDecoration(part("content/make/dec/bread_down.png", centre), DecorationLayerType::FoodEatable, "bread_down",
                        centre, 0);
  holder->addDecoration(part("content/make/dec/bread_sausage.png", centre), DecorationLayerType::FoodEatable,
                        "sausage", centre + Vec2(0, 30), 1);
  holder->addDecoration(part("content/make/dec/bread_on.png", centre), DecorationLayerType::FoodEatable, "bread_on",
                        centre, 2);
  log("scripted player: the holder was empty; a fixture snack is laid out");
}

// The Japanese snack pictures that are missing: a rolled pancake each.
bool writeMissingSnackPictures() {
  bool wrote = false;
  const std::string folder = FileUtils::getInstance()->getWritablePath();
  for (int i = 1; i <= kSnackCount; ++i) {
    const std::string name = "gorvin" + std::to_string(i) + ".png";
    if (FileUtils::getInstance()->isFileExist(folder + name)) continue;
    Sprite* roll = part("content/make/japanese/decoration/gorvin.png", Vec2());
    const Size size = roll->getContentSize();
    RenderTexture* rt = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!rt) continue;
    roll->setPosition(size.width / 2, size.height / 2);
    rt->beginWithClear(0, 0, 0, 0);
    roll->visit();
    rt->end();
    rt->saveToFile(name, true);
    wrote = true;
  }
  if (wrote) log("scripted player: snack pictures were missing; fixture pictures written");
  return wrote;
}

Steps withSomethingToEat() {
  if (regularStyle()) {
    if (!holderIsEmpty()) return {};
    layOutRegularSnack();
  } else if (!writeMissingSnackPictures()) {
    return {};
  }
  return {skipTo<ShareScene>("ShareScene"), wait(1.6f)};
}

// --- Eating --------------------------------------------------------------------

// The world rectangle of what is left of the food to eat: the opaque part of
// the edible picture, read back from its texture.
Rect foodLeft() {
  MakeEatLayer* edible = DecorateManager::getInstance()->eatableLayer();
  MyRenderTexture* rt = edible ? edible->getRenderTexture() : nullptr;
  Image* image = rt ? rt->newImage(false) : nullptr;
  if (!image) return Rect(visibleSize.width / 4, visibleSize.height / 4, visibleSize.width / 2, visibleSize.height / 2);
  const int w = image->getWidth(), h = image->getHeight();
  int minX = w, minY = h, maxX = -1, maxY = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (image->getData()[(static_cast<size_t>(y) * w + x) * 4 + 3] > 0) {
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
      }
  image->release();
  if (maxX < 0) return Rect();
  const Size half(w / 2.0f, h / 2.0f);
  Vec2 a = rt->convertToWorldSpace(Vec2(minX - half.width, minY - half.height));
  Vec2 b = rt->convertToWorldSpace(Vec2(maxX + 1 - half.width, maxY + 1 - half.height));
  // Stay clear of the bar along the top of the screen.
  b.y = std::min(b.y, visibleSize.height - 230);
  return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

// No bite taken yet out of the food on the share screen.
bool snackIsWhole() {
  MakeEatLayer* edible = DecorateManager::getInstance()->eatableLayer();
  return edible && edible->getBiteCount() == 0;
}

bool eatAgainShows() {
  ShareScene* s = share();
  return s && s->uiLayout->eatAgainIsShow();
}

// The points of one pass of bites: a grid over what is left of the food.
std::vector<Vec2> bitePass() {
  Rect left = foodLeft();
  if (left.size.width <= 0) left = Rect(visibleSize.width / 2 - 1, visibleSize.height / 2 - 1, 2, 2);
  std::vector<Vec2> points;
  for (float y = 0; y <= left.size.height + kBiteSpacing / 2; y += kBiteSpacing)
    for (float x = 0; x <= left.size.width + kBiteSpacing / 2; x += kBiteSpacing)
      points.push_back(left.origin + Vec2(std::min(x, left.size.width), std::min(y, left.size.height)));
  return points;
}

// One bite, then the next, until the eat-again button shows; a new pass over
// what is left when a pass is done.
Steps bite(int number, int number0, std::vector<Vec2> pass) {
  if (eatAgainShows()) return {};
  if (number > kMostBites) return {until("the eat-again button", eatAgainShows, 0.1f)};
  if (pass.empty()) pass = bitePass();
  const Vec2 at = pass.back();
  pass.pop_back();
  Steps steps{tap(at), wait(kBitePause)};
  if (number == kHalfEatenBite) steps.push_back(screenshot(std::to_string(number0 + 2) + "-half-eaten.png"));
  steps.push_back(then("bite " + std::to_string(number + 1),
                       [number, number0, pass] { return bite(number + 1, number0, pass); }));
  return steps;
}

// --- The photo and next ----------------------------------------------------------

Vec2 barButton(int tag) {
  ShareScene* s = share();
  Node* b = s ? s->uiLayout->getButton(tag) : nullptr;
  return b ? screenPosition(b) : Vec2(-100, -100);
}

Dialog* openDialog() {
  Scene* running = Director::getInstance()->getRunningScene();
  return running ? dynamic_cast<Dialog*>(running->getChildByTag(Dialog::kDialogTag)) : nullptr;
}

Vec2 dialogOk() {
  Dialog* dialog = openDialog();
  if (!dialog) return Vec2(-100, -100);
  for (Node* item : dialog->getMenu()->getChildren())
    if (reinterpret_cast<intptr_t>(item->getUserData()) == Dialog::kConfirmMarker) return screenPosition(item);
  return Vec2(-100, -100);
}

// The album's newest photo: a file that decodes as a JPEG picture of the screen's size.
bool photoIsAJpeg() {
  const std::string& path = KVRInternalLibManager::getInstance()->getLastPhotoPath();
  if (path.empty()) return false;
  unsigned char head[3] = {0, 0, 0};
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got != sizeof head) return false;
  }
  Image image;
  bool ok = head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF && image.initWithImageFile(path) &&
            !image.hasAlpha() && image.getWidth() > 0;
  if (ok) log("scripted player: the photo is in the album: %s", path.c_str());
  return ok;
}

// The rate prompt's "not now", the second of its buttons.
Vec2 rateNotNow() {
  Scene* running = Director::getInstance()->getRunningScene();
  if (!running) return Vec2(-100, -100);
  for (Node* n : running->getChildren()) {
    if (n->getLocalZOrder() != INT_MAX) continue;
    int seen = 0;
    for (Node* p : n->getChildren())
      for (Node* c : p->getChildren())
        if (dynamic_cast<ui::Button*>(c) && ++seen == 2) return screenPosition(c);
  }
  return Vec2(-100, -100);
}

}  // namespace

// The desktop host grants the photo permission; without it (no Java VM, or a
// sanitizer build, where the VM cannot run) nobody answers and there is no photo.
Steps photo(const std::string& screenshotName) {
  if (!waitForDesktopHost()) {
    log("scripted player: no desktop host to grant the photo, so no photo");
    return {};
  }
  return {
      until("the whole snack for its photo", snackIsWhole, 0),
      tap(barButton(kTagPhoto)),
      until("the photo's answer", [] { return openDialog() != nullptr; }, 15),
      wait(0.6f),
      screenshot(screenshotName),
      until("a real JPEG of the snack in the album", photoIsAJpeg, 2),
      then("close the dialog", [] { return Steps{tap(dialogOk())}; }),
      wait(1.2f),
  };
}

Steps share(int number) {
  auto at = [number](int k, const char* what) { return std::to_string(number + k) + "-" + what + ".png"; };
  return {
      then("something to eat", [] { return withSomethingToEat(); }),
      // The food slides in, the hint arrives.
      wait(1.5f),
      screenshot(at(0, "share")),
      // A parent photographs the dressed snack, before the first bite.
      then("photo", [at] { return photo(at(1, "photo-saved")); }),
      then("bite 1", [number] { return bite(1, number, {}); }),
      until("the eat-again button", eatAgainShows, 10),
      // The button slides down from above.
      wait(2.2f),
      screenshot(at(3, "eaten")),
      then("next", [] { return Steps{tap(barButton(kTagNext))}; }),
      wait(0.8f),
      screenshot(at(4, "rate-prompt")),
      then("not now", [] { return Steps{tap(rateNotNow())}; }),
      untilScene("ChoosePackageScene"),
      // The truck drives in and the framed choice comes up.
      wait(4.0f),
      screenshot(at(5, "style-choice-again")),
  };
}

}  // namespace road
