#include "Roads.h"

namespace road {

Steps demoRoad() {
  // At 1 s the confetti bursts over the truck; at 3 s the list has scrolled to its right end.
  return {wait(1.0f), screenshot("01-truck-and-confetti.png"), wait(2.0f), screenshot("02-list-scrolled-right.png")};
}

}  // namespace road
