/*
 * Joins the steps of one run through the whole game, the regular line first and the Japanese line
 * after it, each entered by a tap on the style choice.
 */
#include "Roads.h"

namespace road {

Steps homeToStyleChoice() {
  return {
      wait(1.0f),
      screenshot("01-loading.png"),
      untilScene("HomeScene"),
      // The truck drives in, the girl waves and the buttons come up.
      wait(16.0f),
      screenshot("02-home.png"),
      tap({320, 400}),
      wait(4.0f),
      screenshot("03-style-choice.png"),
  };
}

Steps chooseRegular() { return {tap({kRegularButtonX, kStyleButtonY}), untilScene("GrillSausageScene")}; }

Steps chooseJapanese() { return {tap({kJapaneseButtonX, kStyleButtonY}), untilScene("MixFlourScene")}; }

Steps gameRoad() {
  // The first share must end on the style choice, because chooseJapanese taps there at once.
  return join({homeToStyleChoice(), chooseRegular(), regularCooking(), regularDecoration(), share(30),
               chooseJapanese(), japaneseCooking(), japaneseDecoration(), share(80)});
}

}  // namespace road
