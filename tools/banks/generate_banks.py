#!/usr/bin/env python3
"""Turns the factory-program table (FactoryPrograms.txt) into the six factory bank texts.

    generate_banks.py <table> <output folder>

Each bank becomes "<output folder>/<bank name>.bank": one line of ASCII JSON in the bank format,
programs in the older 191-parameter layout and without "Version", so that loading runs every
upgrade step on them. A program lists only what differs from the defaults; this script writes all
191 values. The table's syntax is explained at its top. Any mistake in the table (an unknown
setting, a value outside 0..1, a wrong program count, an album title that is not the catalogue's)
stops the build with the line number.
"""

import ast
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CABINET_GENERATOR = os.path.join(HERE, "..", "cabinets", "generate_cabinets.py")

APPLICATION = ("CRV Sonmora - Ansel Fenwright", "Corvane", "1.0.0")
IR_ROOT = "${documents}/CRV/Sonmora/Ansel Fenwright/IRs/"

# The six banks: name, program count, the impulse-response folder of its programs (album banks).
BANKS = [
    ("01 Fenwright Guitar Tones", 36, None),
    ("02 Fenwright Bass Tones", 10, None),
    ("03 Album Guitar Tones", 50, "3 Album Guitar Tones IRs"),
    ("04 Album Bass Tones", 20, "4 Album Bass Tones IRs"),
    ("05 Additional Bass Tones", 30, "5 Additional Bass Tones IRs"),
    ("06 Corvane", 10, None),
]

# The amplifier blocks of the older layout: knob names and defaults of models 1 to 5.
AMP_KNOBS = [
    [("Status", 1), ("Gain", .5), ("Bass", .5), ("Mids", .5), ("Treble", .5), ("Focus", .5),
     ("Resonance", .5), ("Presence", .5), ("Volume", .5), ("PT Type", .5)],
    [("Status", 1), ("Gain", .5), ("Bass", .5), ("Mids", .5), ("Treble", .5), ("Focus", .5),
     ("Presence", .5), ("Volume", .5), ("PT Type", 0)],
    [("Status", 1), ("Channel", 0), ("Ch2 Mode", 0), ("Ch2 Gain", .5), ("Ch2 Bass", .5), ("Ch2 Mids", .5),
     ("Ch2 Treble", .5), ("Ch2 Presence", .5), ("Ch2 Volume", .5), ("Ch3 Mode", 0), ("Ch3 Gain", .5),
     ("Ch3 Bass", .5), ("Ch3 Mids", .5), ("Ch3 Treble", .5), ("Ch3 Presence", .5), ("Ch3 Volume", .5),
     ("Master Volume", .5), ("PT Type", .5)],
    [("Status", 1), ("Channel", 0), ("Ch2 Gain", .5), ("Ch2 Bass", .5), ("Ch2 Mids", .5), ("Ch2 Treble", .5),
     ("Ch2 Volume", .5), ("Ch3 Gain", .5), ("Ch3 Bass", .5), ("Ch3 Mids", .5), ("Ch3 Treble", .5),
     ("Ch3 Volume", .5), ("Deep", .5), ("Presence", .5), ("Master Volume", .5), ("PT Type", 1)],
    [("Status", 1), ("Mode", 0), ("Gain", .5), ("Ultra Low", 0), ("Ultra High", 0), ("Bass", .5),
     ("Mids", .5), ("Midrange", .5), ("Treble", .5), ("Volume", .5), ("PT Type", .5)],
]


def older_layout():
    """The 191 (name, default) pairs of the older layout, in their order."""
    p = [("Input Level", .5), ("Tuner Status", .5), ("Noise Gate Status", 1), ("Noise Gate Threshold", 0),
         ("Stomps Status", 1), ("Delay Status", 0), ("Delay Delay Time", .5), ("Delay Delay Tempo", .5),
         ("Delay BPM Sync", 1), ("Delay Feedback", .5), ("Delay Mix", .5), ("Delay HPF", 0), ("Delay LPF", 1),
         ("Delay Mod Rate", .5), ("Delay Mod Depth", 0), ("Delay Position", 1), ("Reverb Status", 0),
         ("Reverb Wet Level", .5), ("Reverb Pre Delay", 0), ("Reverb Time", .5), ("Reverb HPF", 0),
         ("Reverb LPF", 1), ("Reverb Mod Rate", .5), ("Reverb Mod Depth", 0), ("Reverb Position", 1),
         ("OD Status", 0), ("OD Model", 0), ("Amp A Status", 1), ("Amp A Model", 0), ("Amp B Status", 1),
         ("Amp B Model", .3), ("OD1 Drive", 0), ("OD1 Tone", .5), ("OD1 Level", .5), ("OD1 Mode", 0),
         ("OD1 Clipping", 0), ("OD1 More Gain", 0), ("OD1 Bass", 0)]
    for chain in "AB":
        for model, knobs in enumerate(AMP_KNOBS, start=1):
            for knob, default in knobs:
                if chain == "B" and model == 4 and knob == "PT Type":
                    default = .5
                p.append(("Amp %d%s %s" % (model, chain, knob), default))
    p += [("Cab A Status", 1), ("Cab A Model", 0), ("Cab B Status", 1), ("Cab B Model", .2),
          ("Mixer Mode", 0), ("Mixer Chain A Level", .5), ("Mixer Chain B Level", .5), ("Mixer Chain A Solo", 0),
          ("Mixer Chain B Solo", 0), ("Mixer Level", .5), ("Eq Status", 1), ("Eq HP Freq", 0), ("Eq LP Freq", 1),
          ("Eq HS Freq", .5), ("Eq HS Gain", .5), ("Eq LS Freq", .5), ("Eq LS Gain", .5), ("Eq LMF Freq", .5),
          ("Eq LMF Gain", .5), ("Eq LMF Q", 0), ("Eq HMF Freq", .5), ("Eq HMF Gain", .5), ("Eq HMF Q", 0),
          ("Routing", 0), ("Output Level", .5)]
    assert len(p) == 191, len(p)
    return p


