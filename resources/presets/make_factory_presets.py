#!/usr/bin/env python3
"""Builds the factory preset archive from its source table.

    make_factory_presets.py --table FactoryPresets.txt --out DIR

writes DIR/Presets/<pack>/<name>.arpprs for every preset of the table and
DIR/FactoryPresets.zip, the archive that the plug-in embeds. The archive holds
the folder entry "Presets/", then per pack its folder entry "Presets/<pack>/"
followed by that pack's presets: the plug-in gives every file to the folder
entry read last, so a folder entry must come before its files.

The table (see its header) lists named sounds and the presets. Preset files
store a value as "string" for the parameters kept by their text (labels,
rates, destinations) and as "real" for the others, with the keys in
code-point order after "Categories", as the plug-in itself writes them.
Every file also carries the keys of FOREIGN_KEYS, which name no parameter.
Standard library only; the output is the same byte for byte on every run.
"""
import argparse
import os
import re
import sys
import zipfile

CATEGORIES = ["straight", "syncopated", "glitchy", "evolving", "polyphonic",
              "fx", "midi trigger", "template"]

# Parameters whose value a preset stores as its text.
TEXT_KEYS = {
    "ResetMidiNote", "TriggerMidiNote",
    "ResetRate", "TriggerSyncRate", "Lfo1SyncRate", "Lfo2SyncRate", "SynthDelaySyncTime",
    "TriggerRateMultiplier", "TriggerSyncRateFilter", "PatternMode", "PlayMode",
    "SequenceRepeats", "BassMode", "Lfo1SyncMode", "Lfo2SyncMode",
    "SequencerStepsPerBeat", "SynthDelaySyncMode", "SequencerMode",
    "Lfo1Destination1", "Lfo1Destination2", "Lfo2Destination1", "Lfo2Destination2",
    "SequencerDestination1", "SequencerDestination2",
    "ModWheelDestination1", "ModWheelDestination2",
    "XAxis1Destination", "YAxis1Destination", "XAxis2Destination", "YAxis2Destination",
}

# Keys that every factory file carries although no parameter has that id:
# the plug-in reads past keys it does not know, and the archive itself shows
# that it does.
FOREIGN_KEYS = {"Volume": "-6", "StepSize": "0.25"}

EXTENSION = ".arpprs"
ZIP_DATE = (1980, 1, 1, 0, 0, 0)
NAME_RE = re.compile(r"^[A-Za-z0-9][A-Za-z0-9 '&()+.,!-]*$")
KEY_RE = re.compile(r"^[A-Za-z][A-Za-z0-9]*$")


class TableError(Exception):
    pass


class Section:
    def __init__(self, kind, pack, name, line):
        self.kind, self.pack, self.name, self.line = kind, pack, name, line
        self.entries = []  # (key, value, line) in table order


def parse_table(path):
    sections = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.strip()
            # Whole-line comments only: values may hold "#" (note names: F#1).
            if not text or text.startswith("#"):
                continue
            where = f"{path}:{number}"
            header = re.fullmatch(r"\[(.+)\]", text)
            if header:
                title = header.group(1).strip()
                if title.startswith("sound "):
                    current = Section("sound", None, title[6:].strip(), where)
                else:
                    pack, _, name = title.partition("/")
                    if not name:
                        raise TableError(f"{where}: expected [sound NAME] or [PACK/NAME]")
                    current = Section("preset", pack.strip(), name.strip(), where)
                sections.append(current)
                continue
            if current is None or "=" not in text:
                raise TableError(f"{where}: expected KEY = VALUE inside a section")
            key, value = (part.strip() for part in text.split("=", 1))
            current.entries.append((key, value, where))
    return sections


def number_text(value, where):
    """The value as the plug-in writes a float: six significant digits."""
    try:
        number = float(value)
    except ValueError:
        raise TableError(f"{where}: {value!r} is not a number")
    if number != number or number in (float("inf"), float("-inf")):
        raise TableError(f"{where}: {value!r} is not a finite number")
    text = "%.6g" % number
    return "0" if text == "-0" else text


