#pragma once
// Named polygon outlines ("config/polygon.plist") that can be attached to a
// physics body as polygon shapes.
//
// File format: a dictionary of outline names; each value is an array of
// polygons; each polygon an array of point strings "{x,y}" in the body's
// coordinates, at most kMaxPoints of them.

#include <string>

#include "app/SingleTon.h"
#include "engine/base/Value.h"

namespace engine {
class PhysicsBody;
}

class PolygonHelp : public SingleTon<PolygonHelp> {
 public:
  // Points gathered per polygon; further points are dropped (logged).
  static constexpr int kMaxPoints = 100;

  PolygonHelp() = default;
  virtual ~PolygonHelp() = default;

  // Replaces the whole table with the file's outlines.
  void loadFile(const std::string& path);
  // Adds one polygon shape per polygon of the outline (density, restitution
  // and friction 0, shifted by the offset), counting in the body's mass and
  // moment. An unknown name changes nothing.
  void addShapesWithFile(const std::string& name, engine::PhysicsBody* body, float offsetX,
                         float offsetY);

  const engine::ValueMap& getOutlines() const { return outlines; }

 private:
  engine::ValueMap outlines;
};
