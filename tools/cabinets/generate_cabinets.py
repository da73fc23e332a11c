#!/usr/bin/python3
"""Synthesises the built-in cabinet responses and the microphone-grid archive.

Every response comes from a small physical model, designed as a magnitude curve and turned into
a minimum-phase impulse response by the real-cepstrum method:
  - the loudspeaker in its box: the cone resonance as a second-order high-pass with its Q (an open
    back adds a first-order low cut), cone break-up peaks and a dip, and the top roll-off of a
    guitar speaker (bass cabinets reach lower and a little higher);
  - the microphone: dynamic (presence peak, proximity bass), condenser (flat, extended top) or
    ribbon (dark top, strong proximity bass);
  - the placement: towards the cone's edge the top rolls off earlier and the break-up peaks
    soften; distance lowers the proximity bass and delays the direct sound; an off-axis angle
    lowers the top end.
Everything is seeded, so the same numpy gives the same bytes on every run.

Usage: generate_cabinets.py <output dir> [--plot <png>]
Writes BuiltInCabinetData.cpp (the 105 responses, their keys, names and categories) and
InternalCabinetArchive.cpp (the zipped microphone grid as bytes) into the output dir; with
--plot also a PNG of the grid's and each category's magnitude responses (needs matplotlib).
"""

import io
import json
import struct
import sys
import zipfile

import numpy as np

RATE = 44100.0
FFT_SIZE = 16384
FREQS = np.fft.rfftfreq(FFT_SIZE, 1.0 / RATE)
GRID_LENGTH = 2048
GRID_FRAMES = 4096
SPEED_OF_SOUND = 343.0


# ---------------------------------------------------------------- magnitude building blocks (dB)

def db(x):
    return 20.0 * np.log10(np.maximum(x, 1e-12))


def s_axis():
    return 1j * np.maximum(FREQS, 1e-3)


def highpass2(fc, q):
    """H(s) = s^2 / (s^2 + s wc/Q + wc^2): the cone resonance in a closed box."""
    s = s_axis() * 2 * np.pi
    wc = 2 * np.pi * fc
    return db(np.abs(s * s / (s * s + s * wc / q + wc * wc)))


def highpass1(fc):
    s = s_axis() * 2 * np.pi
    wc = 2 * np.pi * fc
    return db(np.abs(s / (s + wc)))


