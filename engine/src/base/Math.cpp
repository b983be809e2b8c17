/*
 * Implements 2D vector, rectangle, colour and matrix arithmetic, plus the brace text form of
 * points, sizes and rectangles. An affine transform maps (x, y) to (a x + c y + tx, b x + d y +
 * ty); a Mat4 stores its 16 floats column by column, so the translation sits in m[12] to m[14].
 * The two combine in opposite orders: p.concat(q) applies p first, while the Mat4 product p * q
 * applies q first. Operations return new values and leave their operands unchanged. Text is read
 * by splitting out the numbers in order and written by nesting brace pairs.
 */
#include "engine/base/Math.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/base/Float4.h"

namespace engine {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ONE{1, 1};
// Anchor y is 0 at the bottom and 1 at the top, so the top left corner is {0, 1}.
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
const Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::MAGENTA{255, 0, 255};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::RED{255, 0, 0, 255};
const Color4B Color4B::GREEN{0, 255, 0, 255};
const Color4B Color4B::BLUE{0, 0, 255, 255};
const Color4B Color4B::TRANSPARENT_BLACK{0, 0, 0, 0};
const Color4F Color4F::WHITE{1, 1, 1, 1};
const Color4F Color4F::BLACK{0, 0, 0, 1};
const Color4F Color4F::TRANSPARENT_BLACK{0, 0, 0, 0};

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

// Clamping comes before the cast because converting a float outside the byte range is undefined.
// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
static uint8_t toByte(float v) { return static_cast<uint8_t>(clampf(v, 0.f, 1.f) * 255.f + 0.5f); }
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

// Moves the pivot to the origin, turns counterclockwise with y up, then moves back. (2, 0) about
// (1, 0) by a quarter turn has d = (1, 0), which turns to (0, 1) and ends at (1, 1).
Vec2 Vec2::rotateByAngle(const Vec2& pivot, float radians) const {
  float cs = std::cos(radians), sn = std::sin(radians);
  Vec2 d = *this - pivot;
  return pivot + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// An empty rectangle still counts as a point at its origin: {5, 5, 1, 1} joined with Rect::ZERO
// gives {0, 0, 6, 6}.
Rect Rect::unionWithRect(const Rect& r) const {
  float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
  float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

const AffineTransform AffineTransform::IDENTITY{};

// Returns the axis-aligned box around the transformed corners, not the turned shape itself. A unit
// square turned by 45 degrees gives a box about 1.414 wide. Taking the minimum and maximum over
// the four corners also keeps width and height non-negative under a mirroring scale.
Rect AffineTransform::apply(const Rect& r) const {
  Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
               apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (auto& q : p) {
    minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Applies this transform first and o second, so this translation is itself carried through o
// before o.tx and o.ty are added.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
  AffineTransform r;
  r.a = a * o.a + b * o.c;
  r.b = a * o.b + b * o.d;
  r.c = c * o.a + d * o.c;
  r.d = c * o.b + d * o.d;
  r.tx = tx * o.a + ty * o.c + o.tx;
  r.ty = tx * o.b + ty * o.d + o.ty;
  return r;
}

AffineTransform AffineTransform::invert() const {
  float det = a * d - b * c;
  // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse, and
  // callers get the identity instead of infinities.
  if (det == 0) return IDENTITY;
  float id = 1.0f / det;
  AffineTransform r;
  r.a = d * id; r.b = -b * id; r.c = -c * id; r.d = a * id;
  // The new translation is the old one sent through the inverted 2x2 part and negated. With scale
  // 2 and tx 10, det is 4 and tx becomes (0 - 2 * 10) / 4 = -5, so 16 maps back to 8 - 5 = 3.
  r.tx = (c * ty - d * tx) * id;
  r.ty = (b * tx - a * ty) * id;
  return r;
}

// Shifts points before the existing transform acts, so x and y are measured in local units: under
// a scale of 2, translate(3, 0) adds 6 to tx.
AffineTransform AffineTransform::translate(float x, float y) const {
  AffineTransform t = *this;
  t.tx += a * x + c * y;
  t.ty += b * x + d * y;
  return t;
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
  AffineTransform t = *this;
  // Scales the local axes, hence sx touches a and b while sy touches c and d. The translation
  // stays put because scaling happens before it.
  t.a *= sx; t.b *= sx; t.c *= sy; t.d *= sy;
  return t;
}

// Turns points counterclockwise before this transform acts. Results go to the copy t, since the
// formulas for c and d still need the old a and b.
AffineTransform AffineTransform::rotate(float radians) const {
  float s = std::sin(radians), cs = std::cos(radians);
  AffineTransform t = *this;
  t.a = a * cs + c * s;
  t.b = b * cs + d * s;
  t.c = c * cs - a * s;
  t.d = d * cs - b * s;
  return t;
}

const Mat4 Mat4::IDENTITY{};

Mat4 Mat4::fromAffine(const AffineTransform& t) {
  Mat4 r;
  // The remaining elements keep the values of a default Mat4, so z passes through and w stays 1.
  r.m[0] = t.a; r.m[1] = t.b; r.m[4] = t.c; r.m[5] = t.d; r.m[12] = t.tx; r.m[13] = t.ty;
  return r;
}

// Keeps just the x and y parts; depth and perspective terms are dropped, so the round trip is
// exact for matrices built by fromAffine.
AffineTransform Mat4::toAffine() const {
  AffineTransform t;
  t.a = m[0]; t.b = m[1]; t.c = m[4]; t.d = m[5]; t.tx = m[12]; t.ty = m[13];
  return t;
}

// Maps l..r and b..t to -1..1, and z from -n to -1 and from -f to 1. For l = 0 and r = 800, m[0]
// is 0.0025 and m[12] is -1, so x = 400 lands on 0. The two bounds of a pair must differ, as their
// difference is a divisor.
Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.m[0] = 2 / (r - l);
  o.m[5] = 2 / (t - b);
  o.m[10] = -2 / (f - n);
  o.m[12] = -(r + l) / (r - l);
  o.m[13] = -(t + b) / (t - b);
  o.m[14] = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
  // fovY is the full vertical angle in degrees; 90 gives tan 45 = 1 and therefore a factor of 1.
  float tf = 1.0f / std::tan(degreesToRadians(fovY) / 2);
  Mat4 p;
  // The default diagonal must go, because m[15] has to be 0 for w to depend on depth alone.
  for (float& v : p.m) v = 0;
  p.m[0] = tf / aspect;
  p.m[5] = tf;
  p.m[10] = (f + n) / (n - f);
  // Sets w to -z, so the later divide shrinks distant points; z = -n ends at -1 after it and z =
  // -f at 1.
  p.m[11] = -1;
  p.m[14] = 2 * f * n / (n - f);
  return p;
}

Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& center, const Vec3& up) {
  auto sub = [](Vec3 a, Vec3 b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); };
  auto norm = [](Vec3 v) {
    float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned as it is to avoid dividing by zero.
    return l > 0 ? Vec3(v.x / l, v.y / l, v.z / l) : v;
  };
  auto cross = [](Vec3 a, Vec3 b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  };
  auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  // Builds the camera axes: fw looks at the target, s points right and u is the true up. u needs
  // no normalising because s and fw are perpendicular unit vectors. eye must differ from center
  // and up must not be parallel to the view direction, or the cross product is zero and the axes
  // collapse.
  Vec3 fw = norm(sub(center, eye));
  Vec3 s = norm(cross(fw, up));
  Vec3 u = cross(s, fw);
  Mat4 r;
  r.m[0] = s.x; r.m[4] = s.y; r.m[8] = s.z;
  r.m[1] = u.x; r.m[5] = u.y; r.m[9] = u.z;
  r.m[2] = -fw.x; r.m[6] = -fw.y; r.m[10] = -fw.z;
  // Moves the eye to the origin, measured along the new axes. The forward term is positive because
  // the third row holds -fw.
  r.m[12] = -dot(s, eye); r.m[13] = -dot(u, eye); r.m[14] = dot(fw, eye);
  return r;
}

Mat4 Mat4::translation(float x, float y, float z) {
  Mat4 r; r.m[12] = x; r.m[13] = y; r.m[14] = z; return r;
}
Mat4 Mat4::scaling(float x, float y, float z) {
  Mat4 r; r.m[0] = x; r.m[5] = y; r.m[10] = z; return r;
}
// A positive angle turns y towards z; rotationY turns z towards x, and rotationZ turns x towards
// y.
Mat4 Mat4::rotationX(float a) {
  Mat4 r; float c = std::cos(a), s = std::sin(a);
  r.m[5] = c; r.m[6] = s; r.m[9] = -s; r.m[10] = c; return r;
}
Mat4 Mat4::rotationY(float a) {
  Mat4 r; float c = std::cos(a), s = std::sin(a);
  r.m[0] = c; r.m[2] = -s; r.m[8] = s; r.m[10] = c; return r;
}
Mat4 Mat4::rotationZ(float a) {
  Mat4 r; float c = std::cos(a), s = std::sin(a);
  r.m[0] = c; r.m[1] = s; r.m[4] = -s; r.m[5] = c; return r;
}

// Column by column: each element is 0 + a[row][0] b[0][col] + ... + a[row][3]
// b[3][col], added in that order, as a plain loop over k would (same
// results to the bit, signed zeros included), four rows at a time.
Mat4 Mat4::operator*(const Mat4& o) const {
  const Float4 a0 = loadFloat4(m), a1 = loadFloat4(m + 4), a2 = loadFloat4(m + 8), a3 = loadFloat4(m + 12);
  Mat4 r;
  for (int col = 0; col < 4; ++col) {
    const float* b = o.m + col * 4;
    // The leading zero vector matters for signed zeros: a product of -0 becomes +0 when added to
    // +0, as it would in a sum started at 0.
    Float4 s = Float4{0, 0, 0, 0} + a0 * b[0];
    s += a1 * b[1];
    s += a2 * b[2];
    s += a3 * b[3];
    storeFloat4(r.m + col * 4, s);
  }
  return r;
}

Vec4 Mat4::transform(const Vec4& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec2 Mat4::transformPoint(const Vec2& p) const {
  // z = 0 and w = 1 make the translation count. The resulting w is dropped without a divide, so
  // this suits affine matrices and not perspective ones; transformPoint3 behaves the same way.
  Vec4 r = transform(Vec4(p.x, p.y, 0, 1));
  return {r.x, r.y};
}

Vec3 Mat4::transformPoint3(const Vec3& p) const {
  Vec4 r = transform(Vec4(p.x, p.y, p.z, 1));
  return {r.x, r.y, r.z};
}

// Uses the adjugate method: inv receives the transposed cofactors, which are then divided by the
// determinant. A singular matrix returns the default Mat4, just as AffineTransform::invert returns
// the identity.
Mat4 Mat4::inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the four cofactors already stored in inv[0], inv[4], inv[8] and inv[12], so the
  // determinant needs no further 3x3 expansions.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  if (det == 0) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

// Parses the numbers of a brace string in order; missing ones stay 0.
static std::vector<float> numbersIn(const std::string& s) {
  std::vector<float> out;
  std::string cur;
  auto flush = [&] {
    // Empty tokens are skipped, so adjacent separators as in "}, {" add no numbers.
    if (!cur.empty()) {
      char* end = nullptr;
      float v = std::strtof(cur.c_str(), &end);
      // A token that is not a number to its last character counts as 0 and keeps its place:
      // "{1,abc,3}" gives 1, 0, 3.
      out.push_back(end && *end == '\0' ? v : 0.f);
      cur.clear();
    }
  };
  for (char ch : s) {
    if (ch == '{' || ch == '}' || ch == ',' || ch == ' ' || ch == '\t' || ch == '\n') flush();
    else cur.push_back(ch);
  }
  // Text may end without a separator, as in "1,2", and the last token would otherwise be lost.
  flush();
  return out;
}

Vec2 pointFromString(const std::string& s) {
  auto n = numbersIn(s);
  // Too few numbers give zero as a whole, not a half-filled point: "{5}" becomes {0, 0}. Extra
  // numbers are ignored.
  if (n.size() < 2) return Vec2::ZERO;
  return {n[0], n[1]};
}

Size sizeFromString(const std::string& s) {
  auto n = numbersIn(s);
  if (n.size() < 2) return Size::ZERO;
  return {n[0], n[1]};
}

Rect rectFromString(const std::string& s) {
  // Braces are plain separators to numbersIn, so the nested "{{1,2},{3,4}}" and the flat
  // "{1,2,3,4}" read the same.
  auto n = numbersIn(s);
  if (n.size() < 4) return Rect::ZERO;
  return {n[0], n[1], n[2], n[3]};
}

static std::string num(float v) {
  char buf[64];
  // %g keeps six significant digits and drops trailing zeros: 0.5 prints as "0.5" but 1234567 as
  // "1.23457e+06", so large or very precise values do not survive a round trip.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// "{a,b}", appended piece by piece: GCC 12 at -O3 wrongly sees overlapping
// copies (-Werror=restrict) in a chain of string + string.
static std::string braced(const std::string& a, const std::string& b) {
  std::string out;
  out.reserve(a.size() + b.size() + 3);
  out += '{';
  out += a;
  out += ',';
  out += b;
  out += '}';
  return out;
}

std::string pointToString(const Vec2& p) { return braced(num(p.x), num(p.y)); }
std::string sizeToString(const Size& s) { return braced(num(s.width), num(s.height)); }
std::string rectToString(const Rect& r) { return braced(pointToString(r.origin), sizeToString(r.size)); }

}  // namespace engine
