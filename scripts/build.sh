#!/usr/bin/env bash
# Configures and builds one preset quietly: a single progress line instead of make's chatter, the whole
# output kept in BUILD_DIR/build.log and shown (its errors first) only when the build fails.
#   scripts/build.sh PRESET JOBS [TARGET...]
set -uo pipefail
preset=$1 jobs=$2
shift 2
dir=build/$preset
mkdir -p "$dir"
log=$dir/build.log
if ! cmake --preset "$preset" > "$log" 2>&1; then
    cat "$log"
    echo "build: configuring $preset failed (the log is $log)" >&2
    exit 1
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
what=${*:-everything}
tty=0
[ -t 1 ] && tty=1
last=-1
# GNU make's "Entering directory" lines are left out; the percentages make the progress line.
cmake --build "$dir" -j "$jobs" "${targets[@]}" -- --no-print-directory >> "$log" 2>&1 &
pid=$!
while kill -0 "$pid" 2> /dev/null; do
    pct=$(grep -o '^\[ *[0-9]*%\]' "$log" | tail -n 1 | tr -dc '0-9')
    pct=${pct:-0}
    if [ "$tty" = 1 ]; then
        printf '\rbuild: %s (%s) %3d%%' "$what" "$preset" "$pct"
    elif [ $((pct / 25)) -gt $((last / 25)) ]; then
        echo "build: $what ($preset) $pct%"
    fi
    last=$pct
    sleep 0.5
done
wait "$pid"
status=$?
[ "$tty" = 1 ] && printf '\r\033[K'
if [ $status -ne 0 ]; then
    grep -E -B2 -A6 'error|Error [0-9]' "$log" | head -n 80
    echo "build: $what ($preset) failed (the whole log is $log)" >&2
    exit $status
fi
echo "build: $what ($preset) done"
