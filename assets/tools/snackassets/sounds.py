"""Sounds: effects synthesised from samples made here, voices spoken by
espeak-ng and shaped by sox, short music loops from a note list; all
encoded to MP3 by lame."""

import array
import math
import os
import random
import re
import subprocess
import tempfile
import wave

RATE = 22050


# ------------------------------------------------------------- building blocks

def n_of(seconds):
    return max(1, int(seconds * RATE))


def silence(seconds):
    return [0.0] * n_of(seconds)


def tone(seconds, f0, f1=None, wave_="sine", curve="exp"):
    """An oscillator gliding from f0 to f1 Hz."""
    n = n_of(seconds)
    f1 = f0 if f1 is None else f1
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / float(n)
        f = f0 * (f1 / f0) ** t if curve == "exp" and f0 > 0 and f1 > 0 else f0 + (f1 - f0) * t
        phase += f / RATE
        p = phase % 1.0
        if wave_ == "sine":
            v = math.sin(2 * math.pi * p)
        elif wave_ == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif wave_ == "saw":
            v = 2.0 * p - 1.0
        else:  # triangle
            v = 4.0 * abs(p - 0.5) - 1.0
        out[i] = v
    return out


def noise(seconds, seed):
    r = random.Random(seed)
    return [r.uniform(-1.0, 1.0) for _ in range(n_of(seconds))]


def lowpass(x, cutoff):
    a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    lo = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lo)]


def bandpass(x, low, high):
    return lowpass(highpass(x, low), high)


def envelope(x, attack=0.005, release=None, decay=None, hold=0.0):
    """attack: linear rise; decay: exponential fall time constant after the
    hold; release: linear fade at the end."""
    n = len(x)
    out = list(x)
    na = n_of(attack) if attack > 0 else 0
    for i in range(min(na, n)):
        out[i] *= i / float(na)
    if decay:
        start = na + n_of(hold)
        for i in range(start, n):
            out[i] *= math.exp(-(i - start) / (decay * RATE))
    if release:
        nr = min(n, n_of(release))
        for i in range(nr):
            out[n - 1 - i] *= i / float(nr)
    return out


def gain(x, g):
    return [v * g for v in x]


def mix(parts, seconds=None):
    """parts: [(signal, start seconds, gain)]."""
    end = max(n_of(s) + len(sig) for sig, s, _ in parts)
    total = max(end, n_of(seconds) if seconds else 0)
    out = [0.0] * total
    for sig, start, g in parts:
        o = n_of(start) if start > 0 else 0
        for i, v in enumerate(sig):
            out[o + i] += v * g
    return out


def tremolo(x, rate, depth):
    return [v * (1 - depth * 0.5 * (1 + math.sin(2 * math.pi * rate * i / RATE))) for i, v in enumerate(x)]


def normalize(x, peak=0.89):
    m = max((abs(v) for v in x), default=0.0)
    return [v * peak / m for v in x] if m > 1e-9 else x