LAYOUT = older_layout()
DEFAULTS = dict(LAYOUT)

# Short names for the settings every program touches.
ALIASES = {
    "out": "Output Level",
    "gate": "Noise Gate Threshold",
    "delay": "Delay Mix",
    "reverb": "Reverb Wet Level",
    "drive": "OD1 Drive",
}
# Setting these also switches their module on.
SWITCHED_BY = {"Delay Mix": "Delay Status", "Reverb Wet Level": "Reverb Status", "OD1 Drive": "OD Status"}


def amp_value(model):
    """Older five-way amplifier selector: the centre of position model (1..5)."""
    return (model - 0.5) / 5.0


def cab_value(position):
    """Older six-way cabinet selector: 1..5 the matching cabinets, 6 an impulse-response file."""
    return (position - 0.5) / 6.0


class TableError(Exception):
    pass


def parse_number(text, where):
    try:
        value = float(text)
    except ValueError:
        raise TableError("%s: '%s' is not a number" % (where, text))
    if not 0.0 <= value <= 1.0:
        raise TableError("%s: %s is outside 0..1" % (where, text))
    return value


def split_setting(item, where):
    words = item.split()
    if len(words) < 2:
        raise TableError("%s: setting '%s' needs a name and a value" % (where, item))
    return " ".join(words[:-1]), words[-1]


def apply_settings(text, program, styles, where, depth=0):
    """Applies "a 1; b 2; +style" to program, a dict holding "values", "models" and "metadata"."""
    if depth > 8:
        raise TableError("%s: styles nest too deep" % where)
    for item in (s.strip() for s in text.split(";")):
        if not item:
            continue
        if item.startswith("+"):
            name = item[1:].strip()
            if name not in styles:
                raise TableError("%s: unknown style '%s'" % (where, name))
            apply_settings(styles[name], program, styles, where, depth + 1)
            continue
        key, value = split_setting(item, where)
        values = program["values"]
        if key in ("amp", "ampB"):
            chain = "A" if key == "amp" else "B"
            if value not in "12345" or len(value) != 1:
                raise TableError("%s: %s takes a model 1 to 5" % (where, key))
            program["models"][chain] = int(value)
            values["Amp %s Model" % chain] = amp_value(int(value))
        elif key in ("cab", "cabB"):
            chain = "A" if key == "cab" else "B"
            if value == "ir":
                program["ir"][chain] = True
                values["Cab %s Model" % chain] = cab_value(6)
            elif len(value) == 1 and value in "12345":
                program["ir"][chain] = False
                values["Cab %s Model" % chain] = cab_value(int(value))
            else:
                raise TableError("%s: %s takes 1 to 5 or ir" % (where, key))
        elif key in ("lockA", "lockB"):
            if value not in ("yes", "no"):
                raise TableError("%s: %s takes yes or no" % (where, key))
            program["metadata"]["AmpCabinet%sLocked" % key[-1]] = value == "yes"
        else:
            number = parse_number(value, where)
            name = ALIASES.get(key, key)
            if name not in DEFAULTS:
                # A knob of chain A's model ("Gain"), or of chain B's with "B." in front.
                chain, knob = ("B", name[2:]) if name.startswith("B.") else ("A", name)
                name = "Amp %d%s %s" % (program["models"][chain], chain, knob)
                if name not in DEFAULTS:
                    raise TableError("%s: '%s' is no setting of model %d" % (where, key, program["models"][chain]))
            values[name] = number
            if name in SWITCHED_BY:
                values[SWITCHED_BY[name]] = 1


def number_text(value):
    """Numbers as the bank writer prints them (six decimals), integers plain."""
    if value == int(value):
        return "%d" % int(value)
    return "%f" % value


def string_text(text):
    if any(ord(c) > 126 or ord(c) < 32 or c in '"\\' for c in text):
        raise TableError("text '%s' needs escaping: keep the table's names plain ASCII" % text)
    return '"%s"' % text


