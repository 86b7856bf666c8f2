#!/usr/bin/env python3
"""Corrects the LV2 bundle description that JUCE 7.0.5 writes, so that the
LV2 validator and strict hosts accept it:
  - parameters are not ports: no lv2:portProperty on them;
  - the plug-in carries doap:maintainer and doap:release, so it is a doap:Project;
  - the maintainer's address is a mailto: URI, not a relative path;
  - ui:noUserResize is a feature, not extension data; opts:interface is
    extension data, not a feature;
  - the one program "None" becomes no preset (its state key has no definition).
Run after JUCE's turtle generator: tidy_lv2_bundle.py <bundle.lv2>
"""
import pathlib
import re
import sys


def rewrite(path, edit):
    text = path.read_text(encoding="utf-8")
    new = edit(text)
    if new != text:
        path.write_text(new, encoding="utf-8")


def tidy_dsp(text):
    text = re.sub(r"\n\tlv2:portProperty lv2:enumeration , lv2:toggled ;", "", text)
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
    rewrite(bundle / "dsp.ttl", tidy_dsp)
    rewrite(bundle / "ui.ttl", tidy_ui)
    rewrite(bundle / "manifest.ttl", tidy_manifest)


if __name__ == "__main__":
    main()
