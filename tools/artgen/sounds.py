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
    buffer -= buffer.mean()  # the string's average stays in it for good: start it at 0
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

# How hard the hit's ringing is pushed up against its attack.
DRIVE = {"HIT": 3.0}

# Loudness per effect in dBFS, K-weighted over its loudest 100 ms (see loudness()). The
# hit and the chime of a caught test are the reference; the shot, heard up to twenty
# times a second while firing (their crackle adds up 3 dB over a 100 ms stretch), sits
# 8 dB below them so that the hits stand out of it; the two reprimand sounds, warnings,
# 3 dB above, heard without blasting. The shot's sharp crack reaches -2 dBFS at its
# level, which leaves no room to raise all five. tests/resources_test.cpp holds the same
# table.
LOUDNESS = {"SHOT": -20.0, "HIT": -12.0, "TAKEN": -12.0, "VHIT": -9.0, "VTAKEN": -9.0}

# Every effect rises from silence and falls back to it, so that no play starts or ends
# with a step (a click).
FADE_IN_SECONDS = 0.003
FADE_OUT_SECONDS = 0.005
# Below what every effect's content lies: what the high-pass takes away is only offset.
DC_CUTOFF_HZ = 20.0
LOUDNESS_WINDOW = int(0.1 * RATE)


def _biquad(signal, b, a):
    out = np.empty_like(signal)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(signal):
        y = b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def _k_weighted(signal):
    """ITU-R BS.1770's K-weighting at RATE: a high shelf of +4 dB above about 1.7 kHz,
    where the ear is most sensitive, and a high-pass at 38 Hz."""
    k = np.tan(np.pi * 1681.974450955533 / RATE)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf_b = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    k = np.tan(np.pi * 38.13547087602444 / RATE)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    high_a = (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return _biquad(_biquad(signal, shelf_b, shelf_a), (1.0, -2.0, 1.0), high_a)


def loudness(signal):
    """dBFS of the K-weighted signal's loudest 100 ms, silence around the effect: a short
    sound is heard about as loud as the energy of its loudest tenth of a second."""
    power = np.concatenate([np.zeros(LOUDNESS_WINDOW), _k_weighted(signal) ** 2,
                            np.zeros(LOUDNESS_WINDOW)])
    summed = np.cumsum(power)
    window = (summed[LOUDNESS_WINDOW:] - summed[:-LOUDNESS_WINDOW]) / LOUDNESS_WINDOW
    return 10 * np.log10(window.max())


def _without_offset(signal):
    """A one-pole high-pass far below the sound: an offset that changes over time goes."""
    r = np.exp(-2 * np.pi * DC_CUTOFF_HZ / RATE)
    out = np.empty_like(signal)
    previous_in = previous_out = 0.0
    for i, x in enumerate(signal):
        previous_out = x - previous_in + r * previous_out
        previous_in = x
        out[i] = previous_out
    return out


def _fades(n):
    """Raised-cosine ramps from and back to silence at the two ends."""
    envelope = np.ones(n)
    for seconds, ends in ((FADE_IN_SECONDS, slice(None)), (FADE_OUT_SECONDS, slice(None, None, -1))):
        m = int(seconds * RATE)
        ramp = np.sin(0.5 * np.pi * np.arange(m) / m) ** 2
        envelope[ends][:m] = np.minimum(envelope[ends][:m], ramp)
    return envelope


def make_sound(name, seed):
    """The effect's samples as unsigned bytes: no offset, silent at both ends, at its
    loudness, inside full scale."""
    rng = np.random.default_rng(seed)
    signal = SYNTHS[name](LENGTHS[name], rng)
    signal = signal / np.max(np.abs(signal))
    drive = DRIVE.get(name)
    if drive:
        signal = np.tanh(drive * signal) / np.tanh(drive)
    envelope = _fades(len(signal))
    signal = _without_offset(signal) * envelope
    signal -= envelope * (signal.mean() / envelope.mean())  # what offset the fades left
    signal *= 10 ** ((LOUDNESS[name] - loudness(signal)) / 20)
    if np.max(np.abs(signal)) >= 254 / 256:
        raise ValueError(f"{name} would clip at its loudness")
    return np.rint(128 + 128 * signal).astype(np.uint8)