def expand(section, sounds):
    """The preset's categories and its parameter values, by key."""
    categories, values = [], {}

    def put(key, value, where):
        if not KEY_RE.match(key):
            raise TableError(f"{where}: {key!r} is not a parameter id")
        values[key] = (value, where)

    def put_steps(key, value, where, suffix):
        items = value.split()
        if not 1 <= len(items) <= 16:
            raise TableError(f"{where}: {key} takes 1 to 16 values")
        for n, item in enumerate(items, 1):
            put(f"Step{n:02d}{suffix}", item, where)

    for key, value, where in section.entries:
        lower = key.lower()
        if lower == "categories":
            categories = [c.strip().lower() for c in value.split(",") if c.strip()]
            for c in categories:
                if c not in CATEGORIES:
                    raise TableError(f"{where}: unknown category {c!r}")
        elif lower == "sound":
            if value not in sounds:
                raise TableError(f"{where}: unknown sound {value!r}")
            for skey, svalue, swhere in sounds[value].entries:
                put(skey, svalue, swhere)
        elif lower == "steps":
            put_steps(key, value, where, "Value")
        elif lower == "curves":
            put_steps(key, value, where, "Curve")
        else:
            put(key, value, where)
    if not categories:
        raise TableError(f"{section.line}: a preset needs at least one category")
    for key, value in FOREIGN_KEYS.items():
        if key in values:
            raise TableError(f"{values[key][1]}: {key} is written to every preset by this script")
        values[key] = (value, section.line)
    return categories, values


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def preset_document(categories, values):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "", '<plist version="1.0">', "  <dict>"]
    if categories:
        lines += ["    <key>Categories</key>", "    <array>"]
        lines += [f"      <string>{escape(c)}</string>" for c in categories]
        lines += ["    </array>"]
    for key in sorted(values):
        value, where = values[key]
        lines.append(f"    <key>{key}</key>")
        if key in TEXT_KEYS:
            lines.append(f"    <string>{escape(value)}</string>")
        else:
            lines.append(f"    <real>{number_text(value, where)}</real>")
    lines += ["  </dict>", "</plist>", ""]
    return "\r\n".join(lines).encode("utf-8")


def build(table, out):
    sections = parse_table(table)
    sounds = {}
    for s in sections:
        if s.kind == "sound":
            if s.name in sounds:
                raise TableError(f"{s.line}: sound {s.name!r} defined twice")
            sounds[s.name] = s

    packs = {}  # pack -> list of (name, bytes), in table order of first appearance
    seen = {}
    for s in sections:
        if s.kind != "preset":
            continue
        if not NAME_RE.match(s.pack) or not NAME_RE.match(s.name):
            raise TableError(f"{s.line}: unsuitable pack or preset name {s.pack}/{s.name}")
        identity = s.name.upper()  # the plug-in knows presets by their upper-case name
        if identity in seen:
            raise TableError(f"{s.line}: preset name {s.name!r} also used at {seen[identity]}")
        seen[identity] = s.line
        categories, values = expand(s, sounds)
        packs.setdefault(s.pack, []).append((s.name, preset_document(categories, values)))

    for pack, presets in packs.items():
        folder = os.path.join(out, "Presets", pack)
        os.makedirs(folder, exist_ok=True)
        for name, data in presets:
            with open(os.path.join(folder, name + EXTENSION), "wb") as f:
                f.write(data)

    archive = os.path.join(out, "FactoryPresets.zip")
    temporary = archive + ".tmp"
    with zipfile.ZipFile(temporary, "w") as z:
        def add(name, data, is_folder):
            info = zipfile.ZipInfo(name, ZIP_DATE)
            info.create_system = 3
            info.external_attr = ((0o40755 if is_folder else 0o100644) << 16) | (0x10 if is_folder else 0)
            info.compress_type = zipfile.ZIP_STORED if is_folder else zipfile.ZIP_DEFLATED
            z.writestr(info, data)

        add("Presets/", b"", True)
        for pack, presets in packs.items():
            add(f"Presets/{pack}/", b"", True)
            for name, data in sorted(presets):
                add(f"Presets/{pack}/{name}{EXTENSION}", data, False)
    os.replace(temporary, archive)
    return {pack: len(presets) for pack, presets in packs.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        counts = build(args.table, args.out)
    except TableError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    print("factory presets: " + ", ".join(f"{p} {n}" for p, n in counts.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
