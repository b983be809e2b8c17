#include "Roads.h"
#include "scenes/DecGorvinScene.h"

namespace road {

Steps japaneseCooking() {
  return {
      wait(2.5f),
      screenshot("40-mix-batter.png"),
      skipTo<DecGorvinScene>("DecGorvinScene"),
  };
}

}  // namespace road
