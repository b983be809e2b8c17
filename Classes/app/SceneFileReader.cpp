/*
 * Turns a layout file into a tree of plain nodes by recursion: _addChildren walks a list and
 * _createNode builds one entry, then calls _addChildren for that entry's own list. createNodeTree
 * can be used alone, while loadScene stores its result in rootNode, which getPosition then
 * queries.
 */
#include "app/SceneFileReader.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

using namespace engine;

namespace {

// The fallback covers a missing key only; a value that is present is converted whatever its type.
float number(const ValueMap& map, const char* key, float fallback) {
  auto it = map.find(key);
  return it == map.end() ? fallback : it->second.asFloat();
}

}  // namespace

// The new tree is autoreleased, so this reference is what keeps it alive. A failed load assigns
// null and thereby drops the previous tree.
void SceneFileReader::loadScene(const std::string& path) { rootNode = createNodeTree(path); }

Vec2 SceneFileReader::getPosition(const std::string& name) const {
  if (!rootNode) {
    log("SceneFileReader: no scene loaded, no position for %s", name.c_str());
    return Vec2::ZERO;
  }
  Node* child = rootNode->getChildByName(name);
  return child ? child->getPosition() : Vec2::ZERO;
}

Node* SceneFileReader::createNodeTree(const std::string& path) {
  ValueMap file = FileUtils::getInstance()->getValueMapFromFile(path);
  auto children = file.find("children");
  // _addChildren reads the value as a list without checking, so its type is settled here.
  if (children == file.end() || children->second.getType() != Value::Type::VECTOR) {
    log("SceneFileReader: %s holds no node list", path.c_str());
    return nullptr;
  }
  Node* root = Node::create();
  root->setName(path);
  _addChildren(root, children->second);
  return root;
}

void SceneFileReader::_addChildren(Node* parent, const Value& children) {
  for (const Value& entry : children.asValueVector()) {
    // One bad entry is dropped and its siblings still load.
    if (entry.getType() != Value::Type::MAP) {
      log("SceneFileReader: a node entry is not a dictionary, skipped");
      continue;
    }
    parent->addChild(_createNode(entry.asValueMap()));
  }
}

Node* SceneFileReader::_createNode(const ValueMap& description) {
  Node* node = Node::create();
  auto name = description.find("name");
  if (name != description.end()) node->setName(name->second.asString());
  node->setPosition(number(description, "x", 0), number(description, "y", 0));
  // Without anchor keys a node is anchored at its centre.
  node->setAnchorPoint(Vec2(number(description, "anchorX", 0.5f), number(description, "anchorY", 0.5f)));
  node->setContentSize(Size(number(description, "width", 0), number(description, "height", 0)));
  auto children = description.find("children");
  if (children != description.end()) _addChildren(node, children->second);
  return node;
}
