#!/usr/bin/env python3
"""Corrects the LV2 bundle description that JUCE 7.0.5 writes, so that the
LV2 validator and strict hosts accept it, and so that hosts present the
parameters as VST3 hosts do:
  - JUCE describes every parameter as a float, the on/off ones with a port
    property the validator rejects on parameters. From the parameter table
    (written by zelora_lv2_parameter_table), each parameter is described anew:
    an on/off one with the range atom:Bool (hosts draw a toggle reading
    "Off"/"On"), a whole-number one with atom:Int, a choice with atom:Int,
    one scale point per value carrying its text and lv2:enumeration. Hosts
    that list a parameter's texts (JUCE's) know a choice only by that port
    property, which the validator reports as outside its domain: that is the
    one finding the bundle accepts (tests/host/check_lv2_bundle.sh);
  - the plug-in carries doap:maintainer and doap:release, so it is a doap:Project;
  - the maintainer's address is a mailto: URI, not a relative path;
  - ui:noUserResize is a feature, not extension data; opts:interface is
    extension data, not a feature;
  - the one program "None" becomes no preset (its state key has no definition).
Run after JUCE's turtle generator:
  tidy_lv2_bundle.py <bundle.lv2> <parameter-table.json>
"""
import json
import pathlib
import re
import sys


def rewrite(path, edit):
    text = path.read_text(encoding="utf-8")
    new = edit(text)
    if new != text:
        path.write_text(new, encoding="utf-8")


def turtle_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\r", "\\r") + '"'


# The statements of one parameter block that stay as JUCE wrote them.
KEPT = ("rdfs:label", "pg:group", "lv2:default", "lv2:minimum", "lv2:maximum")
RANGES = {"toggle": "atom:Bool", "integer": "atom:Int", "choice": "atom:Int", "float": "atom:Float"}


def describe_parameter(block, entry):
    """The block of one parameter (from its subject line to its full stop),
    written anew for the kind the table gives it."""
    lines = block.split("\n")
    kept = []
    # Statements of the block itself are indented once; those of its scale
    # points, which are written anew, twice.
    for line in lines[1:]:
        statement = line.strip().rstrip(";.").strip()
        if line.startswith("\t") and not line.startswith("\t\t") and statement.startswith(KEPT):
            kept.append(statement)
    kind = entry["kind"]
    statements = ["a lv2:Parameter"] + kept[:1] + ["rdfs:range " + RANGES[kind]] + kept[1:]
    if kind == "toggle":
        points = [("Off", "0"), ("On", "1")]
    elif kind == "choice":
        minimum = int(float(next(s.split()[1] for s in kept if s.startswith("lv2:minimum"))))
        points = [(label, str(minimum + i)) for i, label in enumerate(entry["labels"])]
        statements.append("lv2:portProperty lv2:enumeration")
    else:
        points = []
    if points:
        statements.append("lv2:scalePoint " + " , ".join(
            "[\n\t\trdfs:label %s ;\n\t\trdf:value %s\n\t]" % (turtle_string(label), value)
            for label, value in points))
    return lines[0] + "\n\t" + " ;\n\t".join(statements) + " ."


def tidy_parameters(text, table):
    kinds = {entry["id"]: entry for entry in table}
    described = set()

    def rewrite(match):
        identifier = match.group(2)
        entry = kinds.get(identifier)
        if entry is None:
            return match.group(0)
        described.add(identifier)
        return describe_parameter(match.group(1), entry)

    # A parameter block runs from "plug:<id>" with "a lv2:Parameter" to the
    # full stop that ends a line.
    text = re.sub(r"(plug:(\S+)\n\ta lv2:Parameter ;.*?[ \t]\.)(?=\n)", rewrite, text, flags=re.S)
    missing = set(kinds) - described
    if missing:
        raise SystemExit("tidy_lv2_bundle: no parameter block for " + ", ".join(sorted(missing)))
    return text


def tidy_dsp(text, table):
    text = tidy_parameters(text, table)
    text = re.sub(r"(\n\ta lv2:InstrumentPlugin)( ;)", r"\1 , doap:Project\2", text)
    text = re.sub(r"foaf:mbox <(?!mailto:)([^>]+)>", r"foaf:mbox <mailto:\1>", text)
    return text


def tidy_ui(text):
    text = re.sub(r"\n\t\tui:noUserResize ,", "", text)
    text = re.sub(r"(lv2:optionalFeature(?:\n\t\t[^\n]*)*?)\n\t\topts:interface ,", r"\1", text)
    return text


def tidy_manifest(text):
    # Every preset block: from its subject line to the full stop that ends it.
    return re.sub(r"\n<[^>\n]*:preset\d+>\n\ta pset:Preset ;.*?\] \.\n", "\n", text, flags=re.S)


def main():
    bundle = pathlib.Path(sys.argv[1])
    table = json.loads(pathlib.Path(sys.argv[2]).read_text(encoding="utf-8"))
    rewrite(bundle / "dsp.ttl", lambda text: tidy_dsp(text, table))
    rewrite(bundle / "ui.ttl", tidy_ui)
    rewrite(bundle / "manifest.ttl", tidy_manifest)


if __name__ == "__main__":
    main()
