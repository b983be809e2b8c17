// Polygon outlines: any file loads, and every outline it names becomes shapes
// on a physics body (or nothing).
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/PolygonHelp.h"
#include "engine/physics/PhysicsBody.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzing::writeScratch(data, size, "polygon.plist");
  PolygonHelp polygons;
  polygons.loadFile(path);
  for (const auto& [name, value] : polygons.getOutlines()) {
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    body->retain();
    polygons.addShapesWithFile(name, body, 3, -4);
    body->release();
  }
  fuzzing::endOfInput();
  return 0;
}
