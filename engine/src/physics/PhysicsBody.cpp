/*
 * Builds polygon shapes and keeps the list of shapes on a body, together with the mass and moment
 * they add to it. A polygon shifts its points by the offset once, at init, and then derives area,
 * centroid, mass and moment in that order, since the mass needs the area and the moment needs the
 * mass. A body retains a shape when it is added and releases it on removal, while the shape's
 * _body pointer ties it to one body at a time. Two parallel vectors hold the shapes and whether
 * they counted towards the totals, so they must grow and shrink together.
 */
#include "engine/physics/PhysicsBody.h"

#include <cmath>
#include <new>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Twice the signed area (positive counter-clockwise).
double doubleSignedArea(const Vec2* p, int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2& a = p[i];
    // The modulo joins the last point back to the first. The unit square (0,0), (1,0), (1,1),
    // (0,1) gives 0 + 1 + 1 + 0 = 2, twice its area.
    const Vec2& b = p[(i + 1) % n];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return sum;
}

}  // namespace

// --- PhysicsShapePolygon ---------------------------------------------------

PhysicsShapePolygon* PhysicsShapePolygon::create(const Vec2* points, int count,
                                                 const PhysicsMaterial& material,
                                                 const Vec2& offset) {
  auto* shape = new (std::nothrow) PhysicsShapePolygon();
  if (shape && shape->init(points, count, material, offset)) {
    shape->autorelease();
    return shape;
  }
  delete shape;
  return nullptr;
}

bool PhysicsShapePolygon::init(const Vec2* points, int count, const PhysicsMaterial& material,
                               const Vec2& offset) {
  if (!points || count < 3) {
    logWarning("physics: a polygon needs at least 3 points, got %d", points ? count : 0);
    return false;
  }
  _material = material;
  _offset = offset;
  _points.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) _points.push_back(points[i] + offset);

  const double area2 = doubleSignedArea(_points.data(), count);
  _area = static_cast<float>(std::fabs(area2) * 0.5);
  if (area2 != 0) {
    double cx = 0, cy = 0;
    for (int i = 0; i < count; ++i) {
      const Vec2& a = _points[static_cast<size_t>(i)];
      const Vec2& b = _points[static_cast<size_t>((i + 1) % count)];
      double c = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
      cx += (a.x + b.x) * c;
      cy += (a.y + b.y) * c;
    }
    // Dividing by the signed area cancels the sign of the winding, so clockwise points give the
    // same centroid. For the unit square cx is 3 and area2 is 2, which gives 3 / 6 = 0.5.
    _center = Vec2(static_cast<float>(cx / (3 * area2)), static_cast<float>(cy / (3 * area2)));
  } else {
    // Points on one line enclose no area to divide by, so the plain average of the points serves
    // as the centre.
    Vec2 sum;
    for (const Vec2& p : _points) sum += p;
    _center = sum / static_cast<float>(count);
  }
  _mass = material.density * _area;
  // The unshifted points go in here because calculateMoment adds the offset itself; passing
  // _points would shift them twice.
  _moment = calculateMoment(_mass, points, count, offset);
  return true;
}

Vec2 PhysicsShapePolygon::getPoint(int i) const {
  if (i < 0 || i >= getPointsCount()) return Vec2::ZERO;
  return _points[static_cast<size_t>(i)];
}

float PhysicsShapePolygon::calculateArea(const Vec2* points, int count) {
  if (!points || count < 3) return 0;
  return static_cast<float>(std::fabs(doubleSignedArea(points, count)) * 0.5);
}

float PhysicsShapePolygon::calculateMoment(float mass, const Vec2* points, int count,
                                           const Vec2& offset) {
  if (!points || count < 3 || mass == 0) return 0;
  // Sum over the edges of cross(a, b) * (a.a + a.b + b.b), over 6 times the
  // doubled signed area: the moment per unit mass about the origin.
  double numerator = 0, area2 = 0;
  for (int i = 0; i < count; ++i) {
    Vec2 a = points[i] + offset;
    Vec2 b = points[(i + 1) % count] + offset;
    double c = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    numerator += c * (static_cast<double>(a.dot(a)) + a.dot(b) + b.dot(b));
    area2 += c;
  }
  if (area2 == 0) return 0;
  // Numerator and area2 change sign together with the winding, so the quotient does not depend on
  // it. A unit square with one corner at the origin gives 8 / 12, or two thirds of its mass.
  return static_cast<float>(mass * numerator / (6 * area2));
}

// --- PhysicsBody -------------------------------------------------------------

PhysicsBody* PhysicsBody::create() { return createObject<PhysicsBody>(); }

// The totals end with the body, so the shapes are detached and released without subtracting
// anything.
PhysicsBody::~PhysicsBody() { removeAllShapes(false); }

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape, bool addMassAndMoment) {
  if (!shape) {
    logWarning("physics: no shape to add");
    return nullptr;
  }
  if (shape->_body) {
    logWarning("physics: the shape is already on a body");
    return nullptr;
  }
  shape->retain();
  shape->_body = this;
  _shapes.push_back(shape);
  _countsInMass.push_back(addMassAndMoment);
  if (addMassAndMoment) {
    _mass += shape->getMass();
    _moment += shape->getMoment();
  }
  return shape;
}

void PhysicsBody::removeAllShapes(bool reduceMassAndMoment) {
  for (size_t i = 0; i < _shapes.size(); ++i) {
    PhysicsShape* shape = _shapes[i];
    // A shape added without its mass must not be subtracted, or the totals would fall below what
    // was put in.
    if (reduceMassAndMoment && _countsInMass[i]) {
      _mass -= shape->getMass();
      _moment -= shape->getMoment();
    }
    // The pointer is cleared before the release, which may destroy the shape. A shape that someone
    // else still holds can then be added to a body again.
    shape->_body = nullptr;
    shape->release();
  }
  _shapes.clear();
  _countsInMass.clear();
}

PhysicsShape* PhysicsBody::getShape(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _shapes.size()) return nullptr;
  return _shapes[static_cast<size_t>(index)];
}

}  // namespace engine
