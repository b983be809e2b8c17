/*
 * Turns item codes into picture names and the names into sprites, either lined up on a stick or as
 * a loose list. Every code passes through parseItemCode first, whose checks are what make the
 * later table lookups and number conversions valid. A refused code becomes an empty file name,
 * which the two builders skip.
 */
#include "scenes/StickFoodHelp.h"

#include "app/StringHelp.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
const char* const kSkewerFolder = "content/make/skewer/";
const char* const kBbqFolder = "content/make/bbq/";
const char* const kStickPicture = "content/make/skewer/stick.png";
// The position in the table is the category number in a code, so reordering changes what existing
// codes mean. The counts below must match the table lengths, as they are the bound for the lookup.
const char* const kSkewerCategories[] = {"meat", "vegetable", "seafood", "other"};
const char* const kBbqCategories[] = {"marinade", "sausage"};
constexpr int kSkewerCategoryCount = 4;
constexpr int kBbqCategoryCount = 2;
// Big enough for any picture number, small enough to stay inside an int.
constexpr size_t kMaxDigits = 9;
const Vec2 kPieceAnchor(0, 0.5f);

// Signs and spaces are refused along with letters, so a category cannot be negative. The largest
// accepted value, 999999999, fits a 32-bit int, so std::stoi does not throw.
bool isDecimal(const std::string& part) {
  if (part.empty() || part.size() > kMaxDigits) return false;
  for (char c : part)
    if (c < '0' || c > '9') return false;
  return true;
}

// For the skewer code "1,3" with the cooked suffix this gives
// content/make/skewer/vegetable/vegetable3_3.png.
std::string pictureName(const char* folder, const char* category, int number, const char* suffix) {
  return std::string(folder) + category + "/" + category + std::to_string(number) + suffix;
}
}  // namespace

bool StickFoodHelp::parseItemCode(const std::string& code, int categoryCount, ItemCode& out) {
  std::vector<std::string> parts = StringHelp::split(code, ",");
  if (parts.size() < 2) {
    log("StickFoodHelp: item code \"%s\" refused: it needs a category and a number", code.c_str());
    return false;
  }
  // Parts beyond the second are checked but not used: "1,3,7" reads as "1,3", while "1,3,x" is
  // refused. On refusal, out is left untouched.
  for (const auto& part : parts) {
    if (!isDecimal(part)) {
      log("StickFoodHelp: item code \"%s\" refused: \"%s\" is not a decimal number", code.c_str(), part.c_str());
      return false;
    }
  }
  const int category = std::stoi(parts[0]);
  if (category >= categoryCount) {
    log("StickFoodHelp: item code \"%s\" refused: no category %d", code.c_str(), category);
    return false;
  }
  out.category = category;
  out.number = std::stoi(parts[1]);
  return true;
}

std::string StickFoodHelp::skewerPiecePicture(const std::string& code, bool cooked) {
  ItemCode item;
  if (!parseItemCode(code, kSkewerCategoryCount, item)) return "";
  return pictureName(kSkewerFolder, kSkewerCategories[item.category], item.number, cooked ? "_3.png" : "_1.png");
}

std::string StickFoodHelp::bbqPiecePicture(const std::string& code, bool cooked) {
  ItemCode item;
  if (!parseItemCode(code, kBbqCategoryCount, item)) return "";
  // The two categories number their stages differently: marinade goes from _1 raw to _4 cooked,
  // sausage from _2 to _3.
  const char* suffix = item.category == 0 ? (cooked ? "_4.png" : "_1.png") : (cooked ? "_3.png" : "_2.png");
  return pictureName(kBbqFolder, kBbqCategories[item.category], item.number, suffix);
}

Sprite* StickFoodHelp::createStick(const std::vector<std::string>& items, bool cooked) {
  Sprite* stick = Sprite::create(kStickPicture);
  if (!stick) stick = Sprite::create();
  const float middle = stick->getContentSize().height / 2;
  // Each piece lines up after the last piece placed, so a refused or missing
  // one leaves no gap and no box is read from a piece that is not there.
  Sprite* previous = nullptr;
  for (const auto& code : items) {
    const std::string file = skewerPiecePicture(code, cooked);
    Sprite* piece = file.empty() ? nullptr : Sprite::create(file);
    if (!piece) continue;
    // The tag is taken before the piece is added, so it equals the number of pieces already on the
    // stick.
    piece->setTag(static_cast<int>(stick->getChildrenCount()));
    // With the anchor at the left middle, x is a piece's left edge. A first piece 60 wide covers
    // 150 to 210, so the next starts at 218.
    piece->setAnchorPoint(kPieceAnchor);
    if (previous)
      piece->setPosition(previous->getBoundingBox().getMaxX() + kPieceGap, previous->getPositionY());
    else
      piece->setPosition(kFirstPieceX, middle);
    stick->addChild(piece);
    previous = piece;
  }
  return stick;
}

std::vector<Sprite*> StickFoodHelp::createBBQMeat(const std::vector<std::string>& items, bool cooked) {
  std::vector<Sprite*> pieces;
  for (const auto& code : items) {
    const std::string file = bbqPiecePicture(code, cooked);
    if (file.empty()) continue;
    if (Sprite* piece = Sprite::create(file)) pieces.push_back(piece);
  }
  return pieces;
}
