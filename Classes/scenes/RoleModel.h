#pragma once
// A guest of the selling game: a node showing one skeletal armature built
// from numbered part atlases and one editor export in a folder. Without its
// files the guest stays empty and every pose call does nothing.

#include <functional>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/scene/Node.h"

class RoleModel : public engine::Node {
 public:
  using MovementCallback =
      std::function<void(engine::Armature*, engine::MovementEventType, const std::string& movementName)>;

  static RoleModel* create();
  bool init() override;

  // Registers folder + name + i + ".png" / ".plist" for i below partCount
  // with folder + name + ".ExportJson", then shows the armature called name
  // (replacing an earlier one).
  void setRole(const std::string& folder, const std::string& name, int partCount);
  // Stops the running movement first.
  void playArmation(const std::string& movementName, bool loop);
  void playArmation(int movementIndex, bool loop);
  void gotoAndPause(int frame);
  engine::Armature* getArmature() const { return armature; }

  MovementCallback movementCallback;

 private:
  engine::Armature* armature = nullptr;  // child
};
