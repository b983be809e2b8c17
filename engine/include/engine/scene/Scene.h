#pragma once
// Scene (root of a running tree) and layer (a full-screen container).

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  // Transitions answer true; the director then leaves enter/exit calls to them.
  virtual bool isTransition() const { return false; }
};

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace engine
