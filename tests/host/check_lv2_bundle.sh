#!/bin/sh
# Checks the LV2 bundle with the LV2 tools, as a packager or host would.
#   check_lv2_bundle.sh validate <bundle.lv2> <uri>
#       lv2_validate on manifest.ttl, dsp.ttl and ui.ttl; fails on any error or
#       warning but one: lv2:portProperty lv2:enumeration on the plug-in's own
#       parameters, which the validator finds outside the property's domain
#       (ports) and which hosts need to list a choice parameter's texts.
#       The bundle must also declare version 1.3.0 (minor 3, micro 0 and the
#       release's revision), which is what LV2 hosts read.
#   check_lv2_bundle.sh discover <bundle.lv2> <uri>
#       lv2ls must list <uri> from the bundle's folder alone, and lv2info must
#       show two audio outputs and atom inputs and outputs that carry MIDI;
#       the atom input must also take the host's time:Position.
# The LV2 tools split paths at spaces, so the bundle is checked from a copy
# in a temporary folder whose path has none.
set -eu

mode=$1
bundle=$2
uri=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lv2"
cp -R "$bundle" "$work/lv2/plugin.lv2"
copy="$work/lv2/plugin.lv2"

case "$mode" in
validate)
    for ttl in manifest.ttl dsp.ttl ui.ttl; do
        if [ ! -f "$copy/$ttl" ]; then
            echo "FAIL: the bundle has no $ttl"
            exit 1
        fi
    done
    lv2_validate "$copy/manifest.ttl" "$copy/dsp.ttl" "$copy/ui.ttl" >"$work/validate.log" 2>&1 || true
    cat "$work/validate.log"
    # Each finding: its message line, then subject, predicate and object.
    awk -v own="$uri:" '
        function flush() {
            if (message == "") return
            accepted = message == "error: Subject not in domain <http://lv2plug.in/ns/lv2core#Port>" \
                && index(subject, own) == 1 \
                && predicate == "http://lv2plug.in/ns/lv2core#portProperty" \
                && object == "http://lv2plug.in/ns/lv2core#enumeration"
            if (accepted) ++accept; else { ++other; print "not accepted: " message " " subject " " predicate " " object }
            message = ""
        }
        /^(error|warning):/ { flush(); message = $0; n = 0; next }
        message != "" && /^[ \t]+[^ \t]/ { ++n; v = $1; if (n == 1) subject = v; else if (n == 2) predicate = v; else if (n == 3) object = v; next }
        { flush() }
        END { flush(); printf "accepted findings: %d, other findings: %d\n", accept, other; exit other > 0 }
    ' "$work/validate.log" || { echo "FAIL: lv2_validate reports errors or warnings"; exit 1; }
    sordi -i turtle -o ntriples "$copy/dsp.ttl" "file://$copy/" >"$work/dsp.nt"
    plugin="<$uri>"
    value() { awk -v s="$plugin" -v p="<$1>" '$1 == s && $2 == p { print $3 }' "$work/dsp.nt"; }
    minor=$(value http://lv2plug.in/ns/lv2core#minorVersion | sed 's/^"\([0-9]*\)".*/\1/')
    micro=$(value http://lv2plug.in/ns/lv2core#microVersion | sed 's/^"\([0-9]*\)".*/\1/')
    release=$(value http://usefulinc.com/ns/doap#release)
    revision=$(awk -v s="$release" '$1 == s && $2 == "<http://usefulinc.com/ns/doap#revision>" { print $3 }' "$work/dsp.nt")
    echo "version: minor $minor, micro $micro, release $revision"
    if [ "$minor" != 3 ] || [ "$micro" != 0 ] || [ "$revision" != '"1.3.0"' ]; then
        echo "FAIL: the bundle does not declare version 1.3.0"
        exit 1
    fi
    ;;
discover)
    LV2_PATH="$work/lv2"
    export LV2_PATH
    listed=$(lv2ls)
    echo "lv2ls: $listed"
    if ! printf '%s\n' "$listed" | grep -Fqx "$uri"; then
        echo "FAIL: lv2ls does not list $uri"
        exit 1
    fi
    lv2info "$uri" >"$work/info.log"
    cat "$work/info.log"
    # One line per port: its symbol, then its types.
    awk '
        function flush() { if (symbol != "") print symbol types; symbol = ""; types = "" }
        /^\tPort [0-9]+:/ { flush(); inPort = 1; inType = 0; next }
        /^\t[^\t]/ { flush(); inPort = 0; next }
        !inPort { next }
        /^\t\tType:/ { inType = 1; types = types " " $NF; next }
        /^\t\t[A-Z][A-Za-z ]*:/ { inType = 0 }
        /^\t\tSymbol:/ { symbol = $NF; next }
        inType && NF == 1 { types = types " " $NF }
        END { flush() }
    ' "$work/info.log" >"$work/ports.txt"
    # lv2info leaves out what atom ports carry: read it from the data.
    sordi -i turtle -o ntriples "$copy/dsp.ttl" "file://$copy/" >"$work/dsp.nt"
    carrying() {
        awk -v event="<$1>" '
            $2 == "<http://lv2plug.in/ns/ext/atom#supports>" && $3 == event { node[$1] = 1 }
            $2 == "<http://lv2plug.in/ns/lv2core#symbol>" { symbol[$1] = $3 }
            END { for (n in node) { s = symbol[n]; gsub(/"/, "", s); print s } }
        ' "$work/dsp.nt"
    }
    carrying http://lv2plug.in/ns/ext/midi#MidiEvent >"$work/midi.txt"
    carrying http://lv2plug.in/ns/ext/time#Position >"$work/time.txt"
    atomPorts() { grep 'atom#AtomPort' "$work/ports.txt" | grep "lv2core#$1" | cut -d' ' -f1; }
    audioOut=$(grep 'lv2core#AudioPort' "$work/ports.txt" | grep -c 'lv2core#OutputPort' || true)
    midiIn=$(atomPorts InputPort | grep -Fxc -f "$work/midi.txt" || true)
    midiOut=$(atomPorts OutputPort | grep -Fxc -f "$work/midi.txt" || true)
    timeIn=$(atomPorts InputPort | grep -Fxc -f "$work/time.txt" || true)
    echo "audio outputs: $audioOut, atom MIDI inputs: $midiIn, atom MIDI outputs: $midiOut, atom inputs taking time:Position: $timeIn"
    if [ "$audioOut" -ne 2 ] || [ "$midiIn" -lt 1 ] || [ "$midiOut" -lt 1 ] || [ "$timeIn" -lt 1 ]; then
        echo "FAIL: expected 2 audio outputs, atom ports that take and give MIDI, and an atom input for the host's transport"
        exit 1
    fi
    ;;
*)
    echo "usage: $0 validate|discover <bundle.lv2> <uri>"
    exit 2
    ;;
esac
echo "OK"
