#include <string>

#include "Roads.h"
#include "scenes/ChoosePackageScene.h"

namespace road {

Steps share(int number) {
  return {
      wait(1.5f),
      screenshot(std::to_string(number) + "-share.png"),
      skipTo<ChoosePackageScene>("ChoosePackageScene"),
      // The truck drives in and the framed choice comes up.
      wait(4.0f),
      screenshot(std::to_string(number + 1) + "-style-choice-again.png"),
  };
}

}  // namespace road
