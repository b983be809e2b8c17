#pragma once
// Physics bodies as shape lists: a body collects polygon shapes and sums
// their mass and moment. There is no simulation; the game only describes
// outlines with them.

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class PhysicsBody;

struct PhysicsMaterial {
  float density = 0;
  float restitution = 0;
  float friction = 0;
  constexpr PhysicsMaterial() = default;
  constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
      : density(density_), restitution(restitution_), friction(friction_) {}
};

class PhysicsShape : public Ref {
 public:
  enum class Type { POLYGON };

  Type getType() const { return _type; }
  const PhysicsMaterial& getMaterial() const { return _material; }
  // Density times area.
  float getMass() const { return _mass; }
  // Moment of inertia about the body's origin.
  float getMoment() const { return _moment; }
  float getArea() const { return _area; }
  const Vec2& getOffset() const { return _offset; }
  // The body the shape was added to; null before.
  PhysicsBody* getBody() const { return _body; }

 protected:
  explicit PhysicsShape(Type type) : _type(type) {}

  Type _type;
  PhysicsMaterial _material;
  Vec2 _offset;
  float _area = 0;
  float _mass = 0;
  float _moment = 0;

 private:
  friend class PhysicsBody;
  PhysicsBody* _body = nullptr;
};

class PhysicsShapePolygon : public PhysicsShape {
 public:
  // A polygon of the given corner points in body coordinates, every point
  // shifted by offset. Either winding. Null (logged) with fewer than 3 points.
  // Autoreleased.
  static PhysicsShapePolygon* create(const Vec2* points, int count,
                                     const PhysicsMaterial& material = PhysicsMaterial(),
                                     const Vec2& offset = Vec2::ZERO);

  // The corners with the offset applied.
  int getPointsCount() const { return static_cast<int>(_points.size()); }
  Vec2 getPoint(int i) const;
  const std::vector<Vec2>& getPoints() const { return _points; }
  // Centre of the area (the mean of the corners when the area is 0).
  Vec2 getCenter() const { return _center; }

  // Unsigned area of a polygon.
  static float calculateArea(const Vec2* points, int count);
  // Moment about the origin of a polygon of uniform density with that mass,
  // its points shifted by offset.
  static float calculateMoment(float mass, const Vec2* points, int count,
                               const Vec2& offset = Vec2::ZERO);

 private:
  PhysicsShapePolygon() : PhysicsShape(Type::POLYGON) {}
  bool init(const Vec2* points, int count, const PhysicsMaterial& material, const Vec2& offset);

  std::vector<Vec2> _points;
  Vec2 _center;
};

class PhysicsBody : public Ref {
 public:
  // An empty body: no shapes, mass 0, moment 0. Autoreleased.
  static PhysicsBody* create();
  ~PhysicsBody() override;

  // Retains the shape and returns it. With addMassAndMoment the body's mass
  // and moment grow by the shape's. A null shape, or one already on a body,
  // is refused (logged) and null returned.
  PhysicsShape* addShape(PhysicsShape* shape, bool addMassAndMoment = true);
  // Releases every shape; with reduceMassAndMoment takes their mass and
  // moment off again (only what was added with them).
  void removeAllShapes(bool reduceMassAndMoment = true);
  const std::vector<PhysicsShape*>& getShapes() const { return _shapes; }
  PhysicsShape* getShape(int index) const;

  float getMass() const { return _mass; }
  void setMass(float mass) { _mass = mass; }
  float getMoment() const { return _moment; }
  void setMoment(float moment) { _moment = moment; }

 private:
  PhysicsBody() = default;
  bool init() { return true; }
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

  std::vector<PhysicsShape*> _shapes;
  std::vector<bool> _countsInMass;  // per shape: added with its mass and moment
  float _mass = 0;
  float _moment = 0;
};

}  // namespace engine
