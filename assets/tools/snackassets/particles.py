"""Particle systems (particle/name.plist), see docs/formats.md. Each preset
is a complete parameter set; the description picks one and may override
single keys under "set"."""

import os
import plistlib

INT_KEYS = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination", "positionType"}

BASE = {
    "emitterType": 0, "maxParticles": 50, "duration": -1.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "angle": 90.0, "angleVariance": 0.0, "speed": 100.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 32.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 771,
    "positionType": 0,
}


def _color(prefix, r, g, b, a, vr=0.0, vg=0.0, vb=0.0, va=0.0):
    return {prefix + "ColorRed": r, prefix + "ColorGreen": g, prefix + "ColorBlue": b, prefix + "ColorAlpha": a,
            prefix + "ColorVarianceRed": vr, prefix + "ColorVarianceGreen": vg, prefix + "ColorVarianceBlue": vb,
            prefix + "ColorVarianceAlpha": va}


def _burst(count, seconds):
    return {"maxParticles": count, "duration": seconds, "emissionRate": count / seconds}


PRESETS = {
    # a burst of many-coloured paper bits that fly up and rain down
    "confetti": dict(_burst(180, 0.25), particleLifespan=2.6, particleLifespanVariance=0.6,
                     angle=90.0, angleVariance=55.0, speed=620.0, speedVariance=180.0, gravityy=-700.0,
                     sourcePositionVariancex=40.0, startParticleSize=26.0, startParticleSizeVariance=8.0,
                     finishParticleSize=22.0, rotationStartVariance=180.0, rotationEnd=540.0,
                     rotationEndVariance=360.0, **_color("start", 0.6, 0.6, 0.6, 1.0, 0.4, 0.4, 0.4),
                     **_color("finish", 0.6, 0.6, 0.6, 0.9, 0.4, 0.4, 0.4)),
    # golden stars bursting out in every direction
    "stars": dict(_burst(36, 0.15), particleLifespan=0.9, particleLifespanVariance=0.3, angleVariance=180.0,
                  speed=260.0, speedVariance=90.0, radialAcceleration=-220.0, startParticleSize=44.0,
                  startParticleSizeVariance=14.0, finishParticleSize=10.0, rotationEnd=180.0,
                  rotationEndVariance=90.0, blendFuncDestination=1,
                  **_color("start", 1.0, 0.9, 0.35, 1.0, 0.0, 0.1, 0.2),
                  **_color("finish", 1.0, 1.0, 0.8, 0.0)),
    # a slow twinkle of stars
    "twinkle": dict(_burst(24, 1.0), particleLifespan=1.2, particleLifespanVariance=0.4, angleVariance=180.0,
                    speed=40.0, speedVariance=20.0, sourcePositionVariancex=60.0, sourcePositionVariancey=40.0,
                    startParticleSize=30.0, startParticleSizeVariance=12.0, finishParticleSize=6.0,
                    rotationEnd=120.0, blendFuncDestination=1,
                    **_color("start", 1.0, 0.95, 0.6, 1.0, 0.0, 0.05, 0.3),
                    **_color("finish", 1.0, 1.0, 1.0, 0.0)),
    # grey smoke rising and spreading
    "smoke": dict(_burst(40, 0.8), particleLifespan=1.6, particleLifespanVariance=0.4, angleVariance=18.0,
                  speed=70.0, speedVariance=25.0, gravityy=25.0, sourcePositionVariancex=30.0,
                  startParticleSize=50.0, startParticleSizeVariance=15.0, finishParticleSize=140.0,
                  finishParticleSizeVariance=30.0, rotationEndVariance=90.0,
                  **_color("start", 0.45, 0.45, 0.45, 0.75, 0.05, 0.05, 0.05),
                  **_color("finish", 0.35, 0.35, 0.35, 0.0)),
    # dark smoke puffing out of something burnt
    "dark-smoke": dict(_burst(60, 0.5), particleLifespan=1.4, particleLifespanVariance=0.3, angleVariance=40.0,
                       speed=110.0, speedVariance=40.0, gravityy=40.0, sourcePositionVariancex=40.0,
                       startParticleSize=60.0, startParticleSizeVariance=20.0, finishParticleSize=150.0,
                       **_color("start", 0.18, 0.15, 0.13, 0.85), **_color("finish", 0.25, 0.25, 0.25, 0.0)),
    # light steam that keeps coming
    "steam": dict(maxParticles=45, particleLifespan=2.2, particleLifespanVariance=0.5, angleVariance=10.0,
                  speed=55.0, speedVariance=15.0, gravityy=10.0, sourcePositionVariancex=80.0,
                  startParticleSize=50.0, startParticleSizeVariance=15.0, finishParticleSize=150.0,
                  **_color("start", 1.0, 1.0, 1.0, 0.5), **_color("finish", 1.0, 1.0, 1.0, 0.0)),
    # hot oil spitting out of a pan
    "spatter": dict(maxParticles=40, particleLifespan=0.6, particleLifespanVariance=0.2, angleVariance=60.0,
                    speed=170.0, speedVariance=60.0, gravityy=-450.0, sourcePositionVariancex=90.0,
                    sourcePositionVariancey=30.0, startParticleSize=10.0, startParticleSizeVariance=4.0,
                    finishParticleSize=4.0, **_color("start", 1.0, 0.92, 0.55, 1.0),
                    **_color("finish", 1.0, 0.85, 0.4, 0.0)),
    # golden oil running down from a bottle
    "oil-stream": dict(maxParticles=80, particleLifespan=0.7, particleLifespanVariance=0.1, angle=270.0,
                       angleVariance=4.0, speed=160.0, speedVariance=20.0, gravityy=-500.0,
                       sourcePositionVariancex=3.0, startParticleSize=18.0, startParticleSizeVariance=4.0,
                       finishParticleSize=14.0, **_color("start", 1.0, 0.82, 0.25, 0.9),
                       **_color("finish", 1.0, 0.75, 0.2, 0.6)),
    # water running down in drops
    "water-stream": dict(maxParticles=90, particleLifespan=0.7, particleLifespanVariance=0.1, angle=270.0,
                         angleVariance=6.0, speed=200.0, speedVariance=30.0, gravityy=-550.0,
                         sourcePositionVariancex=5.0, startParticleSize=20.0, startParticleSizeVariance=6.0,
                         finishParticleSize=16.0, **_color("start", 0.65, 0.85, 1.0, 0.9),
                         **_color("finish", 0.55, 0.8, 1.0, 0.5)),
    # a white cloud of flour
    "flour": dict(_burst(90, 0.6), particleLifespan=1.3, particleLifespanVariance=0.4, angleVariance=75.0,
                  speed=90.0, speedVariance=40.0, gravityy=-40.0, sourcePositionVariancex=50.0,
                  startParticleSize=22.0, startParticleSizeVariance=10.0, finishParticleSize=48.0,
                  rotationEndVariance=180.0, **_color("start", 1.0, 0.99, 0.95, 0.85),
                  **_color("finish", 1.0, 1.0, 1.0, 0.0)),
    # crumbs flying off a bite
    "crumbs": dict(_burst(22, 0.1), particleLifespan=0.8, particleLifespanVariance=0.2, angleVariance=70.0,
                   speed=220.0, speedVariance=80.0, gravityy=-700.0, startParticleSize=14.0,
                   startParticleSizeVariance=6.0, rotationEndVariance=360.0,
                   **_color("start", 0.9, 0.65, 0.35, 1.0, 0.05, 0.05, 0.05), **_color("finish", 0.85, 0.6, 0.3, 0.6)),
    # green flakes falling from a shaker
    "flakes": dict(maxParticles=60, particleLifespan=1.0, particleLifespanVariance=0.3, angle=270.0,
                   angleVariance=20.0, speed=70.0, speedVariance=25.0, gravityy=-250.0,
                   sourcePositionVariancex=20.0, startParticleSize=14.0, startParticleSizeVariance=5.0,
                   rotationEndVariance=360.0, **_color("start", 0.2, 0.6, 0.25, 1.0, 0.05, 0.1, 0.05),
                   **_color("finish", 0.2, 0.55, 0.2, 0.9)),
    # a ring of sparks spinning out from a tap (radius mode)
    "ring": dict(_burst(24, 0.1), emitterType=1, particleLifespan=0.5, particleLifespanVariance=0.1,
                 angleVariance=180.0, maxRadius=90.0, maxRadiusVariance=10.0, minRadius=0.0,
                 rotatePerSecond=180.0, startParticleSize=24.0, finishParticleSize=6.0, blendFuncDestination=1,
                 **_color("start", 1.0, 1.0, 0.7, 1.0), **_color("finish", 1.0, 0.8, 0.3, 0.0)),
    # fizzy bubbles rising in a glass
    "fizz": dict(maxParticles=50, particleLifespan=1.4, particleLifespanVariance=0.4, angleVariance=8.0,
                 speed=60.0, speedVariance=20.0, gravityy=40.0, sourcePositionVariancex=45.0,
                 startParticleSize=14.0, startParticleSizeVariance=6.0, finishParticleSize=20.0,
                 **_color("start", 1.0, 1.0, 1.0, 0.9), **_color("finish", 1.0, 1.0, 1.0, 0.0)),
}


