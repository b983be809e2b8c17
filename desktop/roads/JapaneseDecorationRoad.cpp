#include "Roads.h"
#include "scenes/ShareScene.h"

namespace road {

Steps japaneseDecoration() {
  return {
      wait(1.5f),
      screenshot("60-decorate-japanese.png"),
      skipTo<ShareScene>("ShareScene"),
  };
}

}  // namespace road
