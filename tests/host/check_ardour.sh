#!/bin/sh
# The LV2 bundle in Ardour, headless (ardour7-lua) on a private JACK server
# with the dummy driver: Ardour's parameter descriptors show the on/off
# parameters as toggles and the whole-number ones (choices included) as
# integers, and a session saved with changed parameters and opened again
# plays the same arpeggio, which differs from the one of the defaults.
#   check_ardour.sh <bundle.lv2> <uri> <jack_midi_probe> <ardour_session.lua>
# Exit status 77 (skipped) when Ardour or JACK is missing or JACK cannot start.
set -u

bundle=$1
uri=$2
probe=$3
script=$4

for tool in jackd ardour7-lua jack_lsp; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
JACK_DEFAULT_SERVER="zelora_ardour_$$"
LV2_PATH="$work/lv2"
ZELORA_PLUGIN_URI=$uri
export JACK_DEFAULT_SERVER LV2_PATH ZELORA_PLUGIN_URI
mkdir "$LV2_PATH"
cp -R "$bundle" "$LV2_PATH/plugin.lv2"

jackd=""
cleanup() {
    [ -n "$jackd" ] && kill "$jackd" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
jackd=$!
# Up to a minute: a loaded machine starts JACK slowly.
deadline=$(($(date +%s) + 60))
while [ "$(date +%s)" -lt "$deadline" ]; do
    jack_lsp 2>/dev/null | grep -qx "system:playback_1" && break
    sleep 0.2
done
if ! jack_lsp 2>/dev/null | grep -qx "system:playback_1"; then
    cat "$work/jackd.log"
    echo "SKIP: JACK does not start here"
    exit 77
fi

# Runs the session script in one mode and records the arpeggio it plays
# into $work/<name>.txt. Ardour names the track's ports without a client.
# Sets lost to 1 when Ardour lost its connection to JACK.
run_session() {
    mode=$1 session=$2 name=$3
    signal="$work/signal-$name"
    rm -rf "$signal"
    mkdir "$signal"
    ZELORA_MODE=$mode ZELORA_SESSION_DIR=$session ZELORA_SIGNAL_DIR=$signal \
        ardour7-lua "$script" >"$work/ardour-$name.log" 2>&1 &
    ardour=$!
    deadline=$(($(date +%s) + 120))
    while [ "$(date +%s)" -lt "$deadline" ]; do
        [ -f "$signal/ready" ] && break
        kill -0 "$ardour" 2>/dev/null || break
        sleep 0.1
    done
    # The probe waits for the track's ports, which reach JACK a while after
    # the session has the track. Now and then Ardour's connection to JACK
    # breaks instead: two of Ardour's threads write their requests to the
    # server at once (setting the timebase callback while a port goes), the
    # server reads a garbled request and closes the connection. Ardour says
    # so, and its track never plays.
    played=0
    if [ -f "$signal/ready" ]; then
        "$probe" --record ":arp/midi_in 1" ":arp/midi_out 1" >"$work/$name.txt" &
        probing=$!
        while kill -0 "$probing" 2>/dev/null; do
            if grep -q "JACK HALTED" "$work/ardour-$name.log"; then
                kill "$probing"
                break
            fi
            sleep 0.1
        done
        wait "$probing" || played=1
    else
        played=1
    fi
    touch "$signal/done"
    wait "$ardour" || played=1
    grep -v 'Butler\|midi-audition' "$work/ardour-$name.log"
    lost=0
    [ "$played" -ne 0 ] && grep -q "JACK HALTED" "$work/ardour-$name.log" && lost=1
    return $played
}

# Runs a session, up to five times when Ardour lost its connection to JACK.
play() {
    mode=$1 session=$2 name=$3
    attempt=1
    until run_session "$mode" "$session" "$name"; do
        if [ "$lost" -eq 0 ] || [ "$attempt" -ge 5 ] || ! kill -0 "$jackd" 2>/dev/null; then
            kill -0 "$jackd" 2>/dev/null || { echo "The JACK server has quit:"; cat "$work/jackd.log"; }
            echo "FAIL: the $mode session did not play"
            exit 1
        fi
        echo "$mode: Ardour lost its connection to JACK; the session runs again"
        attempt=$((attempt + 1))
        # A new session starts afresh; a saved one is opened again.
        [ "$mode" = load ] || rm -rf "$session"
    done
    echo "$mode: $(head -n 12 "$work/$name.txt" | cut -d' ' -f1 | tr '\n' ' ')"
}

play create "$work/changed" saved
status=0
for expected in "Reversed toggled true integer false" "PlayMode toggled false integer true" \
                "OctaveRange toggled false integer true" "Gate toggled false integer false"; do
    grep -q "descriptor $expected" "$work/ardour-saved.log" || { echo "FAIL: no descriptor \"$expected\""; status=1; }
done

# The parameters changed decide the order of the notes; a dropped JACK cycle
# on a loaded machine moves a step in time (the probe plays the chord again
# when one may have lost or repeated a note), so the pitches of the first
# twelve notes are compared.
first() { head -n 12 "$1" | cut -d' ' -f1; }
play load "$work/changed" reopened
if [ "$(first "$work/saved.txt")" != "$(first "$work/reopened.txt")" ]; then
    echo "FAIL: the reopened session plays another arpeggio"
    status=1
fi
play defaults "$work/defaults" defaults
if [ "$(first "$work/saved.txt")" = "$(first "$work/defaults.txt")" ]; then
    echo "FAIL: the changed parameters made no difference"
    status=1
fi
[ "$status" -eq 0 ] && echo "OK"
exit $status
