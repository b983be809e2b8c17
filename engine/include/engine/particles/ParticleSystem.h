#pragma once
// A particle emitter read from a property list (see docs/formats.md,
// "Particle systems"), simulated on the CPU and drawn as one batch of quads.
//
// The emitter sits at the node's origin. Particles live in one of three
// spaces (PositionType): the world (FREE: they stay where they were emitted
// when the emitter moves), the parent's space (RELATIVE: they follow the
// parent but not the emitter) or the node's own space (GROUPED: they follow
// the emitter). The system updates itself while it is in a running scene.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
 public:
  enum class Mode { GRAVITY, RADIUS };
  enum class PositionType { FREE, RELATIVE, GROUPED };
  // Duration of a system that emits until it is stopped.
  static constexpr float DURATION_INFINITY = -1;
  // End size meaning "the same as the start size".
  static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;

  // Null, with the missing-file line, when the file is not there.
  static ParticleSystem* create(const std::string& plistFile);
  // A system with the default settings and room for the given number of particles.
  static ParticleSystem* createWithTotalParticles(int numberOfParticles);

  ParticleSystem();
  ~ParticleSystem() override;

  bool init() override;
  bool initWithTotalParticles(int numberOfParticles);
  bool initWithFile(const std::string& plistFile);
  // dirname: folder the texture name is looked up in first ("" = resource root only).
  bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  // --- Running -----------------------------------------------------------
  // Ends emission; live particles finish their lives.
  void stopSystem();
  // Drops every particle and starts emitting from the beginning.
  void resetSystem();
  // Emitting (not yet stopped and its duration not over).
  bool isActive() const { return _isActive; }
  bool isFull() const { return _particleCount >= _totalParticles; }
  int getParticleCount() const { return _particleCount; }
  // Where the particle is drawn, in the node's own space (index < getParticleCount()).
  Vec2 getParticlePosition(int index) const;
  // Once inactive and empty, the system removes itself from its parent.
  void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
  bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
  // Seeds the system's random source (every emission draws from it).
  void setRandomSeed(uint32_t seed) { _random.seed(seed); }

  // --- Emitter -----------------------------------------------------------
  void setEmitterMode(Mode mode) { _mode = mode; }
  Mode getEmitterMode() const { return _mode; }
  void setPositionType(PositionType type) { _positionType = type; }
  PositionType getPositionType() const { return _positionType; }
  // Seconds of emission; DURATION_INFINITY (any negative value) = endless.
  void setDuration(float seconds) { _duration = seconds; }
  float getDuration() const { return _duration; }
  // Room for particles; live ones beyond the new total are dropped.
  // At most kMaxTotalParticles (a bad definition must not take all memory):
  // more is logged and bounded; fewer than 0 is 0.
  void setTotalParticles(int count);
  static constexpr int kMaxTotalParticles = 16384;
  int getTotalParticles() const { return _totalParticles; }
  // Particles per second.
  void setEmissionRate(float rate) { _emissionRate = rate < 0 ? 0 : rate; }
  float getEmissionRate() const { return _emissionRate; }
  // Half-size of the area particles are emitted from.
  void setPosVar(const Vec2& v) { _posVar = v; }
  const Vec2& getPosVar() const { return _posVar; }

  // --- Particles ---------------------------------------------------------
  void setLife(float seconds) { _life = seconds; }
  float getLife() const { return _life; }
  void setLifeVar(float v) { _lifeVar = v; }
  float getLifeVar() const { return _lifeVar; }
  // Degrees, counter-clockwise from +x.
  void setAngle(float degrees) { _angle = degrees; }
  float getAngle() const { return _angle; }
  void setAngleVar(float v) { _angleVar = v; }
  float getAngleVar() const { return _angleVar; }
  void setStartSize(float s) { _startSize = s; }
  float getStartSize() const { return _startSize; }
  void setStartSizeVar(float v) { _startSizeVar = v; }
  float getStartSizeVar() const { return _startSizeVar; }
  // START_SIZE_EQUAL_TO_END_SIZE keeps the start size.
  void setEndSize(float s) { _endSize = s; }
  float getEndSize() const { return _endSize; }
  void setEndSizeVar(float v) { _endSizeVar = v; }
  float getEndSizeVar() const { return _endSizeVar; }
  // Spin in degrees, clockwise.
  void setStartSpin(float degrees) { _startSpin = degrees; }
  float getStartSpin() const { return _startSpin; }
  void setStartSpinVar(float v) { _startSpinVar = v; }
  float getStartSpinVar() const { return _startSpinVar; }
  void setEndSpin(float degrees) { _endSpin = degrees; }
  float getEndSpin() const { return _endSpin; }
  void setEndSpinVar(float v) { _endSpinVar = v; }
  float getEndSpinVar() const { return _endSpinVar; }
  void setStartColor(const Color4F& c) { _startColor = c; }
  const Color4F& getStartColor() const { return _startColor; }
  void setStartColorVar(const Color4F& c) { _startColorVar = c; }
  const Color4F& getStartColorVar() const { return _startColorVar; }
  void setEndColor(const Color4F& c) { _endColor = c; }
  const Color4F& getEndColor() const { return _endColor; }
  void setEndColorVar(const Color4F& c) { _endColorVar = c; }
  const Color4F& getEndColorVar() const { return _endColorVar; }

  // --- Gravity mode ------------------------------------------------------
  void setGravity(const Vec2& g) { _gravity = g; }
  const Vec2& getGravity() const { return _gravity; }
  void setSpeed(float s) { _speed = s; }
  float getSpeed() const { return _speed; }
  void setSpeedVar(float v) { _speedVar = v; }
  float getSpeedVar() const { return _speedVar; }
  // Along the line from the emission point (positive = away from it).
  void setRadialAccel(float a) { _radialAccel = a; }
  float getRadialAccel() const { return _radialAccel; }
  void setRadialAccelVar(float v) { _radialAccelVar = v; }
  float getRadialAccelVar() const { return _radialAccelVar; }
  // Across that line (positive = counter-clockwise).
  void setTangentialAccel(float a) { _tangentialAccel = a; }
  float getTangentialAccel() const { return _tangentialAccel; }
  void setTangentialAccelVar(float v) { _tangentialAccelVar = v; }
  float getTangentialAccelVar() const { return _tangentialAccelVar; }

  // --- Radius mode -------------------------------------------------------
  // Particles start at the start radius (maxRadius) and reach the end radius
  // (minRadius) at the end of their lives, turning about the emission point.
  void setStartRadius(float r) { _startRadius = r; }
  float getStartRadius() const { return _startRadius; }
  void setStartRadiusVar(float v) { _startRadiusVar = v; }
  float getStartRadiusVar() const { return _startRadiusVar; }
  void setEndRadius(float r) { _endRadius = r; }
  float getEndRadius() const { return _endRadius; }
  void setEndRadiusVar(float v) { _endRadiusVar = v; }
  float getEndRadiusVar() const { return _endRadiusVar; }
  // Degrees per second, counter-clockwise.
  void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
  float getRotatePerSecond() const { return _rotatePerSecond; }
  void setRotatePerSecondVar(float v) { _rotatePerSecondVar = v; }
  float getRotatePerSecondVar() const { return _rotatePerSecondVar; }

  // --- Look --------------------------------------------------------------
  // Null: particles are drawn as soft round dots.
  void setTexture(Texture2D* texture) { _texture = texture; }
  Texture2D* getTexture() const { return _texture.get(); }
  // Factors as written for straight colours (the property list's). Drawing
  // with a premultiplied texture turns a SRC_ALPHA source into ONE and
  // premultiplies the particle colours, so both kinds look the same.
  void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return _blendFunc; }

 private:
  struct Particle {
    Vec2 pos;     // offset from the emission origin, node units
    Vec2 origin;  // the emission origin in the particle space (FREE, RELATIVE)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    Vec2 center;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
  };

  // Uniform in [-1, 1].
  float random11();
  void addParticle(const Vec2& origin);
  // Node space -> particle space, and back.
  AffineTransform nodeToParticleSpace() const;
  AffineTransform particleToNodeSpace() const;
  void loadTexture(const ValueMap& dict, const std::string& dirname);
  Texture2D* fallbackTexture();

  Mode _mode = Mode::GRAVITY;
  PositionType _positionType = PositionType::FREE;
  float _duration = DURATION_INFINITY;
  int _totalParticles = 0;
  float _emissionRate = 0;
  Vec2 _posVar;

  float _life = 1, _lifeVar = 0;
  float _angle = 0, _angleVar = 0;
  float _startSize = 16, _startSizeVar = 0, _endSize = START_SIZE_EQUAL_TO_END_SIZE, _endSizeVar = 0;
  float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
  Color4F _startColor{1, 1, 1, 1}, _startColorVar, _endColor{1, 1, 1, 1}, _endColorVar;

  Vec2 _gravity;
  float _speed = 0, _speedVar = 0;
  float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;

  float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
  float _rotatePerSecond = 0, _rotatePerSecondVar = 0;

  RefPtr<Texture2D> _texture;
  RefPtr<Texture2D> _fallback;
  BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;

  std::vector<Particle> _particles;  // _totalParticles entries, the first _particleCount alive
  std::vector<V3F_C4B_T2F_Quad> _quads;
  int _particleCount = 0;
  bool _isActive = true;
  bool _autoRemoveOnFinish = false;
  float _elapsed = 0;
  float _emitCounter = 0;
  std::mt19937 _random;
  std::string _plistFile;
};

}  // namespace engine