def seamless(x, fade=0.08):
    """Makes a loop without a click: the tail is faded into the head."""
    nf = min(n_of(fade), len(x) // 3)
    head, body = x[:nf], x[nf:]
    for i in range(nf):
        t = i / float(nf)
        body[len(body) - nf + i] = body[len(body) - nf + i] * (1 - t) + head[i] * t
    return body


def crackles(seconds, seed, rate):
    r = random.Random(seed)
    out = [0.0] * n_of(seconds)
    count = int(seconds * rate)
    for _ in range(count):
        pos = r.randrange(len(out))
        amp = r.uniform(0.3, 1.0)
        length = r.randrange(20, 120)
        for k in range(length):
            if pos + k < len(out):
                out[pos + k] += amp * r.uniform(-1, 1) * math.exp(-k / 25.0)
    return out


# ------------------------------------------------------------------ recipes

def _click(p, seed):
    s = p["pitch"]
    return mix([(envelope(tone(0.05, 1900 * s, 1400 * s), 0.001, decay=0.012), 0, 0.8),
                (envelope(noise(0.01, seed), 0.0005, decay=0.002), 0, 0.4)])


def _pop(p, seed):
    s, up = p["pitch"], p.get("direction", "up") == "up"
    f0, f1 = (260 * s, 900 * s) if up else (900 * s, 260 * s)
    return envelope(tone(0.13, f0, f1), 0.003, decay=0.05)


def _whoosh(p, seed):
    sec = p["seconds"]
    n = bandpass(noise(sec, seed), 300 * p["pitch"], 2500 * p["pitch"])
    env = [math.sin(math.pi * i / len(n)) ** 2 for i in range(len(n))]
    return [a * b for a, b in zip(n, env)]


def _sizzle(p, seed):
    sec = p["seconds"]
    hiss = highpass(noise(sec, seed), 2500)
    hiss = tremolo(hiss, 7.0, 0.3)
    crack = highpass(crackles(sec, seed + "c", 40 * p.get("density", 1.0)), 1500)
    out = mix([(hiss, 0, 0.35), (crack, 0, 0.9)])
    return seamless(out) if p["loop"] else envelope(out, 0.05, release=0.2)


def _pour(p, seed):
    sec = p["seconds"]
    body = bandpass(noise(sec, seed), 200 * p["pitch"], 1400 * p["pitch"])
    r = random.Random(seed)
    gurgle = []
    for i in range(len(body)):
        t = i / RATE
        gurgle.append(0.6 + 0.4 * math.sin(2 * math.pi * (7 + 2 * math.sin(t * 1.3)) * t + r.random() * 0.02))
    out = [a * b for a, b in zip(body, gurgle)]
    bubbles = _bubbles({"seconds": sec, "pitch": p["pitch"] * 1.5, "loop": False, "density": 6}, seed + "b")
    out = mix([(out, 0, 1.0), (bubbles, 0, 0.35)])
    return seamless(out) if p["loop"] else envelope(out, 0.03, release=0.25)


def _bubbles(p, seed):
    sec = p["seconds"]
    r = random.Random(seed)
    parts = []
    for _ in range(int(sec * p.get("density", 10))):
        f = r.uniform(300, 900) * p["pitch"]
        parts.append((envelope(tone(0.06, f, f * 1.8), 0.003, decay=0.02), r.uniform(0, sec - 0.07), r.uniform(0.4, 1.0)))
    out = mix(parts, sec)[:n_of(sec)] if parts else silence(sec)
    return seamless(out) if p["loop"] else out


def _notes(freqs, step, length, wave_="triangle", decay=0.25):
    return mix([(envelope(tone(length, f, wave_=wave_), 0.004, decay=decay), i * step, 1.0) for i, f in enumerate(freqs)])


def _fanfare(p, seed):
    s = p["pitch"]
    base = [523.25, 659.25, 783.99, 1046.5]
    arp = _notes([f * s for f in base], 0.11, 0.3)
    chord = mix([(envelope(tone(0.9, f * s, wave_="triangle"), 0.01, decay=0.35), 0, 0.5) for f in base[1:]])
    sparkle = _notes([f * s * 2 for f in (1318.5, 1568.0, 2093.0)], 0.07, 0.2, "sine", 0.08)
    return mix([(arp, 0, 0.7), (chord, 0.45, 0.8), (sparkle, 0.5, 0.25)])


def _jingle(p, seed):
    s = p["pitch"]
    return mix([(_notes([f * s for f in (659.25, 783.99, 987.77, 1318.5)], 0.09, 0.35, "sine", 0.15), 0, 1.0),
                (_notes([f * s for f in (329.6, 392.0)], 0.18, 0.5, "triangle", 0.3), 0, 0.4)])


def _sparkle(p, seed):
    r = random.Random(seed)
    s = p["pitch"]
    freqs = [r.choice([1568.0, 1760.0, 2093.0, 2349.3, 2637.0]) * s for _ in range(6)]
    return _notes(freqs, 0.055, 0.25, "sine", 0.07)


def _ding(p, seed):
    s = p["pitch"]
    f = [880 * s, 1318.5 * s] if p.get("direction", "up") == "up" else [1318.5 * s, 880 * s]
    def bell(fr):
        return mix([(tone(0.6, fr), 0, 1.0), (tone(0.6, fr * 2.76), 0, 0.25)])
    return mix([(envelope(bell(f[0]), 0.002, decay=0.18), 0, 0.8), (envelope(bell(f[1]), 0.002, decay=0.25), 0.12, 0.9)])


def _buzz(p, seed):
    s = p["pitch"]
    out = []
    for k in range(2):
        part = lowpass(tone(0.22, 170 * s, 150 * s, "square"), 1500)
        out.append((envelope(part, 0.005, release=0.05), k * 0.26, 0.6))
    return mix(out)


def _womp(p, seed):
    s = p["pitch"]
    return mix([(envelope(lowpass(tone(0.25, 392 * s, 370 * s, "saw"), 1800), 0.005, release=0.05), 0, 0.5),
                (envelope(lowpass(tone(0.6, 330 * s, 180 * s, "saw"), 1500), 0.005, release=0.2), 0.27, 0.5)])


def _engine(p, seed):
    sec = p["seconds"]
    s = p["pitch"]
    hum = mix([(tone(sec, 55 * s, wave_="saw"), 0, 0.6), (tone(sec, 110 * s, wave_="square"), 0, 0.2)])
    hum = lowpass(tremolo(hum, 9.0, 0.5), 600)
    rumble = lowpass(noise(sec, seed), 300)
    return seamless(mix([(hum, 0, 1.0), (rumble, 0, 0.6)]))


def _brake(p, seed):
    squeal = envelope(tone(0.5, 1400, 1100, "triangle"), 0.05, release=0.2)
    hiss = envelope(bandpass(noise(0.6, seed), 800, 3000), 0.02, release=0.3)
    thunk = envelope(tone(0.15, 120, 60), 0.002, decay=0.05)
    return mix([(squeal, 0, 0.35), (hiss, 0, 0.5), (thunk, 0.5, 0.8)])


def _shutter(p, seed):
    def c():
        return envelope(highpass(noise(0.04, seed), 1500), 0.0005, decay=0.008)
    return mix([(c(), 0, 1.0), (c(), 0.09, 0.8), (envelope(tone(0.05, 4000), 0.001, decay=0.01), 0.09, 0.2)])


def _chop(p, seed):
    return mix([(envelope(lowpass(noise(0.08, seed), 2500), 0.001, decay=0.02), 0, 1.0),
                (envelope(tone(0.12, 180, 90), 0.001, decay=0.04), 0, 0.7)])


def _thud(p, seed):
    return mix([(envelope(tone(0.25, 130 * p["pitch"], 55 * p["pitch"]), 0.002, decay=0.07), 0, 1.0),
                (envelope(lowpass(noise(0.1, seed), 900), 0.001, decay=0.03), 0, 0.5)])


def _crunch(p, seed):
    r = random.Random(seed)
    parts = []
    for k in range(3):
        parts.append((envelope(bandpass(noise(0.07, seed + str(k)), 900 * p["pitch"], 5000), 0.001, decay=0.02),
                      k * 0.11 + r.uniform(0, 0.02), r.uniform(0.7, 1.0)))
    return mix(parts)


def _gulp(p, seed):
    sec = p["seconds"]
    parts = []
    t = 0.0
    while t < sec - 0.3:
        parts.append((envelope(lowpass(tone(0.16, 500 * p["pitch"], 250 * p["pitch"]), 1200), 0.01, decay=0.05), t, 1.0))
        t += 0.45
    out = mix(parts, sec)[:n_of(sec)]
    return seamless(out) if p["loop"] else out


def _crack(p, seed):
    return mix([(envelope(highpass(crackles(0.12, seed, 120), 1200), 0.001, decay=0.04), 0, 1.0),
                (envelope(tone(0.06, 700, 300), 0.001, decay=0.02), 0.05, 0.5),
                (envelope(lowpass(noise(0.2, seed + "s"), 1500), 0.01, decay=0.06), 0.12, 0.4)])


def _puff(p, seed):
    return envelope(lowpass(noise(p["seconds"], seed), 900), 0.04, decay=p["seconds"] / 3)


def _swish(p, seed):
    sec = p["seconds"]
    n = bandpass(noise(sec, seed), 400, 3000)
    out = tremolo(n, 2.0, 0.9)
    return seamless(out) if p["loop"] else envelope(out, 0.05, release=0.1)


def _fizz(p, seed):
    sec = p["seconds"]
    hiss = highpass(noise(sec, seed), 4000)
    pops = highpass(crackles(sec, seed + "p", 120), 3000)
    return seamless(mix([(hiss, 0, 0.25), (pops, 0, 0.7)]))


def _cheer(p, seed):
    crowd = envelope(bandpass(noise(1.2, seed), 500, 3500), 0.15, release=0.6)
    crowd = tremolo(crowd, 11.0, 0.5)
    return mix([(crowd, 0, 0.5), (_sparkle(p, seed), 0.05, 0.8)])


RECIPES = {
    "click": _click, "pop": _pop, "whoosh": _whoosh, "sizzle": _sizzle, "pour": _pour, "bubbles": _bubbles,
    "fanfare": _fanfare, "jingle": _jingle, "sparkle": _sparkle, "ding": _ding, "buzz": _buzz, "womp": _womp,
    "engine": _engine, "brake": _brake, "shutter": _shutter, "chop": _chop, "thud": _thud, "crunch": _crunch,
    "gulp": _gulp, "crack": _crack, "puff": _puff, "swish": _swish, "fizz": _fizz, "cheer": _cheer,
}


def effect_samples(blueprint, path):
    params = {"seconds": float(blueprint.get("seconds", 1.0)), "pitch": float(blueprint.get("pitch", 1.0)),
              "loop": bool(blueprint.get("loop", False))}
    params.update({k: v for k, v in blueprint.items() if k not in ("kind", "recipe", "seconds", "pitch", "loop")})
    return normalize(RECIPES[blueprint["recipe"]](params, path), float(blueprint.get("volume", 0.89)))


# -------------------------------------------------------------------- music

NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_freq(name):
    m = NOTE_RE.match(name)
    if not m:
        raise ValueError("bad note %r" % name)
    semi = SEMITONES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    midi = 12 * (int(m.group(3)) + 1) + semi
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def parse_line(line):
    """"C5 E5:0.5 - G5:2" -> [(freq or None, beats)]."""
    out = []
    for token in line.split():
        name, _, beats = token.partition(":")
        out.append((None if name == "-" else note_freq(name), float(beats) if beats else 1.0))
    return out


def _voice(freq, seconds, instrument):
    if instrument == "bass":
        sig = lowpass(tone(seconds, freq, wave_="triangle"), 900)
        return envelope(sig, 0.01, decay=seconds * 0.6, release=0.03)
    if instrument == "bell":
        sig = mix([(tone(seconds, freq), 0, 1.0), (tone(seconds, freq * 2.0), 0, 0.3), (tone(seconds, freq * 3.0), 0, 0.1)])
        return envelope(sig, 0.003, decay=seconds * 0.35, release=0.02)
    sig = mix([(tone(seconds, freq, wave_="triangle"), 0, 1.0), (tone(seconds, freq * 2), 0, 0.15)])
    return envelope(sig, 0.008, decay=seconds * 0.5, release=0.03)


def music_samples(blueprint, path):
    beat = 60.0 / float(blueprint.get("tempo", 120))
    parts = []
    length = 0.0
    for track in blueprint["tracks"]:
        t = 0.0
        for freq, beats in parse_line(track["notes"]):
            dur = beats * beat
            if freq is not None:
                parts.append((_voice(freq, dur * 0.95, track.get("instrument", "lead")), t, float(track.get("gain", 0.5))))
            t += dur
        length = max(length, t)
    drums = blueprint.get("drums")
    if drums:
        t, k = 0.0, 0
        while t < length - 1e-6:
            hit = drums[k % len(drums)]
            if hit == "k":
                parts.append((envelope(tone(0.12, 120, 50), 0.001, decay=0.05), t, 0.5))
            elif hit == "s":
                parts.append((envelope(highpass(noise(0.08, path + str(k)), 2000), 0.001, decay=0.03), t, 0.25))
            elif hit == "h":
                parts.append((envelope(highpass(noise(0.03, path + str(k)), 6000), 0.0005, decay=0.01), t, 0.12))
            t += beat / 2
            k += 1
    out = mix(parts, length)[:n_of(length)]
    return normalize(out, 0.8)


# ----------------------------------------------------------------- writing

def write_wav(samples, path):
    data = array.array("h", (int(max(-1.0, min(1.0, v)) * 32767) for v in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def _run(cmd):
    res = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if res.returncode != 0:
        raise RuntimeError("%s failed: %s" % (cmd[0], res.stderr.decode(errors="replace").strip()))


def encode_mp3(wav_path, bitrate):
    mp3 = wav_path + ".mp3"
    _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate), wav_path, mp3])
    with open(mp3, "rb") as f:
        return f.read()