def lowpass(fc, order, q=0.707):
    """Cascade of second-order sections H(s) = wc^2 / (s^2 + s wc/Q + wc^2)."""
    s = s_axis() * 2 * np.pi
    wc = 2 * np.pi * fc
    out = np.zeros_like(FREQS)
    for _ in range(order // 2):
        out += db(np.abs(wc * wc / (s * s + s * wc / q + wc * wc)))
    if order % 2:
        out += db(np.abs(wc / (s + wc)))
    return out


def peak(f0, gain_db, q):
    """Analogue peaking band: H(s) = (s^2 + s A w0/Q + w0^2) / (s^2 + s w0/(A Q) + w0^2)."""
    s = s_axis() * 2 * np.pi
    w0 = 2 * np.pi * f0
    a = 10.0 ** (gain_db / 40.0)
    return db(np.abs((s * s + s * a * w0 / q + w0 * w0) / (s * s + s * w0 / (a * q) + w0 * w0)))


def high_shelf(fc, gain_db):
    s = s_axis() * 2 * np.pi
    wc = 2 * np.pi * fc
    g = 10.0 ** (gain_db / 20.0)
    return db(np.abs((s * g + wc) / (s + wc)))


def low_shelf(fc, gain_db):
    s = s_axis() * 2 * np.pi
    wc = 2 * np.pi * fc
    g = 10.0 ** (gain_db / 20.0)
    return db(np.abs((s + wc * g) / (s + wc)))


# ---------------------------------------------------------------- the physical model

def speaker_curve(sp):
    curve = highpass2(sp["fc"], sp["q"])
    if sp["open_back"]:
        curve += highpass1(sp["fc"] * 1.6)
    for f0, g, q in sp["peaks"]:
        curve += peak(f0, g, q)
    curve += lowpass(sp["lp"], sp["lp_order"], sp.get("lp_q", 0.8))
    if sp.get("tweeter"):
        curve += peak(sp["tweeter"], 4.0, 0.9)
    return curve


def microphone_curve(kind, distance_m, angle_deg, ring):
    """The microphone and its placement. ring: 0 at the dust cap, 1 at the cone's edge."""
    proximity = 1.0 / (1.0 + distance_m / 0.012)  # 1 close up, falls with distance
    if kind == "dynamic":
        curve = peak(5200.0, 4.0, 1.6) + highpass1(45.0) + low_shelf(180.0, 6.0 * proximity)
        top = 13000.0
    elif kind == "condenser":
        curve = peak(11000.0, 2.0, 0.8) + low_shelf(120.0, 3.0 * proximity)
        top = 20000.0
    else:  # ribbon
        curve = lowpass(7500.0, 2, 0.6) + low_shelf(200.0, 8.0 * proximity)
        top = 9000.0
    # Off the cap the cone's high-frequency output falls away; off axis the capsule's does too.
    edge_cut = 7000.0 * (1.0 - 0.55 * ring) + 1200.0
    angle_cut = top * (1.0 - 0.55 * angle_deg / 90.0)
    curve += lowpass(edge_cut, 2, 0.6) + lowpass(angle_cut, 2, 0.6)
    curve += high_shelf(2500.0, -8.0 * angle_deg / 90.0) + high_shelf(1800.0, -7.0 * ring)
    return curve


def ripple(rng, amount_db):
    """A few gentle random bands: real cabinets are never smooth, but have no deep notches."""
    curve = np.zeros_like(FREQS)
    for _ in range(6):
        f0 = float(np.exp(rng.uniform(np.log(150.0), np.log(8000.0))))
        curve += peak(f0, float(rng.uniform(-amount_db, amount_db)), float(rng.uniform(2.0, 5.0)))
    return curve


def minimum_phase(curve_db, length, delay_samples=0.0):
    """Minimum-phase impulse response of a magnitude curve by the real cepstrum, optionally
    delayed by a fraction of samples, cut to length with a half-cosine fade-out."""
    log_mag = np.maximum(curve_db, -150.0) / 20.0 * np.log(10.0)
    cepstrum = np.fft.irfft(log_mag, FFT_SIZE)
    fold = np.zeros(FFT_SIZE)
    fold[0] = cepstrum[0]
    fold[1:FFT_SIZE // 2] = 2.0 * cepstrum[1:FFT_SIZE // 2]
    fold[FFT_SIZE // 2] = cepstrum[FFT_SIZE // 2]
    spectrum = np.exp(np.fft.rfft(fold))
    if delay_samples:
        spectrum = spectrum * np.exp(-2j * np.pi * FREQS / RATE * delay_samples)
    ir = np.fft.irfft(spectrum, FFT_SIZE)[:length].copy()
    fade = max(8, length // 4)
    ir[length - fade:] *= 0.5 * (1.0 + np.cos(np.linspace(0.0, np.pi, fade)))
    return ir


# ---------------------------------------------------------------- the catalogue

ALBUM_GUITAR = [
    "Amber Signal", "Iron Orchard", "Static Bloom", "Northern Wire", "Glass Harbour",
    "Low Tide Engine", "Copper Sky", "Midnight Foundry", "Paper Lanterns", "Slow Burn Avenue",
    "Rust and Velvet", "Hollow Crown", "Thunder Kettle", "Silver Gravel", "Neon Pilgrim",
    "Wolf Moon Radio", "Cinder Road", "Broken Compass", "Dust Devil Waltz", "Black Lake Hymn",
    "Sugar Avalanche", "Tin Roof Sermon", "Desert Lights", "Crimson Throttle", "Stone Garden",
    "Lantern Eyes", "Ghost Highway", "Bitter Honey", "Quartz Heart", "Feral Summer",
    "Velvet Engine", "Harbour Fires", "Jagged Meadow", "Last Train North", "Smoke Signals",
    "Cobalt Rain", "Salt Flats", "Gravity Well", "Orchid Machine", "Seven Bridges Down",
    "Paper Moon Riot", "Ashes in June", "Magnet Coast", "Lucid Storm", "Hammer and Feather",
    "Violet Static", "Marble Teeth", "Open Wound Boogie", "Tangerine Dusk", "Wreck of Light",
]

# 14 of the bass album titles are guitar album titles too: the same records, other tracks' basses.
ALBUM_BASS = [
    "Iron Orchard", "Low Tide Engine", "Midnight Foundry", "Rust and Velvet", "Thunder Kettle",
    "Cinder Road", "Black Lake Hymn", "Tin Roof Sermon", "Crimson Throttle", "Ghost Highway",
    "Velvet Engine", "Last Train North", "Gravity Well", "Marble Teeth",
    "Deep Water Parade", "Heavy Orbit", "Slate Valley", "Pulse of the Quarry", "Motor City Ghosts",
    "Undertow",
]

# Short names of bass tones, in alphabetical order; each parameter set follows its name.
ADDITIONAL_BASS = [
    "Airy Top", "Big Bottom", "Bright Pick", "Clanky Grind", "Dark Felt", "Deep Round",
    "Dry Thump", "Fat Low Mids", "Focused Punch", "Growl", "Hollow Wood", "Honky Mids",
    "Knuckle Punch", "Mellow Flat", "Modern Scoop", "Nasal Bite", "Old School Warm",
    "Piano Clank", "Rubbery", "Sharp Attack", "Smooth Sub", "Snappy Slap", "Soft Thud",
    "Spongy", "Tight Low End", "Vintage Thump", "Warm Woody", "Wide Sub", "Woolly",
    "Zingy Strings",
]

MATCHING_LENGTHS = [2245, 2255, 4430, 824, 4430]
ADDITIONAL_LENGTH = 1838


def album_lengths(rng):
    """Lengths of "Cab 6" to "Cab 75": 370 to 4430 samples; 1838 stays the most common length,
    2206, 1379 and 919 the other frequent ones; 22 of them (26 in the whole catalogue) are longer
    than 2048; all 105 responses together are 747,544 bytes of floats."""
    longs = [2206] * 12 + [2480, 2620, 2756, 2940, 3100, 3308, 3528, 3860, 4100, 4410]
    shorts = [370] + [1838] * 14 + [1379] * 12 + [919] * 10
    fillers = [460, 512, 551, 600, 640, 689, 735, 520, 580, 430]
    total = 747544 // 4 - sum(MATCHING_LENGTHS) - ADDITIONAL_LENGTH * len(ADDITIONAL_BASS)
    last = total - sum(longs) - sum(shorts) - sum(fillers)
    assert 370 <= last <= 2048, last
    lengths = longs + shorts + fillers + [last]
    assert len(lengths) == 70
    order = rng.permutation(len(lengths))
    return [lengths[i] for i in order]


def guitar_speaker(rng, open_back):
    return {
        "fc": float(rng.uniform(75.0, 120.0)),
        "q": float(rng.uniform(0.8, 1.6)),
        "open_back": open_back,
        "peaks": [
            (float(rng.uniform(1500.0, 2400.0)), float(rng.uniform(2.0, 6.0)), float(rng.uniform(1.5, 3.5))),
            (float(rng.uniform(2600.0, 4200.0)), float(rng.uniform(2.0, 7.0)), float(rng.uniform(2.0, 4.0))),
            (float(rng.uniform(400.0, 900.0)), float(rng.uniform(-4.0, -1.5)), float(rng.uniform(0.8, 1.5))),
        ],
        "lp": float(rng.uniform(4300.0, 6500.0)),
        "lp_order": int(rng.integers(4, 7)),
    }


def bass_speaker(rng, name=""):
    sp = {
        "fc": float(rng.uniform(38.0, 65.0)),
        "q": float(rng.uniform(0.7, 1.3)),
        "open_back": False,
        "peaks": [
            (float(rng.uniform(700.0, 1500.0)), float(rng.uniform(1.0, 4.0)), float(rng.uniform(1.0, 2.5))),
            (float(rng.uniform(2000.0, 3500.0)), float(rng.uniform(1.0, 4.0)), float(rng.uniform(1.5, 3.0))),
            (float(rng.uniform(250.0, 600.0)), float(rng.uniform(-3.0, -1.0)), float(rng.uniform(0.8, 1.4))),
        ],
        "lp": float(rng.uniform(3500.0, 6000.0)),
        "lp_order": int(rng.integers(3, 6)),
        "tweeter": float(rng.uniform(7000.0, 9000.0)) if rng.uniform() < 0.4 else None,
    }
    words = name.lower().split()
    bright = {"airy", "bright", "clanky", "zingy", "sharp", "snappy", "piano", "nasal"}
    dark = {"dark", "deep", "mellow", "soft", "warm", "woolly", "smooth", "round", "felt", "spongy"}
    if bright & set(words):
        sp["lp"] = float(rng.uniform(6500.0, 8500.0))
        sp["tweeter"] = float(rng.uniform(7000.0, 9000.0))
    if dark & set(words):
        sp["lp"] = float(rng.uniform(1800.0, 2800.0))
        sp["tweeter"] = None
    if {"sub", "big", "bottom", "fat"} & set(words):
        sp["fc"] = float(rng.uniform(32.0, 42.0))
        sp["q"] = float(rng.uniform(1.1, 1.5))
    if {"tight"} & set(words):
        sp["fc"] = float(rng.uniform(70.0, 85.0))
        sp["q"] = 0.75
    if {"scoop"} & set(words):
        sp["peaks"][2] = (550.0, -6.0, 0.7)
    if {"mids", "honky", "nasal", "growl", "hollow"} & set(words):
        sp["peaks"][0] = (float(rng.uniform(700.0, 1100.0)), 5.0, 1.4)
    if {"punch", "thump", "knuckle", "dry"} & set(words):
        sp["peaks"][2] = (float(rng.uniform(120.0, 180.0)), 4.0, 1.2)
    return sp


def catalogue_response(rng, speaker, length):
    mic = ["dynamic", "condenser", "ribbon"][int(rng.integers(0, 3))]
    placement = microphone_curve(mic, float(rng.uniform(0.0, 0.05)), float(rng.uniform(0.0, 30.0)),
                                 float(rng.uniform(0.0, 0.7)))
    rough = ripple(rng, 1.0)
    # A response starts at its direct sound: its largest sample lies within its first nine. A steep,
    # low top roll-off moves the minimum-phase peak later, so open the top until it does.
    for _ in range(40):
        ir = minimum_phase(speaker_curve(speaker) + placement + rough, length)
        if np.argmax(np.abs(ir)) < 9:
            break
        speaker["lp"] *= 1.06
    assert np.argmax(np.abs(ir)) < 9
    return 0.9 * ir / np.max(np.abs(ir))


def build_catalogue():
    rng = np.random.default_rng(20240611)
    entries = []  # (key, name, category index or -1, samples)
    matching = [  # the five amplifiers' own cabinets
        dict(open_back=False, fc=95.0, q=1.3, lp=5200.0, lp_order=6),
        dict(open_back=False, fc=88.0, q=1.1, lp=4800.0, lp_order=5),
        dict(open_back=False, fc=82.0, q=1.4, lp=5600.0, lp_order=6),
        dict(open_back=True, fc=105.0, q=0.9, lp=6200.0, lp_order=4),
        None,  # the bass amplifier's cabinet
    ]
    for i, (length, override) in enumerate(zip(MATCHING_LENGTHS, matching)):
        if override is None:
            speaker = bass_speaker(rng)
        else:
            speaker = guitar_speaker(rng, override["open_back"])
            speaker.update(override)
        entries.append(("Cab %d" % (i + 1), "Matching Amp %d" % (i + 1), -1,
                        catalogue_response(rng, speaker, length)))
    lengths = album_lengths(rng)
    for i, name in enumerate(ALBUM_GUITAR):
        speaker = guitar_speaker(rng, bool(rng.uniform() < 0.3))
        entries.append(("Cab %d" % (6 + i), name, 0, catalogue_response(rng, speaker, lengths[i])))
    for i, name in enumerate(ALBUM_BASS):
        speaker = bass_speaker(rng)
        entries.append(("Cab %d" % (56 + i), name, 1, catalogue_response(rng, speaker, lengths[50 + i])))
    for i, name in enumerate(ADDITIONAL_BASS):
        speaker = bass_speaker(rng, name)
        entries.append(("Cab %d" % (76 + i), name, 2, catalogue_response(rng, speaker, ADDITIONAL_LENGTH)))
    return entries


# ---------------------------------------------------------------- the microphone grid

RINGS = 7
SECTORS = ["R", "L"]
Z_STEPS = 3
W_STEPS = 3
Z_MAX_M = 0.04
W_MAX_DEG = 45.0


def grid_curve(ring, side, z, w, speaker, side_ripple):
    distance = Z_MAX_M * z / (Z_STEPS - 1)
    angle = W_MAX_DEG * w / (W_STEPS - 1)
    curve = speaker_curve(speaker) + microphone_curve("dynamic", distance, angle, ring / (RINGS - 1))
    if ring:
        curve += side_ripple[side] * (ring / (RINGS - 1))
    return curve, distance / SPEED_OF_SOUND * RATE


def build_grid():
    rng = np.random.default_rng(7021)
    speaker = guitar_speaker(rng, False)
    speaker.update(fc=92.0, q=1.2, lp=5400.0, lp_order=6)
    side_ripple = {"R": ripple(rng, 0.8), "L": ripple(rng, 0.8)}
    irs = {}
    for z in range(Z_STEPS):
        for side in ["C"] + SECTORS:
            rings = [0] if side == "C" else range(1, RINGS)
            for ring in rings:
                for w in range(W_STEPS):
                    curve, delay = grid_curve(ring, side, z, w, speaker, side_ripple)
                    irs[(z, side, ring, w)] = minimum_phase(curve, GRID_LENGTH, delay)
    # Each measurement peaks near full scale, as a recording engineer would have levelled it.
    return {k: v * (0.97 / np.max(np.abs(v))) for k, v in irs.items()}


def wav_24bit_extensible(samples):
    frames = np.zeros(GRID_FRAMES)
    frames[:len(samples)] = samples
    ints = np.clip(np.round(frames * 8388607.0), -8388608, 8388607).astype(np.int32)
    data = b"".join(struct.pack("<i", int(v))[:3] for v in ints)
    pcm_guid = bytes.fromhex("0100000000001000800000aa00389b71")
    fmt = struct.pack("<HHIIHHHHI", 0xFFFE, 1, int(RATE), int(RATE) * 3, 3, 24, 22, 24, 4) + pcm_guid
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    chunks += b"fact" + struct.pack("<II", 4, GRID_FRAMES)
    chunks += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def grid_config():
    return {
        "IRs": {"nc": RINGS, "na": len(SECTORS), "nd": Z_STEPS, "nr": W_STEPS, "ns": GRID_LENGTH, "sr": RATE},
        "Load": {"R0": 32, "R1": 0.9425, "R2": 64.32, "R3": 21.3, "R4": 3.79, "RP": 14525.8,
                 "RX": 0.0103, "C1": 0.00042, "L1": 0.0004875, "L2": 0.0095, "L3": 0.0067},
        "Render": {"sdd": True, "zmin": 0.0, "zmax": Z_MAX_M, "rgl": 0.0, "zgl": 0.0, "wgl": 0.0},
    }


def build_archive(irs):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        def add(name, payload):
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, payload, compresslevel=9)

        add("Config.json", json.dumps(grid_config(), indent=2).encode("utf-8"))
        for (z, side, ring, w), ir in sorted(irs.items(), key=lambda kv: (kv[0][0], kv[0][1], kv[0][2], kv[0][3])):
            add("P_Z%02d_X%s%02d_W%02d.wav" % (z, side, ring, w), wav_24bit_extensible(ir))
    return buffer.getvalue()


# ---------------------------------------------------------------- C++ output

def float_literal(v):
    return float(np.float32(v)).hex() + "f"


def write_catalogue_source(path, entries):
    out = ["// Generated by tools/cabinets/generate_cabinets.py: do not edit.",
           '#include "simulation/cabinet/EmbeddedCabinets.h"', "", "namespace", "{"]
    for i, (_, _, _, samples) in enumerate(entries):
        out.append("const float samples%d[%d] = {" % (i, len(samples)))
        row = [float_literal(v) for v in samples]
        for j in range(0, len(row), 8):
            out.append("    " + ", ".join(row[j:j + 8]) + ",")
        out.append("};")
    out += ["} // namespace", "", "namespace Vantor::EmbeddedCabinets", "{",
            "const BuiltInEntry builtIns[numBuiltIns] = {"]
    for i, (key, name, category, samples) in enumerate(entries):
        out.append('    {"%s", "%s", %d, samples%d, %d},' % (key, name, category, i, len(samples)))
    out += ["};", "} // namespace Vantor::EmbeddedCabinets", ""]
    with open(path, "w") as f:
        f.write("\n".join(out))


def write_archive_source(path, archive):
    out = ["// Generated by tools/cabinets/generate_cabinets.py: do not edit.",
           '#include "simulation/cabinet/EmbeddedCabinets.h"', "",
           "namespace Vantor::EmbeddedCabinets", "{",
           "const std::size_t micGridArchiveSize = %d;" % len(archive),
           "const unsigned char micGridArchive[%d] = {" % len(archive)]
    for j in range(0, len(archive), 24):
        out.append("    " + ",".join(str(b) for b in archive[j:j + 24]) + ",")
    out += ["};", "} // namespace Vantor::EmbeddedCabinets", ""]
    with open(path, "w") as f:
        f.write("\n".join(out))


def plot(path, entries, irs):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def response(ir):
        spectrum = np.abs(np.fft.rfft(ir, FFT_SIZE))
        return db(spectrum / np.max(spectrum))

    fig, axes = plt.subplots(2, 2, figsize=(14, 9))
    titles = ["Matching and Album Guitar", "Album Bass", "Additional Bass", "Microphone grid (Z0 W0, R side)"]
    groups = [[e for e in entries if e[2] in (-1, 0)], [e for e in entries if e[2] == 1],
              [e for e in entries if e[2] == 2]]
    for ax, title, group in zip(axes.flat[:3], titles, groups):
        for _, _, _, samples in group:
            ax.semilogx(FREQS[1:], response(samples)[1:], linewidth=0.6)
        ax.set_title(title)
    ax = axes.flat[3]
    for ring in range(RINGS):
        key = (0, "C", 0, 0) if ring == 0 else (0, "R", ring, 0)
        ax.semilogx(FREQS[1:], response(irs[key])[1:], label="ring %d" % ring)
    ax.legend()
    ax.set_title(titles[3])
    for ax in axes.flat:
        ax.set_xlim(20, 20000)
        ax.set_ylim(-60, 5)
        ax.grid(True, which="both", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=80)


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    out_dir = argv[1]
    entries = build_catalogue()
    irs = build_grid()
    write_catalogue_source(out_dir + "/BuiltInCabinetData.cpp", entries)
    write_archive_source(out_dir + "/InternalCabinetArchive.cpp", build_archive(irs))
    if "--plot" in argv:
        plot(argv[argv.index("--plot") + 1], entries, irs)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
