#pragma once
// Bone look-ups on skeletal armatures.

#include <string>

#include "engine/armature/Armature.h"

class ArmatureHelper {
 public:
  // The bone's position in the armature's own space; (0, 0) without the bone.
  static engine::Vec2 getBonePoint(engine::Armature* armature, const std::string& boneName);
  // The same in world space.
  static engine::Vec2 getBoneWorlPoint(engine::Armature* armature, const std::string& boneName);
};
