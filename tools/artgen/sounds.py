"""The five sound effects, synthesised: 8-bit unsigned mono PCM at 22050 Hz."""
import numpy as np

RATE = 22050

# Sample counts per effect, as the game's sound table gives them.
LENGTHS = {"HIT": 13132, "VHIT": 10420, "SHOT": 1563, "VTAKEN": 56870, "TAKEN": 11026}


def _time(n):
    return np.arange(n) / RATE


def _fade_out(signal, seconds=0.01):
    n = min(len(signal), int(seconds * RATE))
    signal[-n:] *= np.linspace(1.0, 0.0, n)
    return signal


def _lowpass(signal, cutoff):
    """One-pole low-pass filter."""
    a = np.exp(-2 * np.pi * cutoff / RATE)
    out = np.empty_like(signal)
    acc = 0.0
    for i, v in enumerate(signal):
        acc = (1 - a) * v + a * acc
        out[i] = acc
    return out


def shot(n, rng):
    """A short dry click: a noise crack over a tiny low thump."""
    t = _time(n)
    crack = rng.standard_normal(n) * np.exp(-t / 0.004)
    crack = crack - _lowpass(crack, 1500)  # keep it bright and dry
    thump = np.sin(2 * np.pi * (220 * t - 900 * t * t)) * np.exp(-t / 0.012)
    return _fade_out(1.2 * crack + 0.6 * thump, 0.005)


def hit(n, rng):
    """A bright pluck: a Karplus-Strong string with a pitch-dropping pop on its attack."""
    period = RATE / 784.0  # G5
    delay = int(period)
    buffer = rng.uniform(-1, 1, delay)
    out = np.empty(n)
    for i in range(n):
        j = i % delay
        out[i] = buffer[j]
        buffer[j] = 0.999 * (0.6 * buffer[j] + 0.4 * buffer[(j + 1) % delay])
    t = _time(n)
    pop = np.sin(2 * np.pi * (1400 * t - 9000 * t * t)) * np.exp(-t / 0.015)
    fifth = 0.25 * np.sin(2 * np.pi * 1568 * t) * np.exp(-t / 0.08)
    return _fade_out(out * np.exp(-t / 0.35) + 0.35 * pop + fifth, 0.03)


def vhit(n, rng):
    """A buzzer: two short blasts of a detuned, rough square tone."""
    t = _time(n)
    tone = np.sign(np.sin(2 * np.pi * 155 * t)) + 0.7 * np.sign(np.sin(2 * np.pi * 158.5 * t))
    tone = _lowpass(tone, 2500)
    gate = ((t < 0.19) | ((t > 0.24) & (t < 0.45))).astype(float)
    gate = _lowpass(gate, 150)
    return _fade_out(tone * gate + 0.02 * rng.standard_normal(n) * gate, 0.02)


def _bell(t, freq, start, decay):
    """A bell tone struck at `start`: slightly inharmonic partials, the high ones fading fastest."""
    s = np.clip(t - start, 0, None)
    on = (t >= start).astype(float)
    attack = np.clip(s / 0.002, 0, 1)
    partials = ((1.0, 1.0, 1.0), (2.0, 0.5, 0.6), (3.01, 0.25, 0.4), (4.17, 0.12, 0.25))
    return on * attack * sum(a * np.sin(2 * np.pi * freq * r * s) * np.exp(-s / (decay * d))
                             for r, a, d in partials)


def taken(n, rng):
    """A chime: two bell notes, a rising fourth."""
    t = _time(n)
    return _fade_out(_bell(t, 1318.5, 0.0, 0.18) + 0.9 * _bell(t, 1760.0, 0.09, 0.22), 0.05)


def vtaken(n, rng):
    """A sad tune falling by semitones, the last note long with a wobble: wah, wah, wah, waaah."""
    t = _time(n)
    notes = ((0.00, 0.42, 293.7), (0.45, 0.42, 277.2), (0.90, 0.42, 261.6), (1.35, 1.20, 246.9))
    out = np.zeros(n)
    for start, length, freq in notes:
        s = t - start
        on = (s >= 0) & (s < length)
        env = np.clip(s / 0.04, 0, 1) * np.clip((length - s) / 0.12, 0, 1) * on
        last = start > 1.0
        vibrato = 0.012 * np.sin(2 * np.pi * 5.5 * s) * np.clip(s / 0.3, 0, 1) if last else 0
        droop = -0.03 * np.clip(s / length, 0, 1) if last else 0
        phase = 2 * np.pi * np.cumsum(freq * (1 + vibrato + droop) * np.ones(n)) / RATE
        voice = sum(np.sin(k * phase) / k * (0.9 ** k) for k in range(1, 9))  # brassy saw
        out += voice * env
    out = _lowpass(out, 1800)
    return _fade_out(out, 0.05)


SYNTHS = {"SHOT": shot, "HIT": hit, "VHIT": vhit, "TAKEN": taken, "VTAKEN": vtaken}

# Peak level per effect (the frequent shot quietest, the buzzer tamed) and how hard the
# hit's ringing is pushed up against its attack.
LEVELS = {"SHOT": (0.6, 0.0), "HIT": (0.8, 3.0), "VHIT": (0.55, 0.0), "TAKEN": (0.7, 0.0),
          "VTAKEN": (0.65, 0.0)}


def make_sound(name, seed):
    """The effect's samples as unsigned bytes, well inside full scale."""
    rng = np.random.default_rng(seed)
    signal = SYNTHS[name](LENGTHS[name], rng)
    peak, drive = LEVELS[name]
    signal = signal / np.max(np.abs(signal))
    if drive:
        signal = np.tanh(drive * signal) / np.tanh(drive)
    signal = signal * peak
    return np.clip(np.rint(128 + 127 * signal), 0, 255).astype(np.uint8)
