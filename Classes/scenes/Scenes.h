#pragma once
// Every scene class the scene switcher builds.

#include "scenes/HomeScene.h"
#include "scenes/GrillSausageScene.h"
#include "scenes/CutBreadScene.h"
#include "scenes/GrillBreadScene.h"
#include "scenes/PutinSausageScene.h"
#include "scenes/MixFlourScene.h"
#include "scenes/FryPancakeScene.h"
#include "scenes/FrySausageScene.h"
#include "scenes/RollSausageScene.h"
#include "scenes/CookGorvinScene.h"
#include "scenes/DecorateScene.h"
#include "scenes/DecGorvinScene.h"
#include "scenes/ShareScene.h"
#include "scenes/ChoosePackageScene.h"
