/*
 * Answers questions about a named bone through one shared look-up that logs a miss. The positions
 * build on each other: the bone's origin is carried into armature space, then into world space,
 * and the sprite is placed at that world point. getBone stands apart: it searches without a log
 * line and adds to the armature when the bone is absent.
 */
#include "app/ArmatureHelper.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

Bone* ArmatureHelper::_findBone(Armature* armature, const std::string& boneName) {
  Bone* bone = armature ? armature->getBone(boneName) : nullptr;
  if (!bone) logWarning("ArmatureHelper: no bone \"%s\"", boneName.c_str());
  return bone;
}

BoneData ArmatureHelper::getBoneWorldInfo(Armature* armature, const std::string& boneName) {
  Bone* bone = _findBone(armature, boneName);
  return bone ? bone->getWorldInfo() : BoneData();
}

Vec2 ArmatureHelper::getBonePoint(Armature* armature, const std::string& boneName) {
  Bone* bone = _findBone(armature, boneName);
  if (!bone) return Vec2::ZERO;
  return bone->getNodeToArmatureTransform().transformPoint(Vec2::ZERO);
}

Vec2 ArmatureHelper::getBoneWorlPoint(Armature* armature, const std::string& boneName) {
  // Checked here because the armature itself does the conversion below. With an armature but no
  // such bone, the result is the world position of the armature's own origin.
  if (!armature) return Vec2::ZERO;
  return armature->convertToWorldSpace(getBonePoint(armature, boneName));
}

std::string ArmatureHelper::getBoneName(Armature* armature, const std::string& boneName) {
  Bone* bone = _findBone(armature, boneName);
  return bone ? bone->getDisplayName(0) : std::string();
}

Sprite* ArmatureHelper::getBoneSprite(Armature* armature, const std::string& boneName) {
  Bone* bone = _findBone(armature, boneName);
  if (!bone) return nullptr;
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(bone->getDisplayName(0));
  if (!frame) return nullptr;
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  // These are world coordinates, so the sprite lines up with the bone only under a parent whose
  // space matches world space.
  if (sprite) sprite->setPosition(getBoneWorlPoint(armature, boneName));
  return sprite;
}

Bone* ArmatureHelper::getBone(Armature* armature, const std::string& boneName, const std::string& parentName) {
  if (!armature) return nullptr;
  if (Bone* existing = armature->getBone(boneName)) return existing;
  Bone* bone = Bone::create(boneName);
  // Without such a parent the new bone keeps its default z-order.
  if (Bone* parent = armature->getBone(parentName)) bone->setLocalZOrder(parent->getLocalZOrder());
  armature->addBone(bone, parentName);
  return bone;
}
