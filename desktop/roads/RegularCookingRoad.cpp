#include "Roads.h"
#include "scenes/DecorateScene.h"

namespace road {

Steps regularCooking() {
  return {
      wait(2.5f),
      screenshot("10-grill-sausages.png"),
      back(),
      wait(0.8f),
      screenshot("11-leave-page-dialog.png"),
      back(),
      wait(0.5f),
      skipTo<DecorateScene>("DecorateScene"),
  };
}

}  // namespace road
