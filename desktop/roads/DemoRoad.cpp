#include "Roads.h"

namespace road {

Steps demoRoad() {
  return {wait(1.0f), screenshot("01-demo.png"), wait(2.0f), screenshot("02-demo-later.png")};
}

}  // namespace road
