#pragma once
// How a cooking step ends by itself: "done.mp3", a praise voice, confetti
// ("particle/finish.plist") in the middle of the interface layer, and 2 s
// later the next step.

#include <functional>

class ExtensionScene;

constexpr float kStepFinishSeconds = 2.0f;

// `next` runs on the scene 2 s later (it replaces the scene).
void finishCookingStep(ExtensionScene* scene, std::function<void()> next);
