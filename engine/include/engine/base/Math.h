/*
 * Does the geometry and colour arithmetic on plain structs with public fields. Operators such as +
 * and * return new values, compound ones change their left operand, and the objects own no memory.
 * Points and rectangles pass through AffineTransform for flat work or Mat4 for GL, with fromAffine
 * and toAffine crossing between the two. Colours convert between byte channels (0 to 255) and
 * float channels (0 to 1). Comparisons are exact, field by field, with no tolerance.
 */
#pragma once
// Value types: 2D vector, size, rectangle, colours, affine transform, 4x4 matrix.

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
// Multiplies before dividing, so 90 becomes 90 * kPi / 180, about 1.5708. The angle is not
// wrapped: 450 gives about 7.854.
inline float degreesToRadians(float d) { return d * kPi / 180.0f; }
inline float radiansToDegrees(float r) { return r * 180.0f / kPi; }
// The lower bound is tested first, so lo must not exceed hi. clampf(1.5, 0, 1) gives 1; a NaN
// fails both tests and comes back unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Precondition: s is not zero, since the components are divided without a check.
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact float equality: two results that were rounded differently compare unequal, and a vector
  // holding NaN is unequal even to itself.
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2& o) const { return !(*this == o); }
  float length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when distances are only compared; compare it with the squared limit. For
  // (3, 4) it is 25, to be set against 5 * 5.
  float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  // The z part of the 3D cross product: positive when o lies counter-clockwise from this vector
  // with y up, zero when they are parallel. (1, 0) with (0, 1) gives 1.
  float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  // (3, 4) becomes (0.6, 0.8). A zero vector has no direction and gives (0, 0) instead of a
  // division by zero.
  Vec2 getNormalized() const { float l = length(); return l > 0 ? *this / l : Vec2(); }
  // Angle of the vector in radians, counter-clockwise from +x.
  float getAngle() const { return std::atan2(y, x); }
  Vec2 rotateByAngle(const Vec2& pivot, float radians) const;
  // t is not clamped: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 2 overshoots to (20, 40).
  Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
  bool isZero() const { return x == 0 && y == 0; }
  // Vec2 is still incomplete here, so its constants can only be declared; each needs one
  // definition in a source file.
  static const Vec2 ZERO, ONE, ANCHOR_MIDDLE, ANCHOR_BOTTOM_LEFT, ANCHOR_TOP_LEFT,
      ANCHOR_BOTTOM_RIGHT, ANCHOR_TOP_RIGHT, ANCHOR_MIDDLE_LEFT, ANCHOR_MIDDLE_RIGHT,
      ANCHOR_MIDDLE_TOP, ANCHOR_MIDDLE_BOTTOM;
};
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }
using Point = Vec2;

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  Size operator*(float s) const { return {width * s, height * s}; }
  Size operator/(float s) const { return {width / s, height / s}; }
  Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
  Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Size& o) const { return !(*this == o); }
  // Explicit, so a size never turns into a position unnoticed.
  explicit operator Vec2() const { return {width, height}; }
  static const Size ZERO;
};

// The origin is the minimum corner only while the size is not negative. With a negative width
// getMaxX falls below getMinX and containsPoint rejects every point.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
  float getMinX() const { return origin.x; }
  float getMidX() const { return origin.x + size.width / 2; }
  float getMaxX() const { return origin.x + size.width; }
  float getMinY() const { return origin.y; }
  float getMidY() const { return origin.y + size.height / 2; }
  float getMaxY() const { return origin.y + size.height; }
  // Edges count as inside.
  bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  bool intersectsRect(const Rect& r) const {
    // Looks for a gap on either axis. The comparisons are strict, so rectangles that merely touch
    // intersect: x ranges 0..10 and 10..15 have no gap because 10 < 10 is false.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  Rect unionWithRect(const Rect& r) const;
  bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
  bool operator==(const Rect& r) const { return equals(r); }
  bool operator!=(const Rect& r) const { return !equals(r); }
  bool isZero() const { return origin.isZero() && size.width == 0 && size.height == 0; }
  static const Rect ZERO;
};

struct Color4B;
struct Color4F;

struct Color3B {
  uint8_t r = 0, g = 0, b = 0;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  explicit Color3B(const Color4B& c);
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color3B& o) const { return !(*this == o); }
  static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};

struct Color4B {
  // Alpha starts at 0 too, so a default colour is fully transparent, not opaque black.
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  explicit Color4B(const Color4F& c);
  bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color4B& o) const { return !(*this == o); }
  static const Color4B WHITE, BLACK, RED, GREEN, BLUE, TRANSPARENT_BLACK;
};

struct Color4F {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color4F() = default;
  constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Dividing by 255.f keeps the fraction: 51 becomes 0.2, where integer division would give 0.
  explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
  // Color3B carries no alpha, so the result is opaque.
  explicit Color4F(const Color3B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(1.f) {}
  bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  static const Color4F WHITE, BLACK, TRANSPARENT_BLACK;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  // The defaults form the identity, so a fresh transform leaves points where they are.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static const AffineTransform IDENTITY;
  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out tx and ty because a size has no position. The result can be negative: a = -1 turns
  // width 10 into -10.
  Size applySize(const Size& s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
  // Bounding box of the transformed rectangle.
  Rect apply(const Rect& r) const;
  // this then other: (other * this)(p) = other(this(p)).
  AffineTransform concat(const AffineTransform& other) const;
  AffineTransform invert() const;
  AffineTransform translate(float x, float y) const;
  AffineTransform scale(float sx, float sy) const;
  AffineTransform rotate(float radians) const;
};

// Column-major 4x4 matrix (as GL expects it).
struct Mat4 {
  // Element (row, column) is at m[column * 4 + row], so a translation occupies m[12], m[13] and
  // m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static const Mat4 IDENTITY;
  static Mat4 fromAffine(const AffineTransform& t);
  static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
  static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 lookAt(const Vec3& eye, const Vec3& center, const Vec3& up);
  static Mat4 translation(float x, float y, float z);
  static Mat4 scaling(float x, float y, float z);
  static Mat4 rotationX(float radians);
  static Mat4 rotationY(float radians);
  static Mat4 rotationZ(float radians);
  Mat4 operator*(const Mat4& o) const;
  Vec4 transform(const Vec4& v) const;
  Vec2 transformPoint(const Vec2& p) const;
  Vec3 transformPoint3(const Vec3& p) const;
  Mat4 inverse() const;
  // Six values cannot hold sixteen, so depth and perspective terms are lost.
  AffineTransform toAffine() const;
};

// "{x,y}", "{w,h}" and "{{x,y},{w,h}}" strings, as property lists store them.
Vec2 pointFromString(const std::string& s);
Size sizeFromString(const std::string& s);
// The second pair is a size, not the far corner: "{{10,20},{30,40}}" extends to x 40 and y 60.
Rect rectFromString(const std::string& s);
std::string pointToString(const Vec2& p);
std::string sizeToString(const Size& s);
std::string rectToString(const Rect& r);

}  // namespace engine