def build_sound(blueprint, path):
    with tempfile.TemporaryDirectory(prefix="snd") as tmp:
        wav = os.path.join(tmp, "out.wav")
        kind = blueprint["kind"]
        if kind == "voice":
            raw = os.path.join(tmp, "raw.wav")
            _run(["espeak-ng", "-v", blueprint.get("voice", "en-us+f4"), "-s", str(blueprint.get("speed", 150)),
                  "-p", str(blueprint.get("pitch", 75)), "-w", raw, blueprint["text"]])
            _run(["sox", raw, "-r", str(RATE), "-c", "1", wav, "highpass", "120", "treble", "3", "norm", "-1",
                  "fade", "0.01", "-0", "0.05", "pad", "0", "0.1"])
            bitrate = 48
        elif kind == "effect":
            write_wav(effect_samples(blueprint, path), wav)
            bitrate = 64
        else:
            write_wav(music_samples(blueprint, path), wav)
            bitrate = 64
        return {path: encode_mp3(wav, bitrate)}


def check_sound(blueprint, where, errors):
    kind = blueprint["kind"]
    if kind == "effect":
        if blueprint.get("recipe") not in RECIPES:
            errors.append("%s: recipe %r is not one of %s" % (where, blueprint.get("recipe"), ", ".join(sorted(RECIPES))))
        if float(blueprint.get("seconds", 1.0)) <= 0:
            errors.append("%s: seconds must be positive" % where)
    elif kind == "voice":
        if not isinstance(blueprint.get("text"), str) or not blueprint["text"].strip():
            errors.append("%s: a voice needs its text" % where)
    elif kind == "music":
        tracks = blueprint.get("tracks")
        if not isinstance(tracks, list) or not tracks:
            errors.append("%s: music needs tracks" % where)
            return
        for track in tracks:
            try:
                if not parse_line(track.get("notes", "")):
                    errors.append("%s: a track has no notes" % where)
            except ValueError as e:
                errors.append("%s: %s" % (where, e))
