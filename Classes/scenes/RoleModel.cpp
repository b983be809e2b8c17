/*
 * Loads a guest's part atlases with their shared export file, shows the resulting armature as a
 * child node and passes its movement events on. setRole comes first: until it has made an
 * armature, playing and pausing do nothing. movementCallback is looked up at each event, so it may
 * be set or changed after setRole.
 */
#include "scenes/RoleModel.h"

using namespace engine;

namespace {
// The movement's own blend into its first frame.
constexpr int kDefaultBlend = -1;
int loopFlag(bool loop) { return loop ? 1 : 0; }
}  // namespace

RoleModel* RoleModel::create() { return createObject<RoleModel>(); }

bool RoleModel::init() { return Node::init(); }

void RoleModel::setRole(const std::string& folder, const std::string& name, int partCount) {
  // The old armature goes before the new one is loaded, so a role that cannot be built leaves the
  // node empty instead of still showing the previous guest.
  if (armature) {
    armature->removeFromParent();
    armature = nullptr;
  }
  auto* data = ArmatureDataManager::getInstance();
  const std::string exportFile = folder + name + ".ExportJson";
  for (int i = 0; i < partCount; ++i) {
    const std::string part = folder + name + std::to_string(i);
    data->addArmatureFileInfo(part + ".png", part + ".plist", exportFile);
  }
  armature = Armature::create(name);
  if (!armature) return;
  addChild(armature);
  armature->getAnimation()->setMovementEventCallFunc(
      [this](Armature* a, MovementEventType type, const std::string& movement) {
        if (movementCallback) movementCallback(a, type, movement);
      });
}

void RoleModel::playArmation(const std::string& movementName, bool loop) {
  if (!armature) return;
  armature->getAnimation()->stop();
  armature->getAnimation()->play(movementName, kDefaultBlend, loopFlag(loop));
}

void RoleModel::playArmation(int movementIndex, bool loop) {
  if (armature) armature->getAnimation()->playWithIndex(movementIndex, kDefaultBlend, loopFlag(loop));
}

void RoleModel::gotoAndPause(int frame) {
  if (armature) armature->getAnimation()->gotoAndPause(frame);
}
