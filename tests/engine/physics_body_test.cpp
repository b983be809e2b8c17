/*
 * Checks the mass properties of polygon shapes and how a body adds them up. Shapes are made from
 * points, a material and an offset, and their moments are taken about the body's origin, not about
 * their own centre. A body sums the values of the shapes added to it and gives them back on
 * removal. Shapes and bodies are reference counted, so tests that use them over several steps hold
 * them in RefPtr.
 */
#include "engine/physics/PhysicsBody.h"

#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"

using engine::PhysicsBody;
using engine::PhysicsMaterial;
using engine::PhysicsShapePolygon;
using engine::RefPtr;
using engine::Vec2;

namespace {
const std::vector<Vec2> kUnitSquare = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
// A right triangle with its corner at the origin: area 6, centre (4/3, 1).
const std::vector<Vec2> kTriangle = {{0, 0}, {4, 0}, {0, 3}};

// Releases what the test autoreleased.
class Physics : public ::testing::Test {
 protected:
  void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }
};
}  // namespace

// The triangle of density 2 has mass 12 and, about its right-angled corner, the moment 12 x (16 +
// 9) / 6 = 50. The flat case has no area to divide by, so its centre is the mean of its points,
// (1, 1).
TEST_F(Physics, PolygonAreaMassMomentAndCentre) {
  struct Case {
    const char* what;
    std::vector<Vec2> points;
    float density;
    Vec2 offset;
    float area, mass, moment;
    Vec2 center;
  };
  // The same points in reverse order, which must not turn area or mass negative.
  std::vector<Vec2> clockwise(kUnitSquare.rbegin(), kUnitSquare.rend());
  const Case cases[] = {
      // A square of side 1 about its centre: m (a^2 + b^2) / 12.
      {"unit square", kUnitSquare, 1, {0, 0}, 1, 1, 1.0f / 6, {0, 0}},
      {"either winding", clockwise, 1, {0, 0}, 1, 1, 1.0f / 6, {0, 0}},
      {"density scales", kUnitSquare, 3, {0, 0}, 1, 3, 0.5f, {0, 0}},
      // Shifted by 2: the parallel-axis term m d^2 joins.
      {"offset", kUnitSquare, 1, {2, 0}, 1, 1, 1.0f / 6 + 4, {2, 0}},
      {"triangle", kTriangle, 2, {0, 0}, 6, 12, 12 * (16 + 9) / 6.0f, {4.0f / 3, 1}},
      {"no density", kTriangle, 0, {1, 1}, 6, 0, 0, {7.0f / 3, 2}},
      {"flat", {{0, 0}, {1, 1}, {2, 2}}, 1, {0, 0}, 0, 0, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsShapePolygon* shape = PhysicsShapePolygon::create(
        c.points.data(), static_cast<int>(c.points.size()), PhysicsMaterial(c.density, 0.2f, 0.3f),
        c.offset);
    ASSERT_NE(shape, nullptr);
    EXPECT_NEAR(shape->getArea(), c.area, 1e-4f);
    EXPECT_NEAR(shape->getMass(), c.mass, 1e-4f);
    EXPECT_NEAR(shape->getMoment(), c.moment, 1e-3f);
    EXPECT_NEAR(shape->getCenter().x, c.center.x, 1e-4f);
    EXPECT_NEAR(shape->getCenter().y, c.center.y, 1e-4f);
    EXPECT_EQ(shape->getMaterial().friction, 0.3f);
    ASSERT_EQ(shape->getPointsCount(), static_cast<int>(c.points.size()));
    // Points are stored with the offset already added.
    EXPECT_EQ(shape->getPoint(0), c.points[0] + c.offset);
    EXPECT_EQ(shape->getOffset(), c.offset);
  }
}

// A null pointer is refused even though its count of 3 would do, and each refusal logs one line.
TEST_F(Physics, PolygonOfFewerThanThreePointsIsNoShape) {
  testing_support::LogCapture log;
  EXPECT_EQ(PhysicsShapePolygon::create(kTriangle.data(), 2), nullptr);
  EXPECT_EQ(PhysicsShapePolygon::create(nullptr, 3), nullptr);
  EXPECT_EQ(log.count("a polygon needs at least 3 points"), 2);
}

// The square brings mass 1 and the triangle 12, which makes 13. The third shape would bring 30
// more, but it is added without its mass.
TEST_F(Physics, BodySumsTheMassAndMomentOfItsShapes) {
  RefPtr<PhysicsBody> body = PhysicsBody::create();
  EXPECT_EQ(body->getMass(), 0);
  EXPECT_EQ(body->getMoment(), 0);
  RefPtr<PhysicsShapePolygon> square =
      PhysicsShapePolygon::create(kUnitSquare.data(), 4, PhysicsMaterial(1, 0, 0), Vec2(2, 0));
  RefPtr<PhysicsShapePolygon> triangle =
      PhysicsShapePolygon::create(kTriangle.data(), 3, PhysicsMaterial(2, 0, 0));
  RefPtr<PhysicsShapePolygon> extra =
      PhysicsShapePolygon::create(kTriangle.data(), 3, PhysicsMaterial(5, 0, 0));

  EXPECT_EQ(body->addShape(square), square.get());
  EXPECT_EQ(body->addShape(triangle), triangle.get());
  EXPECT_EQ(body->addShape(extra, false), extra.get());  // kept without its mass
  ASSERT_EQ(body->getShapes().size(), 3u);
  EXPECT_EQ(body->getShape(1), triangle.get());
  // An index past the end gives null.
  EXPECT_EQ(body->getShape(3), nullptr);
  EXPECT_EQ(square->getBody(), body.get());
  EXPECT_NEAR(body->getMass(), 13, 1e-4f);
  EXPECT_NEAR(body->getMoment(), 1.0f / 6 + 4 + 50, 1e-3f);

  testing_support::LogCapture log;
  RefPtr<PhysicsBody> other = PhysicsBody::create();
  // The square still belongs to the first body, so a second one refuses it. The null shape is
  // refused too, each with one line.
  EXPECT_EQ(other->addShape(square), nullptr);
  EXPECT_EQ(other->addShape(nullptr), nullptr);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(other->getShapes().empty());

  // The body holds its shapes; removing them gives the mass back.
  const unsigned refs = square->getReferenceCount();
  body->removeAllShapes();
  EXPECT_EQ(square->getReferenceCount(), refs - 1);
  EXPECT_EQ(square->getBody(), nullptr);
  // The extra shape never counted, so its mass must not be taken off either; that would leave -30.
  EXPECT_NEAR(body->getMass(), 0, 1e-4f);
  EXPECT_NEAR(body->getMoment(), 0, 1e-3f);
  // Once released by its first body, a shape can join another.
  EXPECT_EQ(other->addShape(square), square.get());
}
