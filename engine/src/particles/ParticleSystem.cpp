/*
 * Emits, moves and draws particles configured from a dictionary, which may come from a property
 * list file. Every init path ends in initWithDictionary, which sizes the buffers, loads the
 * texture and resets the run. While the node is entered, update adds particles, ages and moves
 * them, and removes dead ones; draw then turns the survivors into quads. Live particles fill the
 * first _particleCount slots of _particles, and _quads has the same length. A particle keeps its
 * birth origin apart from its own offset, so it can stay behind when the emitter moves.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr int kDefaultTotalParticles = 100;
constexpr const char* kDotTextureKey = "engine.particle_dot";

// The fallback covers a missing key or a null value. Text that is present but unreadable goes
// through asFloat and gives 0, not the fallback.
float number(const ValueMap& dict, const char* key, float fallback) {
  auto it = dict.find(key);
  if (it == dict.end() || it->second.isNull()) return fallback;
  return it->second.asFloat();
}

int integer(const ValueMap& dict, const char* key, int fallback) {
  auto it = dict.find(key);
  if (it == dict.end() || it->second.isNull()) return fallback;
  return it->second.asInt();
}

std::string text(const ValueMap& dict, const char* key) {
  auto it = dict.find(key);
  return it == dict.end() ? std::string() : it->second.asString();
}

// GL_SRC_ALPHA_SATURATE is accepted for the source side alone; the other listed factors suit both
// sides.
bool isBlendFactor(int f, bool source) {
  switch (f) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_CONSTANT_COLOR:
    case GL_ONE_MINUS_CONSTANT_COLOR:
    case GL_CONSTANT_ALPHA:
    case GL_ONE_MINUS_CONSTANT_ALPHA:
      return true;
    case GL_SRC_ALPHA_SATURATE:
      return source;
    default:
      return false;
  }
}

uint32_t nextSeed() {
  static std::atomic<uint32_t> counter{0};
  auto ticks = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The counter separates systems created within the same clock tick. The multiplier is odd, so
  // different counter values give different products modulo 2^32.
  return ticks ^ (0x9E3779B9u * ++counter);
}

uint8_t toByte(float v) { return static_cast<uint8_t>(clampf(v, 0, 1) * 255.0f + 0.5f); }

Color4F clampColor(const Color4F& c) {
  return {clampf(c.r, 0, 1), clampf(c.g, 0, 1), clampf(c.b, 0, 1), clampf(c.a, 0, 1)};
}

}  // namespace

// The caller gets an autoreleased object and must retain it to keep it. A system that fails to
// initialise has not entered the pool, so it is deleted directly; deleting null is harmless.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  auto* system = new (std::nothrow) ParticleSystem();
  if (system && system->initWithFile(plistFile)) {
    system->autorelease();
    return system;
  }
  delete system;
  return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
  auto* system = new (std::nothrow) ParticleSystem();
  if (system && system->initWithTotalParticles(numberOfParticles)) {
    system->autorelease();
    return system;
  }
  delete system;
  return nullptr;
}

ParticleSystem::ParticleSystem() : _random(nextSeed()) {}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() { return initWithTotalParticles(kDefaultTotalParticles); }

// Goes through a one-entry dictionary so that the remaining settings get the same defaults as a
// file that omits them.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
  ValueMap dict;
  dict["maxParticles"] = Value(numberOfParticles);
  return initWithDictionary(dict, "");
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
  FileUtils* files = FileUtils::getInstance();
  if (files->fullPathForFilename(plistFile).empty()) {
    FileUtils::logMissingFile(plistFile);
    return false;
  }
  // Set before initWithDictionary, whose warnings name this file.
  _plistFile = plistFile;
  ValueMap dict = files->getValueMapFromFile(plistFile);
  size_t slash = plistFile.rfind('/');
  // Keeps the slash: "fx/fire.plist" gives "fx/", and a bare file name gives an empty folder.
  std::string dirname = slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
  return initWithDictionary(dict, dirname);
}

// Order matters here: the particle total is set before the default emission rate is derived from
// it, and start spin and colour are read before the end values that fall back on them. Bad
// enumerations and blend factors are logged and replaced, so they do not make loading fail.
bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname) {
  if (!Node::init()) return false;
  const char* source = _plistFile.empty() ? "(dictionary)" : _plistFile.c_str();

  int total = integer(d, "maxParticles", kDefaultTotalParticles);
  if (total < 0) {
    logWarning("particle: %s: maxParticles %d, using 0", source, total);
    total = 0;
  }
  setTotalParticles(total);

  int type = integer(d, "emitterType", 0);
  if (type != 0 && type != 1) logWarning("particle: %s: unknown emitterType %d, using gravity", source, type);
  _mode = type == 1 ? Mode::RADIUS : Mode::GRAVITY;

  // update treats a negative duration as endless.
  _duration = number(d, "duration", DURATION_INFINITY);
  _life = number(d, "particleLifespan", 1);
  _lifeVar = number(d, "particleLifespanVariance", 0);
  _angle = number(d, "angle", 0);
  _angleVar = number(d, "angleVariance", 0);

  _speed = number(d, "speed", 0);
  _speedVar = number(d, "speedVariance", 0);
  _gravity = Vec2(number(d, "gravityx", 0), number(d, "gravityy", 0));
  _radialAccel = number(d, "radialAcceleration", 0);
  _radialAccelVar = number(d, "radialAccelVariance", 0);
  _tangentialAccel = number(d, "tangentialAcceleration", 0);
  _tangentialAccelVar = number(d, "tangentialAccelVariance", 0);

  // The radius runs from maxRadius at birth to minRadius at death, so by default particles spiral
  // inwards.
  _startRadius = number(d, "maxRadius", 0);
  _startRadiusVar = number(d, "maxRadiusVariance", 0);
  _endRadius = number(d, "minRadius", 0);
  _endRadiusVar = number(d, "minRadiusVariance", 0);
  _rotatePerSecond = number(d, "rotatePerSecond", 0);
  _rotatePerSecondVar = number(d, "rotatePerSecondVariance", 0);

  _posVar = Vec2(number(d, "sourcePositionVariancex", 0), number(d, "sourcePositionVariancey", 0));

  _startSize = number(d, "startParticleSize", 16);
  _startSizeVar = number(d, "startParticleSizeVariance", 0);
  // Without a finish size the marker value is stored, and addParticle then keeps the size
  // constant.
  _endSize = number(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
  _endSizeVar = number(d, "finishParticleSizeVariance", 0);

  _startSpin = number(d, "rotationStart", 0);
  _startSpinVar = number(d, "rotationStartVariance", 0);
  _endSpin = number(d, "rotationEnd", _startSpin);
  _endSpinVar = number(d, "rotationEndVariance", 0);

  _startColor = {number(d, "startColorRed", 1), number(d, "startColorGreen", 1), number(d, "startColorBlue", 1),
                 number(d, "startColorAlpha", 1)};
  _startColorVar = {number(d, "startColorVarianceRed", 0), number(d, "startColorVarianceGreen", 0),
                    number(d, "startColorVarianceBlue", 0), number(d, "startColorVarianceAlpha", 0)};
  // A missing finish channel keeps the start value.
  _endColor = {number(d, "finishColorRed", _startColor.r), number(d, "finishColorGreen", _startColor.g),
               number(d, "finishColorBlue", _startColor.b), number(d, "finishColorAlpha", _startColor.a)};
  _endColorVar = {number(d, "finishColorVarianceRed", 0), number(d, "finishColorVarianceGreen", 0),
                  number(d, "finishColorVarianceBlue", 0), number(d, "finishColorVarianceAlpha", 0)};

  int src = integer(d, "blendFuncSource", GL_SRC_ALPHA);
  int dst = integer(d, "blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA);
  if (!isBlendFactor(src, true)) {
    logWarning("particle: %s: unknown blendFuncSource %d, using %d", source, src, GL_SRC_ALPHA);
    src = GL_SRC_ALPHA;
  }
  if (!isBlendFactor(dst, false)) {
    logWarning("particle: %s: unknown blendFuncDestination %d, using %d", source, dst, GL_ONE_MINUS_SRC_ALPHA);
    dst = GL_ONE_MINUS_SRC_ALPHA;
  }
  _blendFunc = BlendFunc{static_cast<GLenum>(src), static_cast<GLenum>(dst)};

  // By default the pool fills once per lifespan: 100 particles living 2 seconds give 50 per
  // second. With no positive lifespan, the total itself is the rate per second.
  if (d.count("emissionRate"))
    setEmissionRate(number(d, "emissionRate", 0));
  else
    setEmissionRate(_life > 0 ? static_cast<float>(_totalParticles) / _life : static_cast<float>(_totalParticles));

  int positionType = integer(d, "positionType", 0);
  if (positionType < 0 || positionType > 2) {
    logWarning("particle: %s: unknown positionType %d, using free", source, positionType);
    positionType = 0;
  }
  _positionType = positionType == 1 ? PositionType::RELATIVE
                  : positionType == 2 ? PositionType::GROUPED
                                      : PositionType::FREE;

  loadTexture(d, dirname);
  resetSystem();
  return true;
}

void ParticleSystem::loadTexture(const ValueMap& d, const std::string& dirname) {
  // A null _texture is a normal outcome, not an error: draw then uses the built-in dot.
  _texture = nullptr;
  std::string name = text(d, "textureFileName");
  bool embedded = !text(d, "textureImageData").empty();
  const char* source = _plistFile.empty() ? "(dictionary)" : _plistFile.c_str();
  if (name.empty()) {
    if (embedded) logWarning("particle: %s: embedded textureImageData is not supported", source);
    return;
  }
  FileUtils* files = FileUtils::getInstance();
  std::string folder = dirname;
  // Callers may pass a folder without its final slash.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string first = files->isAbsolutePath(name) || folder.empty() ? name : folder + name;
  std::string full = files->fullPathForFilename(first);
  // The folder of the particle file is tried first, then the name by itself, so a texture can also
  // be found through the general file search.
  if (full.empty() && first != name) full = files->fullPathForFilename(name);
  if (full.empty()) {
    FileUtils::logMissingFile(first);
    if (embedded) logWarning("particle: %s: embedded textureImageData is not supported", source);
    return;
  }
  _texture = TextureCache::getInstance()->addImage(full);
}

// Looks in the member first, then in the shared texture cache, and paints the dot if neither has
// it. The fixed key lets systems share one texture.
Texture2D* ParticleSystem::fallbackTexture() {
  if (_fallback) return _fallback.get();
  TextureCache* cache = TextureCache::getInstance();
  Texture2D* dot = cache->getTextureForKey(kDotTextureKey);
  if (!dot) {
    // A white dot whose alpha falls off smoothly towards the edge.
    constexpr int kSize = 32;
    std::vector<unsigned char> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Measures from pixel centres, scaled so that the circle's edge is at 1: column 0 gives
        // 0.5 / 16 - 1 = -0.96875 and column 31 gives 0.96875, which keeps the dot symmetric.
        float dx = (x + 0.5f) / (kSize / 2.0f) - 1, dy = (y + 0.5f) / (kSize / 2.0f) - 1;
        float a = clampf(1 - (dx * dx + dy * dy), 0, 1);
        unsigned char* p = &px[(y * kSize + x) * 4];
        // Colour stays white even where alpha is 0, so filtering at the edge does not darken it.
        // Squaring softens the falloff: halfway out, a = 0.75 and the alpha is 0.5625, stored as
        // 143.
        p[0] = p[1] = p[2] = 255;
        p[3] = toByte(a * a);
      }
    }
    RefPtr<Image> image(new Image());
    // The RefPtr keeps its own reference, so the one that came with new is given back and the
    // image is freed at the end of the scope.
    image->release();
    if (image->initWithRawData(px.data(), px.size(), kSize, kSize, 8)) dot = cache->addImage(image.get(), kDotTextureKey);
  }
  _fallback = dot;
  return dot;
}

// --- Lifecycle ---------------------------------------------------------------

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  // Emission and ageing pause while the node is off stage; existing particles stay in the buffer
  // and resume on the next onEnter.
  unscheduleUpdate();
  Node::onExit();
}

// --- Running -----------------------------------------------------------------

void ParticleSystem::setTotalParticles(int count) {
  if (count > kMaxTotalParticles) {
    const char* source = _plistFile.empty() ? "(dictionary)" : _plistFile.c_str();
    logWarning("particle: %s: maxParticles %d, using %d", source, count, kMaxTotalParticles);
    count = kMaxTotalParticles;
  }
  count = std::max(count, 0);
  _totalParticles = count;
  // Both buffers get the same length because draw writes quad i for particle i, and addParticle
  // relies on this size when it indexes.
  _particles.resize(static_cast<size_t>(count));
  _quads.resize(static_cast<size_t>(count));
  // Shrinking drops the live particles at the end of the buffer, so the count cannot exceed the
  // storage.
  _particleCount = std::min(_particleCount, count);
}

// Ends emission but leaves live particles alone; update carries them to the end of their lives.
void ParticleSystem::stopSystem() {
  _isActive = false;
  if (_duration >= 0) _elapsed = _duration;
  _emitCounter = 0;
}

// Setting the count to 0 discards live particles at once; their slots are simply overwritten
// later.
void ParticleSystem::resetSystem() {
  _isActive = true;
  _elapsed = 0;
  _emitCounter = 0;
  _particleCount = 0;
}

// Maps 0 to -1 and 4294967295 to 1, so value + variance * random11() spreads evenly on both sides
// of the value.
float ParticleSystem::random11() { return static_cast<float>(_random()) / 4294967295.0f * 2.0f - 1.0f; }

// Chooses the space in which birth origins are stored. In world space particles ignore later moves
// of the emitter and its parents; in parent space they follow the parent but not the emitter;
// grouped particles follow the emitter itself.
AffineTransform ParticleSystem::nodeToParticleSpace() const {
  switch (_positionType) {
    case PositionType::FREE: return getNodeToWorldAffineTransform();
    case PositionType::RELATIVE: return getNodeToParentAffineTransform();
    case PositionType::GROUPED: break;
  }
  return AffineTransform::IDENTITY;
}

AffineTransform ParticleSystem::particleToNodeSpace() const {
  if (_positionType == PositionType::GROUPED) return AffineTransform::IDENTITY;
  // If the node is scaled to 0 the transform has no inverse, and invert supplies the identity.
  return nodeToParticleSpace().invert();
}

// The caller must check isFull first, since the next slot is taken without a bounds test.
// Variances are drawn once here; afterwards the particle changes by its stored rates alone.
void ParticleSystem::addParticle(const Vec2& origin) {
  Particle& p = _particles[static_cast<size_t>(_particleCount++)];
  // A large variance could give a negative life: 1 with variance 2 spans -1 to 3, and the part
  // below 0 becomes 0.
  p.timeToLive = std::max(0.0f, _life + _lifeVar * random11());
  p.origin = origin;
  p.pos = Vec2(_posVar.x * random11(), _posVar.y * random11());
  // Deltas reach the end values when the particle dies; a particle without a
  // life dies in this very update.
  float life = p.timeToLive > 0 ? p.timeToLive : 1;

  Color4F start = clampColor({_startColor.r + _startColorVar.r * random11(),
                              _startColor.g + _startColorVar.g * random11(),
                              _startColor.b + _startColorVar.b * random11(),
                              _startColor.a + _startColorVar.a * random11()});
  Color4F end = clampColor({_endColor.r + _endColorVar.r * random11(), _endColor.g + _endColorVar.g * random11(),
                            _endColor.b + _endColorVar.b * random11(), _endColor.a + _endColorVar.a * random11()});
  p.color = start;
  // Rates are per second: red going from 1 to 0 over a life of 2 changes by -0.5. The end colour
  // is clamped beforehand, so the fade is spread over the whole life.
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};

  p.size = std::max(0.0f, _startSize + _startSizeVar * random11());
  // The marker makes the end size equal to this particle's own random start size, so the rate is 0
  // and the finish variance has no effect.
  float endSize = _endSize == START_SIZE_EQUAL_TO_END_SIZE ? p.size : std::max(0.0f, _endSize + _endSizeVar * random11());
  p.deltaSize = (endSize - p.size) / life;

  p.rotation = _startSpin + _startSpinVar * random11();
  float endSpin = _endSpin + _endSpinVar * random11();
  p.deltaRotation = (endSpin - p.rotation) / life;

  float angle = degreesToRadians(_angle + _angleVar * random11());
  if (_mode == Mode::GRAVITY) {
    float speed = _speed + _speedVar * random11();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = _radialAccel + _radialAccelVar * random11();
    p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * random11();
  } else {
    // The random offset becomes the centre of the circle, and pos is then recomputed as a point on
    // it.
    p.center = p.pos;
    p.angle = angle;
    p.radius = std::max(0.0f, _startRadius + _startRadiusVar * random11());
    float endRadius = std::max(0.0f, _endRadius + _endRadiusVar * random11());
    p.deltaRadius = (endRadius - p.radius) / life;
    // Holds radians per second after this conversion, the unit in which update adds it to p.angle.
    p.degreesPerSecond = degreesToRadians(_rotatePerSecond + _rotatePerSecondVar * random11());
    p.pos = p.center + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
  }
}

void ParticleSystem::update(float dt) {
  if (_isActive && _emissionRate > 0 && !isFull()) {
    // This is the time between two births. At 50 per second it is 0.02, so a step of 0.05 emits
    // two particles and carries about 0.01 over to the next update, which keeps the average rate
    // independent of the frame rate.
    const float rate = 1.0f / _emissionRate;
    _emitCounter += dt;
    if (_emitCounter >= rate) {
      // Computed once, and just when a birth is due, because the emitter does not move within an
      // update.
      Vec2 origin = nodeToParticleSpace().apply(Vec2::ZERO);
      while (!isFull() && _emitCounter >= rate) {
        addParticle(origin);
        _emitCounter -= rate;
      }
      // No burst when room frees up later.
      if (isFull()) _emitCounter = 0;
    }
  }
  if (_isActive) {
    _elapsed += dt;
    // Checked after emission, so the step that crosses the duration can still emit. Particles born
    // above are also aged and moved by the full dt below.
    if (_duration >= 0 && _elapsed > _duration) stopSystem();
  }

  for (int i = 0; i < _particleCount;) {
    Particle& p = _particles[static_cast<size_t>(i)];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // The last live particle takes the dead one's place.
      if (i != _particleCount - 1) p = _particles[static_cast<size_t>(_particleCount - 1)];
      --_particleCount;
      // The index stays where it is because the particle just moved into this slot has not been
      // updated yet. Removal this way is cheap but changes the drawing order.
      continue;
    }
    if (_mode == Mode::GRAVITY) {
      // A particle exactly on its origin has no outward direction, and normalising would divide by
      // zero; gravity alone moves it in that step.
      Vec2 radial = p.pos.isZero() ? Vec2() : p.pos.getNormalized();
      // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
      Vec2 tangential(-radial.y, radial.x);
      Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _gravity;
      // Speed is updated before position, so the new speed already counts in this step.
      p.dir += accel * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = p.center + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // Channels may drift slightly past 0 or 1 through rounding or a long last step; draw clamps
    // them when it makes bytes.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }

  // Waits until emission has ended and the last particle is gone. It has to stay the last step, as
  // removal may drop the parent's reference to this node.
  if (_autoRemoveOnFinish && !_isActive && _particleCount == 0 && _parent) {
    unscheduleUpdate();
    // The scheduler's callback holds a reference until this returns.
    removeFromParent();
  }
}

Vec2 ParticleSystem::getParticlePosition(int index) const {
  if (index < 0 || index >= _particleCount) return Vec2::ZERO;
  const Particle& p = _particles[static_cast<size_t>(index)];
  if (_positionType == PositionType::GROUPED) return p.pos;
  // The origin alone is converted back to node space. The offset is already in node units and is
  // transformed together with the node when drawn.
  return p.pos + particleToNodeSpace().apply(p.origin);
}

// --- Drawing -----------------------------------------------------------------

void ParticleSystem::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (_particleCount == 0 || !renderer) return;
  Texture2D* texture = _texture ? _texture.get() : fallbackTexture();
  BlendFunc blend = _blendFunc;
  // A premultiplied texture already contains its alpha, so GL_SRC_ALPHA would apply it twice. The
  // change is made on a local copy and leaves _blendFunc as configured.
  if (texture && texture->hasPremultipliedAlpha() && blend.src == GL_SRC_ALPHA) blend.src = GL_ONE;
  // With GL_ONE as the source factor the blend no longer applies alpha, so the vertex colours must
  // carry it, whether GL_ONE was configured or chosen above.
  const bool premultiply = blend.src == GL_ONE;

  const bool grouped = _positionType == PositionType::GROUPED;
  const AffineTransform toNode = grouped ? AffineTransform::IDENTITY : particleToNodeSpace();
  const float opacity = _displayedOpacity / 255.0f;
  const Color4F tint(_displayedColor);

  for (int i = 0; i < _particleCount; ++i) {
    const Particle& p = _particles[static_cast<size_t>(i)];
    Vec2 c = grouped ? p.pos : p.pos + toNode.apply(p.origin);
    float a = clampf(p.color.a, 0, 1) * opacity;
    // For red 1 and alpha 0.5 at full opacity, the red byte is 128 when premultiplied and 255
    // otherwise; the alpha byte is 128 in both cases.
    float k = premultiply ? a : 1.0f;
    Color4B color(toByte(p.color.r * tint.r * k), toByte(p.color.g * tint.g * k), toByte(p.color.b * tint.b * k),
                  toByte(a));
    float h = p.size * 0.5f;
    V3F_C4B_T2F_Quad& q = _quads[static_cast<size_t>(i)];
    // Unrotated particles skip the sine and cosine.
    if (p.rotation != 0) {
      // Spin is clockwise.
      float r = -degreesToRadians(p.rotation);
      // The half size is folded in here, so the corners need just additions. For 90 degrees and h
      // = 8, cr is 0 and sr is -8, and the top right corner moves to (c.x + 8, c.y - 8), a
      // clockwise quarter turn.
      float cr = std::cos(r) * h, sr = std::sin(r) * h;
      // Corner (x, y) * h turned: (x cr - y sr, x sr + y cr).
      q.bl.vertices = {c.x - cr + sr, c.y - sr - cr, 0};
      q.br.vertices = {c.x + cr + sr, c.y + sr - cr, 0};
      q.tl.vertices = {c.x - cr - sr, c.y - sr + cr, 0};
      q.tr.vertices = {c.x + cr - sr, c.y + sr + cr, 0};
    } else {
      q.bl.vertices = {c.x - h, c.y - h, 0};
      q.br.vertices = {c.x + h, c.y - h, 0};
      q.tl.vertices = {c.x - h, c.y + h, 0};
      q.tr.vertices = {c.x + h, c.y + h, 0};
    }
    q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
    // Texture row t = 0 is the top of the picture.
    q.tl.texCoords = {0, 0};
    q.bl.texCoords = {0, 1};
    q.tr.texCoords = {1, 0};
    q.br.texCoords = {1, 1};
  }
  // The vertices are in node space, and transform places them on screen. Quads past _particleCount
  // hold old data and are left out.
  renderer->drawQuads(_quads.data(), static_cast<size_t>(_particleCount), transform, texture, _glProgram, blend);
}

}  // namespace engine
