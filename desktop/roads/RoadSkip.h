#pragma once
// road::skipTo, kept out of Road.h's way because it needs the scene switcher.

#include "app/SceneManager.h"
#include "engine/base/Log.h"

namespace road {

template <class T>
Step skipTo(const std::string& className) {
  return then("skip to " + className, [className] {
    engine::log("scripted player: skipping to %s", className.c_str());
    SceneManager::replaceTheScene<T>(true, 0);
    return Steps{untilScene(className)};
  });
}

}  // namespace road
