#pragma once
// Every scene class the switcher builds: the loading scene and the list in
// Classes/scenes/Scenes.h (the random play keeps the two in step), each with
// its factory, for tests that go through them all.

#include "engine/scene/Scene.h"
#include "scenes/LoadingScene.h"
#include "scenes/Scenes.h"

namespace game_testing {

struct SceneEntry {
  const char* name;
  engine::Scene* (*make)();
};

#define SCENE_ENTRY(T) SceneEntry{#T, &T::scene}
inline const SceneEntry kScenes[] = {
    SCENE_ENTRY(LoadingScene),     SCENE_ENTRY(HomeScene),         SCENE_ENTRY(GrillSausageScene),
    SCENE_ENTRY(CutBreadScene),    SCENE_ENTRY(GrillBreadScene),   SCENE_ENTRY(PutinSausageScene),
    SCENE_ENTRY(MixFlourScene),    SCENE_ENTRY(FryPancakeScene),   SCENE_ENTRY(FrySausageScene),
    SCENE_ENTRY(RollSausageScene), SCENE_ENTRY(CookGorvinScene),   SCENE_ENTRY(DecorateScene),
    SCENE_ENTRY(DecGorvinScene),   SCENE_ENTRY(ShareScene),        SCENE_ENTRY(ChoosePackageScene),
};
#undef SCENE_ENTRY

}  // namespace game_testing
