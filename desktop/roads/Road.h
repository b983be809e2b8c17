#pragma once
// The pieces the scripted roads are made of: steps, and what a road reads
// from the running scene (nodes by name, where they are on screen).

#include <functional>
#include <string>
#include <vector>

#include "../ScriptedPlayer.h"
#include "engine/scene/Node.h"

namespace road {

using Step = ScriptedPlayer::Step;
using Steps = std::vector<Step>;

Step wait(float seconds);
Step tap(engine::Vec2 at);
Step drag(engine::Vec2 from, engine::Vec2 to, int frames = 20);
Step back();
Step screenshot(const std::string& fileName);
// Waits (frame by frame, at most `seconds`) until `ready` answers true; the
// play fails when it never does.
Step until(const std::string& what, std::function<bool()> ready, float seconds = 30);
// Works out what to do from the running scene and inserts it as the next steps.
Step then(const std::string& what, std::function<Steps()> makeSteps);

// Steps one after the other.
Steps join(std::initializer_list<Steps> parts);

// The layer of the scene class that is running (null during a transition).
engine::Node* runningLayer();
std::string runningClassName();
// Waits until the running scene's class is `className`.
Step untilScene(const std::string& className, float seconds = 30);

// The first node of that name in the running scene, depth first; null if none.
engine::Node* findNode(const std::string& name);
// A node's anchor point in design points, where a finger would touch it.
engine::Vec2 screenPosition(const engine::Node* node);

// Skips a scene the road cannot play yet: replaces the running scene with T's.
template <class T>
Step skipTo(const std::string& className);

}  // namespace road

#include "RoadSkip.h"
