#!/bin/sh
# Fails when a plug-in shared object leaves a symbol unresolved: a host would
# fail to load it, or crash on the first call that needs the symbol.
#   check_undefined_symbols.sh <shared object>...
set -eu

status=0
for object in "$@"; do
    if [ ! -f "$object" ]; then
        echo "FAIL: $object does not exist"
        status=1
        continue
    fi
    report=$(ldd -r "$object" 2>&1) || true
    printf '%s\n%s\n' "$object:" "$report"
    if printf '%s\n' "$report" | grep -q -e 'undefined symbol' -e 'not found'; then
        echo "FAIL: $object has unresolved symbols or libraries"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "OK"
exit "$status"
