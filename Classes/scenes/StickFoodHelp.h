#pragma once
// Food on sticks from item codes: "c,n" is picture n of category c (two
// decimal numbers). A skewer carries its pieces side by side from 150 points
// in, 8 points apart; barbecue pieces come loose. The flag picks the cooked
// pictures.
//
// A code whose category is outside its table, that has fewer than two parts
// or a part that is not a decimal number is refused with a log line and
// gives no piece, nor does a piece whose picture is missing: the other
// pieces keep their order.

#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class StickFoodHelp {
 public:
  static constexpr float kFirstPieceX = 150;
  static constexpr float kPieceGap = 8;

  struct ItemCode {
    int category = 0;
    int number = 0;
  };

  // The picture of one piece; "" (logged) when the code is refused.
  static std::string skewerPiecePicture(const std::string& code, bool cooked);
  static std::string bbqPiecePicture(const std::string& code, bool cooked);

  // The stick with one child per accepted piece, tagged 0, 1, 2... in order.
  static engine::Sprite* createStick(const std::vector<std::string>& items, bool cooked);
  // New sprites, not added to any parent.
  static std::vector<engine::Sprite*> createBBQMeat(const std::vector<std::string>& items, bool cooked);

  // False (logged) unless the code reads as two decimal numbers, the
  // category below categoryCount.
  static bool parseItemCode(const std::string& code, int categoryCount, ItemCode& out);
};
