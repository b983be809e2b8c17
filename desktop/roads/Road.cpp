/*
 * Builds the steps a ScriptedPlayer plays and looks up nodes in the running scene for them. The
 * builders only fill in a Step, setting the fields its kind uses, so nothing is played while a
 * list is put together. Callbacks given to until and then are stored in the step and read the
 * scene later.
 */
#include "Road.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace road {

Step wait(float seconds) {
  Step s;
  s.kind = Step::Wait;
  s.seconds = seconds;
  return s;
}

Step tap(Vec2 at) {
  Step s;
  s.kind = Step::Tap;
  s.a = at;
  return s;
}

Step drag(Vec2 from, Vec2 to, int frames) {
  Step s;
  s.kind = Step::Drag;
  s.a = from;
  s.b = to;
  s.frames = frames;
  return s;
}

Step back() {
  Step s;
  s.kind = Step::Back;
  return s;
}

Step screenshot(const std::string& fileName) {
  Step s;
  s.kind = Step::Screenshot;
  s.name = fileName;
  return s;
}

Step until(const std::string& what, std::function<bool()> ready, float seconds) {
  Step s;
  s.kind = Step::Until;
  s.name = what;
  s.ready = std::move(ready);
  s.seconds = seconds;
  return s;
}

Step then(const std::string& what, std::function<Steps()> makeSteps) {
  Step s;
  s.kind = Step::Then;
  s.name = what;
  // The step owns makeSteps, so positions worked out inside it come from the scene as it stands
  // when the action runs.
  s.action = [makeSteps = std::move(makeSteps)](ScriptedPlayer& player) { player.insertNext(makeSteps()); };
  return s;
}

Steps join(std::initializer_list<Steps> parts) {
  Steps all;
  // Elements of an initializer_list are const, so the steps are copied; an empty part adds
  // nothing.
  for (const Steps& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Node* runningLayer() { return ScriptedPlayer::runningSceneLayer(); }

std::string runningClassName() { return ScriptedPlayer::runningSceneClass(); }

// The predicate captures className by value because it outlives this call.
Step untilScene(const std::string& className, float seconds) {
  return until("the scene " + className, [className] { return runningClassName() == className; }, seconds);
}

// A node is tested before its children, so a parent wins over a descendant of the same name.
static Node* findIn(Node* node, const std::string& name) {
  if (!node) return nullptr;
  if (node->getName() == name) return node;
  for (Node* child : node->getChildren())
    if (Node* found = findIn(child, name)) return found;
  return nullptr;
}

Node* findNode(const std::string& name) { return findIn(Director::getInstance()->getRunningScene(), name); }

Vec2 screenPosition(const Node* node) {
  if (!node || !node->getParent()) return Vec2();
  // A node's position is in its parent's space, so the parent converts it.
  return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace road
