#!/usr/bin/python3
"""The factory-bank generator: reruns give the bytes the build compiled in, and a table with a
mistake stops the build with its line instead of writing a bank.

Usage: bank_generator_test.py <generate_banks.py> <FactoryPrograms.txt> <the build's generated/banks dir>
"""

import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR, TABLE, BUILT = sys.argv[1], sys.argv[2], sys.argv[3]
with open(TABLE, encoding="ascii") as source:
    TEXT = source.read()


def run(table_text, folder):
    table = os.path.join(folder, "FactoryPrograms.txt")
    with open(table, "w", encoding="ascii") as out:
        out.write(table_text)
    return subprocess.run([sys.executable, GENERATOR, table, os.path.join(folder, "banks")],
                          capture_output=True, text=True)


class BankGeneratorTest(unittest.TestCase):
    def test_rerun_gives_the_compiled_bytes(self):
        with tempfile.TemporaryDirectory() as folder:
            result = run(TEXT, folder)
            self.assertEqual(result.returncode, 0, result.stderr)
            names = sorted(os.listdir(os.path.join(folder, "banks")))
            self.assertEqual(len(names), 6)
            for name in names:
                with open(os.path.join(folder, "banks", name), "rb") as a, open(os.path.join(BUILT, name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)

    def test_mistakes_are_refused_with_their_line(self):
        line = TEXT.split("\n").index(next(l for l in TEXT.split("\n") if l.startswith("03 Amp 1 Tight Rhythm"))) + 1
        cases = {
            "unknown knob": TEXT.replace("03 Amp 1 Tight Rhythm | +a1rhythm;", "03 Amp 1 Tight Rhythm | +a1rhythm; Ch3 Gain .5;"),
            "value outside 0..1": TEXT.replace("03 Amp 1 Tight Rhythm | +a1rhythm;", "03 Amp 1 Tight Rhythm | +a1rhythm; Gain 1.5;"),
            "unknown style": TEXT.replace("03 Amp 1 Tight Rhythm | +a1rhythm;", "03 Amp 1 Tight Rhythm | +a1rhythmic;"),
            "sixth model": TEXT.replace("03 Amp 1 Tight Rhythm | +a1rhythm;", "03 Amp 1 Tight Rhythm | +a1rhythm; amp 6;"),
        }
        for what, text in cases.items():
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                result = run(text, folder)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("FactoryPrograms.txt:%d:" % line, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(folder, "banks")))

    def test_bank_rules_are_refused(self):
        cases = {
            "a program too few": TEXT.replace("10 Fuzz Grind |", "# 10 Fuzz Grind |"),
            "not the catalogue's title": TEXT.replace("07 Copper Sky |", "07 Copper Skies |"),
            "album program without its recording": TEXT.replace("07 Copper Sky | +a4crunch; cab ir;", "07 Copper Sky | +a4crunch;"),
            "misnumbered": TEXT.replace("02 Heavy 2 |", "03 Heavy 2 |"),
        }
        for what, text in cases.items():
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                result = run(text, folder)
                self.assertNotEqual(result.returncode, 0, what)
                self.assertTrue(result.stderr.startswith("generate_banks.py: "), result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
