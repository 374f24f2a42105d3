# The three sounds, synthesised from decaying tones and filtered noise with
# fixed seeds: the block's tick-and-click, the bar's three knocks and the
# stage-clear chime and chord.
import numpy as np

RATE = 22050
BLOCK_FRAMES = 3160
BAR_FRAMES = 2972
STAGE_CLEAR_FRAMES = 35500
PEAK = 0.85  # of full scale, so no sample comes near clipping


def _t(frames):
    return np.arange(frames) / RATE


def _lowpass(x, alpha):
    """One-pole low-pass filter: alpha near 0 is dark, near 1 passes everything."""
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc += alpha * (v - acc)
        y[i] = acc
    return y


def _event(frames, start_s, make):
    """A sound event starting at start_s seconds: make(t) gets the time since the start."""
    out = np.zeros(frames)
    s = int(round(start_s * RATE))
    t = _t(frames - s)
    out[s:] = make(t)
    return out


def _attack(t, seconds):
    return np.minimum(1.0, t / seconds)


def _to_pcm(signal):
    """Scales the loudest sample to PEAK and rounds to 16-bit integers."""
    s = signal / np.max(np.abs(signal)) * PEAK * 32767.0
    return np.rint(s).astype(np.int16)


def _fade_tail(x, frames):
    """Fades the last `frames` samples to silence, so no sound ends in a step."""
    ramp = np.ones(x.shape[0])
    ramp[-frames:] = np.cos(np.linspace(0, np.pi / 2, frames)) ** 2
    return x * (ramp if x.ndim == 1 else ramp[:, None])


def block_sound():
    """A soft, muted tick, then about 90 ms later a sharp, high click."""
    rng = np.random.RandomState(101)
    n = BLOCK_FRAMES
    noise = rng.uniform(-1, 1, n)
    dull = _lowpass(noise, 0.25)

    def tick(t):
        env = _attack(t, 0.0006) * np.exp(-t / 0.004)
        return 0.28 * env * (0.7 * np.sin(2 * np.pi * 1650 * t) + 1.6 * dull[:t.size])

    def click(t):
        env = _attack(t, 0.0002) * np.exp(-t / 0.006)
        snap = np.exp(-t / 0.0008) * noise[:t.size]
        tone = np.sin(2 * np.pi * 5300 * t) + 0.45 * np.sin(2 * np.pi * 7900 * t + 1.0)
        return env * tone + 0.8 * snap * _attack(t, 0.0002)

    x = _event(n, 0.0, tick) + _event(n, 0.090, click)
    return _to_pcm(_fade_tail(x, 200))


def _knock(t, f0, decay, noise):
    """A hard, wooden knock: a tone whose pitch drops quickly, with a thump of noise."""
    glide = f0 * (1.0 + 0.6 * np.exp(-t / 0.004))
    phase = 2 * np.pi * np.cumsum(glide) / RATE
    env = _attack(t, 0.0004) * np.exp(-t / decay)
    body = np.sin(phase) + 0.35 * np.sin(2.71 * phase + 0.4)
    thump = np.exp(-t / 0.0025) * noise[:t.size]
    return env * body + 0.6 * thump


def bar_sound():
    """A hard knock at once, then two quicker knocks about 80 and 110 ms later,
    the last the loudest."""
    rng = np.random.RandomState(202)
    n = BAR_FRAMES
    noise = _lowpass(rng.uniform(-1, 1, n), 0.35)
    x = (0.62 * _event(n, 0.000, lambda t: _knock(t, 410, 0.016, noise))
         + 0.48 * _event(n, 0.080, lambda t: _knock(t, 520, 0.0065, noise))
         + 0.95 * _event(n, 0.110, lambda t: _knock(t, 560, 0.0060, noise)))
    return _to_pcm(_fade_tail(x, 120))


def _bell(t, freq, decay):
    partials = [(1.0, 1.0), (2.0, 0.45), (3.01, 0.22), (4.17, 0.12), (5.43, 0.06)]
    out = np.zeros_like(t)
    for ratio, amp in partials:
        if freq * ratio > 0.45 * RATE:  # above the highest frequency the file can hold
            continue
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t * ratio / decay)
    return out * _attack(t, 0.002)


def stage_clear_sound():
    """A bright chime rising over the first 0.4 s, then a ringing major chord that
    fades to near silence; the voices are panned apart so the channels differ."""
    n = STAGE_CLEAR_FRAMES
    left, right = np.zeros(n), np.zeros(n)
    # The chime: C6 E6 G6 C7 E7, stepping from the left to the right.
    chime = [1046.50, 1318.51, 1567.98, 2093.00, 2637.02]
    for i, f in enumerate(chime):
        pan = 0.2 + 0.6 * i / (len(chime) - 1)
        x = _event(n, 0.08 * i, lambda t, f=f: _bell(t, f, 0.30))
        left += 0.30 * (1 - pan) * x
        right += 0.30 * pan * x
    # The chord: C4 C5 E5 G5 C6 from 0.40 s, each voice with its own place,
    # a slightly different tuning on each side and a slow shimmer.
    chord = [(261.63, 0.5, 0.9), (523.25, 0.3, 1.0), (659.26, 0.75, 0.8),
             (783.99, 0.35, 0.75), (1046.50, 0.7, 0.5)]
    for k, (f, pan, amp) in enumerate(chord):
        for side, gain, detune in ((left, 1 - pan, 0.9994), (right, pan, 1.0006)):
            def voice(t, f=f * detune, k=k):
                shimmer = 1.0 + 0.12 * np.sin(2 * np.pi * (4.6 + 0.3 * k) * t + k)
                tone = (np.sin(2 * np.pi * f * t) + 0.4 * np.sin(4 * np.pi * f * t + 0.3)
                        + 0.15 * np.sin(6 * np.pi * f * t + 0.9))
                return tone * shimmer * _attack(t, 0.012) * np.exp(-t / 0.24)
            side += 0.26 * amp * gain * _event(n, 0.40, voice)
    x = np.stack([left, right], axis=1)
    # Fade out from 1.05 s so that the last 0.3 s are all but silent.
    t = _t(n)
    fade = np.clip((1.30 - t) / 0.25, 0.0, 1.0) ** 2
    return _to_pcm(x * fade[:, None])