def texture_name(plist_path, texture_path):
    """The texture as written into the plist: relative to the plist's folder
    when it lies under it, else relative to the resource root."""
    folder = os.path.dirname(plist_path)
    if folder and texture_path.startswith(folder + "/"):
        return texture_path[len(folder) + 1:]
    return texture_path


def parameters(blueprint, path):
    values = dict(BASE)
    values.update(PRESETS[blueprint["preset"]])
    values.update(blueprint.get("set", {}))
    out = {}
    for key, value in values.items():
        out[key] = int(value) if key in INT_KEYS else float(value)
    out["textureFileName"] = texture_name(path, blueprint["texture"])
    return out


def build_particle(blueprint, path):
    return {path: plistlib.dumps(parameters(blueprint, path), fmt=plistlib.FMT_XML, sort_keys=True)}


def check_particle(blueprint, where, errors, described):
    if blueprint.get("preset") not in PRESETS:
        errors.append("%s: preset %r is not one of %s" % (where, blueprint.get("preset"), ", ".join(sorted(PRESETS))))
    texture = blueprint.get("texture")
    if not texture:
        errors.append("%s: a particle system needs a texture" % where)
    elif texture not in described:
        errors.append("%s: texture %s is not described" % (where, texture))
    for key in blueprint.get("set", {}):
        if key not in BASE and key != "emissionRate":
            errors.append("%s: unknown particle key %s" % (where, key))
