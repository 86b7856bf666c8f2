#!/bin/sh
# Runs the LV2 bundle in jalv, a real LV2 host, on a private JACK server with
# the dummy driver (48 kHz, 512 frames), and checks the arpeggio that comes
# back with the transport stopped and rolling.
#   check_jalv.sh <bundle.lv2> <uri> <jack_midi_probe>
# Exit status 77 (skipped) when jackd or jalv is missing or JACK cannot start.
set -u

bundle=$1
uri=$2
probe=$3

for tool in jackd jalv jack_lsp jack_transport; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
JACK_DEFAULT_SERVER="zelora_test_$$"
export JACK_DEFAULT_SERVER
LV2_PATH="$work/lv2"
export LV2_PATH
mkdir "$LV2_PATH"
cp -R "$bundle" "$LV2_PATH/plugin.lv2"

jackd=""
host=""
cleanup() {
    exec 3>&- 2>/dev/null
    # jalv first: a server told to stop while a client is leaving waits five
    # seconds for it.
    [ -n "$host" ] && kill "$host" 2>/dev/null && wait "$host" 2>/dev/null
    [ -n "$jackd" ] && kill "$jackd" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to a minute for a JACK port to appear: a loaded machine starts
# JACK and jalv slowly.
wait_for_port() {
    deadline=$(($(date +%s) + 60))
    while [ "$(date +%s)" -lt "$deadline" ]; do
        jack_lsp 2>/dev/null | grep -qx "$1" && return 0
        sleep 0.1
    done
    return 1
}

jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
jackd=$!
if ! wait_for_port "system:playback_1"; then
    cat "$work/jackd.log"
    echo "SKIP: JACK does not start here"
    exit 77
fi

# jalv quits at the end of its input: give it a pipe that stays open.
mkfifo "$work/input"
exec 3<>"$work/input"
jalv -n zelora_arp "$uri" <"$work/input" >"$work/jalv.log" 2>&1 &
host=$!
if ! wait_for_port "zelora_arp:out"; then
    cat "$work/jalv.log"
    echo "FAIL: jalv does not run the plug-in"
    exit 1
fi

# 1/16 at 120 BPM and 48 kHz: 6000 frames per step, transport stopped or
# rolling. The probe leaves out what a cycle dropped on a loaded machine may
# have moved, and plays the chord again when too little is left to judge.
status=0
echo "transport stopped:"
"$probe" zelora_arp 6000 stopped || status=1
echo play | jack_transport >/dev/null 2>&1
echo "transport rolling:"
"$probe" zelora_arp 6000 rolling || status=1
if [ "$status" -ne 0 ] && ! kill -0 "$jackd" 2>/dev/null; then
    echo "The JACK server has quit:"
    cat "$work/jackd.log"
fi
exit $status
