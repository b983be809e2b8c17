#pragma once
// The roads the scripted player plays, one file each, in the order a child
// lives them. A road starts on its first scene and ends when the next road's
// first scene is on its way. Screenshots are numbered by road: 0x home and
// choice, 1x regular cooking, 2x regular decoration, 3x regular share, 40 to
// 60 Japanese cooking, 7x Japanese decoration, 8x Japanese share.

#include "Road.h"

namespace road {

// The style buttons of the framed choice (home and the after-snack choice).
constexpr float kStyleButtonY = 804;
constexpr float kRegularButtonX = 230;
constexpr float kJapaneseButtonX = 480;

// Loading, the home screen after its intro, start: the style choice is open.
Steps homeToStyleChoice();
// Taps a style on the open choice and waits for its first step.
Steps chooseRegular();
Steps chooseJapanese();

// GrillSausageScene ... PutinSausageScene, into DecorateScene.
Steps regularCooking();
// DecorateScene, into ShareScene.
Steps regularDecoration();
// MixFlourScene ... CookGorvinScene, into DecGorvinScene.
Steps japaneseCooking();
// DecGorvinScene three times, into ShareScene.
Steps japaneseDecoration();
// ShareScene: photo, eat, next to the style choice. `number` is the first
// screenshot number of the road (30 or 80).
Steps share(int number);

// The whole road: both lines, one after the other.
Steps gameRoad();
// The engine demo's screens.
Steps demoRoad();

}  // namespace road
