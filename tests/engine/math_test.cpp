/*
 * Pins down the engine's geometry types, their text form, the matrix product and the lifetime of
 * counted objects. Transforms are checked by sending a point there and back within a small
 * tolerance, whereas the matrix product is compared bit for bit with a plain loop. The lifetime
 * test counts living objects while the pool and a smart pointer let go in turn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

using namespace engine;

TEST(Math, RectContainsEdgesAndUnion) {
  Rect r(10, 20, 30, 40);
  EXPECT_TRUE(r.containsPoint({10, 20}));
  // The rectangle covers x 10 to 40 and y 20 to 60, and its far edges belong to it. Touching at
  // the corner (40, 60) therefore counts as intersecting.
  EXPECT_TRUE(r.containsPoint({40, 60}));
  EXPECT_FALSE(r.containsPoint({40.01f, 60}));
  EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));
  EXPECT_FALSE(r.intersectsRect(Rect(41, 60, 5, 5)));
  Rect u = r.unionWithRect(Rect(0, 0, 5, 5));
  EXPECT_EQ(u, Rect(0, 0, 40, 60));
}

TEST(Math, BraceStringsRoundTrip) {
  EXPECT_EQ(pointFromString("{12.5,-3}"), Vec2(12.5f, -3));
  EXPECT_EQ(rectFromString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
  // Spaces around the numbers are accepted; text that is no point gives zero.
  EXPECT_EQ(sizeFromString("{ 7 , 8 }"), Size(7, 8));
  EXPECT_EQ(pointFromString("garbage"), Vec2::ZERO);
  EXPECT_EQ(rectToString(Rect(1, 2, 3, 4.5f)), "{{1,2},{3,4.5}}");
  EXPECT_EQ(pointFromString(pointToString({-1.25f, 9})), Vec2(-1.25f, 9));
}

TEST(Math, AffineInvertAndConcat) {
  // Rotation with unequal scales fills all the matrix entries, so an inverse that mixes up two of
  // them does not pass.
  AffineTransform t = AffineTransform::IDENTITY.translate(5, 7).rotate(0.3f).scale(2, 3);
  Vec2 p(3, -4);
  Vec2 back = t.invert().apply(t.apply(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  AffineTransform a = AffineTransform::IDENTITY.translate(1, 2);
  AffineTransform b = AffineTransform::IDENTITY.scale(2, 2);
  // (1, 1) moves to (2, 3) and doubles to (4, 6). The other order would give (3, 4).
  Vec2 q = a.concat(b).apply({1, 1});  // a first, then b
  EXPECT_EQ(q, Vec2(4, 6));
  Mat4 m = Mat4::fromAffine(t);
  Vec2 viaMat = m.inverse().transformPoint(m.transformPoint(p));
  EXPECT_NEAR(viaMat.x, p.x, 1e-4);
}

namespace {
struct Counted : Ref {
  static int alive;
  bool ok = true;
  Counted() { ++alive; }
  ~Counted() override { --alive; }
  // The argument given to createObject ends up here, so a test can make creation fail on demand.
  bool init(bool succeed) { return succeed; }
};
int Counted::alive = 0;
}  // namespace

// The product is worked out four rows at a time; every element must still be
// the plain row-by-column sum, added in order from zero, to the bit: the
// pictures depend on it.
TEST(Math, Mat4ProductIsThePlainSumInOrderToTheBit) {
  // Columns lie one after another in memory: row 1 of column 2 is m[9]. The sum starts at +0,
  // which also settles the sign of a zero result.
  auto plainProduct = [](const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
        r.m[col * 4 + row] = s;
      }
    return r;
  };
  // A fixed seed, so a failing trial number comes back on the next run.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
  // Awkward entries: signed zeros, ones, values whose sums round.
  const float awkward[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 1e-7f, 3.0e7f, -0.7071068f};
  for (int trial = 0; trial < 2000; ++trial) {
    Mat4 a, b;
    for (int i = 0; i < 16; ++i) {
      // The two divisors differ, so awkward entries meet ordinary ones as well as each other; both
      // sides are awkward when the trial is a multiple of 15.
      a.m[i] = trial % 3 == 0 ? awkward[random() % 8] : any(random);
      b.m[i] = trial % 5 == 0 ? awkward[random() % 8] : any(random);
    }
    const Mat4 fast = a * b, plain = plainProduct(a, b);
    // Comparing bytes tells 0.0 from -0.0, which == would call equal.
    ASSERT_EQ(0, std::memcmp(fast.m, plain.m, sizeof fast.m)) << "trial " << trial;
  }
}

TEST(Ref, CreateConventionAndPool) {
  Counted* c = createObject<Counted>(true);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Counted::alive, 1);
  // When init fails the new object is destroyed as well, so the count stays at 1.
  EXPECT_EQ(createObject<Counted>(false), nullptr);
  EXPECT_EQ(Counted::alive, 1);
  {
    // Takes its own reference before the pool is cleared. In the opposite order the clear would
    // drop the last one and c would dangle.
    RefPtr<Counted> held(c);
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(Counted::alive, 1);
  }
  // The pointer's scope has ended and with it the last reference; c must not be used from here on.
  EXPECT_EQ(Counted::alive, 0);
}
