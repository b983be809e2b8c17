#include "Roads.h"
#include "scenes/ShareScene.h"

namespace road {

Steps regularDecoration() {
  return {
      wait(1.5f),
      screenshot("20-decorate.png"),
      skipTo<ShareScene>("ShareScene"),
  };
}

}  // namespace road
