#include "app/ArmatureHelper.h"

#include "engine/base/Log.h"

using namespace engine;

Vec2 ArmatureHelper::getBonePoint(Armature* armature, const std::string& boneName) {
  Bone* bone = armature ? armature->getBone(boneName) : nullptr;
  if (!bone) {
    logWarning("ArmatureHelper: no bone \"%s\"", boneName.c_str());
    return Vec2::ZERO;
  }
  return bone->getNodeToArmatureTransform().transformPoint(Vec2::ZERO);
}

Vec2 ArmatureHelper::getBoneWorlPoint(Armature* armature, const std::string& boneName) {
  if (!armature) return Vec2::ZERO;
  return armature->convertToWorldSpace(getBonePoint(armature, boneName));
}
