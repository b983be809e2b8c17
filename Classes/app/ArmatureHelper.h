#pragma once
// Bone look-ups on skeletal armatures. A missing armature or bone gives a
// neutral answer (zero point, empty record or name, null sprite) and a log line.

#include <string>

#include "engine/armature/Armature.h"
#include "engine/scene/Sprite.h"

class ArmatureHelper {
 public:
  // The bone's pose in the armature's own space; an empty record without the bone.
  static engine::BoneData getBoneWorldInfo(engine::Armature* armature, const std::string& boneName);
  // The bone's position in the armature's own space; (0, 0) without the bone.
  static engine::Vec2 getBonePoint(engine::Armature* armature, const std::string& boneName);
  // The same in world space.
  static engine::Vec2 getBoneWorlPoint(engine::Armature* armature, const std::string& boneName);
  // The frame name of the bone's first display; "" without the bone.
  static std::string getBoneName(engine::Armature* armature, const std::string& boneName);
  // A new sprite of the bone's first display at the bone's world point, not
  // added anywhere; null without the bone or its frame.
  static engine::Sprite* getBoneSprite(engine::Armature* armature, const std::string& boneName);
  // The named bone; when the armature lacks it, a new empty bone of that name
  // under parentName, taking that bone's z-order when there is one. Null
  // without an armature.
  static engine::Bone* getBone(engine::Armature* armature, const std::string& boneName,
                               const std::string& parentName);

 private:
  static engine::Bone* _findBone(engine::Armature* armature, const std::string& boneName);
};
