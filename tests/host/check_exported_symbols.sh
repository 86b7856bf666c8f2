#!/bin/sh
# Fails when a plug-in shared object exports more than its entry points.
# Every other exported symbol can bind to another plug-in's copy of the same
# code in the host's process (C++ "unique" symbols do so even when the host
# loads plug-ins privately), so two JUCE-based plug-ins, or two formats of
# this one, would run each other's code and share each other's statics.
#   check_exported_symbols.sh <shared object> <entry point>...
set -eu

object=$1
shift

extra=$(nm -D --defined-only --format=posix "$object" | awk '{ print $1 }' | while read -r symbol; do
    case "$symbol" in
        _init | _fini | _edata | _end | __bss_start) continue ;;
    esac
    allowed=no
    for entry in "$@"; do
        if [ "$symbol" = "$entry" ]; then
            allowed=yes
        fi
    done
    [ "$allowed" = yes ] || echo "$symbol"
done)

if [ -n "$extra" ]; then
    echo "FAIL: $object exports $(printf '%s\n' "$extra" | wc -l) symbols besides $*, for example:"
    printf '%s\n' "$extra" | head -n 20 | c++filt
    exit 1
fi
echo "OK: $object exports only $*"
