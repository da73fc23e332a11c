#!/usr/bin/python3
"""The cabinet generator: the catalogue's fixed figures, file-safe names, byte-identical reruns
equal to what the build compiled in, and a microphone grid whose placement changes the sound the
way a real microphone does.

Usage: cabinet_generator_test.py <generate_cabinets.py> <the build's generated/cabinets dir>
"""

import hashlib
import importlib.util
import io
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

import numpy as np

GENERATOR, BUILT = sys.argv[1], sys.argv[2]
spec = importlib.util.spec_from_file_location("generate_cabinets", GENERATOR)
gen = importlib.util.module_from_spec(spec)
spec.loader.exec_module(gen)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def read_archive():
    with tempfile.TemporaryDirectory() as out:
        gen.write_archive_source(out + "/a.cpp", gen.build_archive(gen.build_grid()))
        text = open(out + "/a.cpp").read()
    body = text[text.index("= {") + 3:text.rindex("};")]
    return bytes(int(v) for v in body.replace("\n", "").split(",") if v.strip())


def decode_wav(data):
    """A reader of its own (not the product's): RIFF chunks, 24-bit extensible PCM."""
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE"
    chunks, pos = {}, 12
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        chunks[cid] = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    fmt = chunks[b"fmt "]
    tag, channels, rate, _, align, bits = struct.unpack("<HHIIHH", fmt[:16])
    raw = chunks[b"data"]
    ints = [int.from_bytes(raw[i:i + 3], "little", signed=True) for i in range(0, len(raw), 3)]
    return dict(tag=tag, channels=channels, rate=rate, align=align, bits=bits, fmt_size=len(fmt),
                fact=struct.unpack("<I", chunks[b"fact"])[0], samples=np.array(ints) / 8388608.0)


class Catalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.entries = gen.build_catalogue()

    def test_keys_names_and_categories(self):
        keys = [e[0] for e in self.entries]
        self.assertEqual(keys, ["Cab %d" % i for i in range(1, 106)])
        self.assertEqual([e[1] for e in self.entries[:5]], ["Matching Amp %d" % i for i in range(1, 6)])
        self.assertEqual([e[2] for e in self.entries], [-1] * 5 + [0] * 50 + [1] * 20 + [2] * 30)
        guitar = [e[1] for e in self.entries if e[2] == 0]
        bass = [e[1] for e in self.entries if e[2] == 1]
        extra = [e[1] for e in self.entries if e[2] == 2]
        for group in (guitar, bass, extra):
            self.assertEqual(len(set(group)), len(group))
        self.assertEqual(len(set(guitar) & set(bass)), 14)
        self.assertEqual(extra, sorted(extra))
        self.assertTrue(all(1 <= len(n.split()) <= 4 for n in extra))
        for name in (e[1] for e in self.entries):
            self.assertRegex(name, r"^[A-Za-z0-9][A-Za-z0-9 ]*[A-Za-z0-9]$")

    def test_lengths_and_onsets(self):
        lengths = [len(e[3]) for e in self.entries]
        self.assertEqual(lengths[:5], [2245, 2255, 4430, 824, 4430])
        self.assertEqual(lengths[75:], [1838] * 30)
        self.assertEqual((min(lengths), max(lengths)), (370, 4430))
        self.assertEqual(sum(length > 2048 for length in lengths), 26)
        self.assertEqual(4 * sum(lengths), 747544)
        counts = {n: lengths.count(n) for n in set(lengths)}
        ranked = sorted(counts, key=lambda n: -counts[n])
        self.assertEqual(ranked[0], 1838)
        self.assertEqual(set(ranked[1:4]), {2206, 1379, 919})
        for _, _, _, samples in self.entries:
            self.assertLess(int(np.argmax(np.abs(samples))), 9)
            self.assertTrue(np.all(np.isfinite(samples)))


class Grid(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        archive = zipfile.ZipFile(io.BytesIO(read_archive()))
        cls.names = archive.namelist()
        cls.infos = archive.infolist()
        cls.config = json.loads(archive.read("Config.json"))
        cls.wavs = {n: decode_wav(archive.read(n)) for n in cls.names if n.endswith(".wav")}

    def ir(self, z, side, ring, w):
        return self.wavs["P_Z%02d_X%s%02d_W%02d.wav" % (z, side, ring, w)]["samples"][:2048]

    def test_layout(self):
        self.assertEqual(len(self.wavs), 117)
        self.assertTrue(all(i.compress_type == zipfile.ZIP_DEFLATED for i in self.infos))
        ir = self.config["IRs"]
        self.assertEqual((ir["nc"], ir["na"], ir["nd"], ir["nr"], ir["ns"], ir["sr"]), (7, 2, 3, 3, 2048, 44100))
        self.assertIn("Load", self.config)
        self.assertTrue(self.config["Render"]["sdd"])
        for name in self.wavs:
            self.assertRegex(name, r"^P_Z0[0-2]_X(C00|[LR]0[1-6])_W0[0-2]\.wav$")
        peaks = []
        for w in self.wavs.values():
            self.assertEqual((w["tag"], w["channels"], w["rate"], w["align"], w["bits"], w["fmt_size"], w["fact"]),
                             (0xFFFE, 1, 44100, 3, 24, 40, 4096))
            self.assertEqual(len(w["samples"]), 4096)
            self.assertFalse(np.any(w["samples"][2048:]))
            peaks.append(np.max(np.abs(w["samples"])))
        self.assertGreater(max(peaks), 0.9)
        self.assertGreater(min(peaks), 0.9)

    @staticmethod
    def centroid(ir):
        power = np.abs(np.fft.rfft(ir, 8192)) ** 2
        f = np.fft.rfftfreq(8192, 1 / 44100.0)
        return float((power * f).sum() / power.sum())

    @staticmethod
    def low_band(ir):
        power = np.abs(np.fft.rfft(ir, 8192)) ** 2
        f = np.fft.rfftfreq(8192, 1 / 44100.0)
        return float(10 * np.log10(power[(f > 60) & (f < 250)].sum() / power[(f > 250) & (f < 4000)].sum()))

    def test_edge_is_darker_than_centre(self):
        for side in "LR":
            for z in range(3):
                c = [self.centroid(self.ir(z, "C", 0, 0))] + [self.centroid(self.ir(z, side, r, 0)) for r in range(1, 7)]
                self.assertTrue(all(a > b for a, b in zip(c, c[1:])), c)

    def test_distance_lowers_proximity_bass_and_delays(self):
        for ring in (1, 3, 6):
            levels = [self.low_band(self.ir(z, "R", ring, 0)) for z in range(3)]
            self.assertTrue(levels[0] > levels[1] > levels[2], levels)
            onsets = [int(np.argmax(np.abs(self.ir(z, "R", ring, 0)))) for z in range(3)]
            self.assertTrue(onsets[0] < onsets[1] < onsets[2], onsets)

    def test_angle_lowers_the_top(self):
        for ring in (0, 2, 5):
            side = "C" if ring == 0 else "L"
            c = [self.centroid(self.ir(0, side, ring, w)) for w in range(3)]
            self.assertTrue(c[0] > c[1] > c[2], c)


class Reproducible(unittest.TestCase):
    def test_rerun_gives_the_bytes_the_build_compiled_in(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, GENERATOR, out], check=True)
            for name in ("BuiltInCabinetData.cpp", "InternalCabinetArchive.cpp"):
                self.assertEqual(digest(os.path.join(out, name)), digest(os.path.join(BUILT, name)), name)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
