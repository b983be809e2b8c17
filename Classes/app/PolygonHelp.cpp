/*
 * Attaches polygon outlines, looked up by name in a table read from a file, to a physics body.
 * loadFile must run first, or no name is found. addShapesWithFile then descends from outline to
 * polygon to point and makes one shape per polygon; a malformed polygon is skipped while the
 * others are still added.
 */
#include "app/PolygonHelp.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/FileUtils.h"

using engine::Value;

void PolygonHelp::loadFile(const std::string& path) {
  outlines = engine::FileUtils::getInstance()->getValueMapFromFile(path);
}

void PolygonHelp::addShapesWithFile(const std::string& name, engine::PhysicsBody* body,
                                    float offsetX, float offsetY) {
  auto it = outlines.find(name);
  if (it == outlines.end() || !body) return;
  if (it->second.getType() != Value::Type::VECTOR) {
    engine::logWarning("polygon outline %s is not a list of polygons", name.c_str());
    return;
  }
  int index = 0;
  for (const Value& polygon : it->second.asValueVector()) {
    // Counted from 1 and before the type check, so a logged number matches the polygon's place in
    // the file.
    ++index;
    if (polygon.getType() != Value::Type::VECTOR) {
      engine::logWarning("polygon %d of outline %s is not a list of points, skipped", index, name.c_str());
      continue;
    }
    const engine::ValueVector& pointStrings = polygon.asValueVector();
    engine::Vec2 points[kMaxPoints];
    int count = 0;
    for (const Value& pointString : pointStrings) {
      // Tested before the write, so the index stays within 0 to 99. Of 120 points the first 100
      // are stored, and the break leaves just the point loop: the shape is still made.
      if (count == kMaxPoints) {
        engine::logWarning("polygon %d of outline %s has %zu points, only the first %d are used", index,
                    name.c_str(), pointStrings.size(), kMaxPoints);
        break;
      }
      std::string text = pointString.asString();
      engine::log("=======%s", text.c_str());
      points[count++] = engine::pointFromString(text);
    }
    engine::PhysicsShapePolygon* shape = engine::PhysicsShapePolygon::create(
        points, count, engine::PhysicsMaterial(0, 0, 0), engine::Vec2(offsetX, offsetY));
    // If no shape could be made, this polygon is left out and the loop goes on.
    if (shape) body->addShape(shape, true);
  }
}
