#pragma once
// Loads a node-layout file (docs/formats.md, "Node layouts") into a tree of
// plain nodes and answers the positions of the root's named children. The
// reader keeps its own reference on the last tree it loaded.

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"

class SceneFileReader {
 public:
  // Replaces the tree; a missing or malformed file leaves no tree (logged).
  void loadScene(const std::string& path);
  // The position of the root's direct child of that name; (0, 0) when there
  // is no such child or nothing is loaded.
  engine::Vec2 getPosition(const std::string& name) const;
  // The tree's root; null when nothing is loaded.
  engine::Node* getRootNode() const { return rootNode.get(); }

  // The node tree of a layout file; null (logged) when the file has no
  // "children" list. Autoreleased.
  static engine::Node* createNodeTree(const std::string& path);

 private:
  static engine::Node* _createNode(const engine::ValueMap& description);
  static void _addChildren(engine::Node* parent, const engine::Value& children);

  engine::RefPtr<engine::Node> rootNode;
};