def program_text(program, bank_name, ir_folder):
    attributes = '{ "Read Only" : true, "Bank" : %s }' % string_text(program["tag"] or bank_name)
    parameters = ", ".join('{ "%s" : %s }' % (name, number_text(program["values"].get(name, default)))
                           for name, default in LAYOUT)
    paths = {}
    for chain in "AB":
        paths[chain] = ""
        if program["ir"][chain]:
            paths[chain] = IR_ROOT + ir_folder + "/" + program["name"] + " IR.wav"
    metadata = '{ "IRPathA" : %s, "IRPathB" : %s, "AmpCabinetALocked" : %s, "AmpCabinetBLocked" : %s }' % (
        string_text(paths["A"]), string_text(paths["B"]),
        "true" if program["metadata"].get("AmpCabinetALocked", False) else "false",
        "true" if program["metadata"].get("AmpCabinetBLocked", False) else "false")
    return '{ "Model" : null, "Name" : %s, "Attributes" : %s, "Parameters" : [ %s ], "Metadata" : %s }' % (
        string_text(program["name"]), attributes, parameters, metadata)


def bank_text(name, programs, ir_folder):
    application = '{ "Name" : %s, "Vendor" : %s, "Version" : %s }' % tuple(string_text(t) for t in APPLICATION)
    body = ", ".join(program_text(p, name, ir_folder) for p in programs)
    return ('{ "Name" : %s, "Application" : %s, "Attributes" : { "Read Only" : true }, "Programs" : [ %s ], '
            '"Default Program" : 0 }') % (string_text(name), application, body)


def catalogue_titles():
    """The built-in catalogue's titles per album bank: the programs are named after them."""
    # Read from the cabinet generator's source, so that this script needs no numpy.
    with open(CABINET_GENERATOR, encoding="utf-8") as source:
        tree = ast.parse(source.read())
    lists = {}
    for node in tree.body:
        if isinstance(node, ast.Assign) and len(node.targets) == 1 and isinstance(node.targets[0], ast.Name):
            if node.targets[0].id in ("ALBUM_GUITAR", "ALBUM_BASS", "ADDITIONAL_BASS"):
                lists[node.targets[0].id] = ast.literal_eval(node.value)
    return {"03 Album Guitar Tones": lists["ALBUM_GUITAR"], "04 Album Bass Tones": lists["ALBUM_BASS"],
            "05 Additional Bass Tones": lists["ADDITIONAL_BASS"]}


def read_table(path):
    """The banks of the table: {bank name: [program]} in table order."""
    styles = {}
    banks = {}
    order = []
    bank = None
    bank_settings = ""
    tag = None
    with open(path, encoding="ascii") as table:
        for number, raw in enumerate(table, start=1):
            where = "%s:%d" % (os.path.basename(path), number)
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("style "):
                name, _, settings = line[6:].partition(":")
                styles[name.strip()] = settings.strip()
            elif line.startswith("bank:"):
                bank = line[5:].strip()
                if bank not in dict((b[0], b) for b in BANKS) or bank in banks:
                    raise TableError("%s: '%s' is no factory bank or comes twice" % (where, bank))
                banks[bank] = []
                order.append(bank)
                bank_settings = ""
                tag = None
            elif line.startswith("every:"):
                bank_settings = line[6:].strip()
            elif line.startswith("tag:"):
                tag = line[4:].strip() or None
            elif "|" in line:
                if bank is None:
                    raise TableError("%s: a program before the first bank" % where)
                name, _, settings = (s.strip() for s in line.partition("|"))
                program = {"name": name, "tag": tag, "values": {}, "models": {"A": 1, "B": 2},
                           "ir": {"A": False, "B": False}, "metadata": {}}
                apply_settings(bank_settings + ";" + settings, program, styles, where)
                program["where"] = where
                banks[bank].append(program)
            else:
                raise TableError("%s: cannot read '%s'" % (where, line))
    return banks


def check(banks, titles):
    for name, count, ir_folder in BANKS:
        programs = banks.get(name, [])
        if len(programs) != count:
            raise TableError("bank '%s' has %d programs, not %d" % (name, len(programs), count))
        for index, program in enumerate(programs, start=1):
            where = program["where"]
            prefix = "%02d " % index
            if not program["name"].startswith(prefix) or len(program["name"]) <= len(prefix):
                raise TableError("%s: program %d must be named '%s...'" % (where, index, prefix))
            if name in titles and program["name"][3:] != titles[name][index - 1]:
                raise TableError("%s: program %d is the recording '%s' of the catalogue" %
                                 (where, index, titles[name][index - 1]))
            if (ir_folder is None) == program["ir"]["A"]:
                raise TableError("%s: the album banks' programs, and only they, play their impulse response"
                                 % where)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: generate_banks.py <table> <output folder>\n")
        return 2
    try:
        banks = read_table(argv[1])
        check(banks, catalogue_titles())
    except TableError as error:
        sys.stderr.write("generate_banks.py: %s\n" % error)
        return 1
    os.makedirs(argv[2], exist_ok=True)
    for name, _, ir_folder in BANKS:
        text = bank_text(name, banks[name], ir_folder)
        text.encode("ascii")
        target = os.path.join(argv[2], name + ".bank")
        temporary = target + ".tmp"
        with open(temporary, "w", encoding="ascii", newline="") as out:
            out.write(text)
        os.replace(temporary, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
