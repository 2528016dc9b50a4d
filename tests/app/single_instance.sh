#!/bin/sh
# A second start of kest on the same display hands its circuit to the first, which opens it,
# and ends at once. A start on another display gets a workbench of its own, with run files of
# its own, and later starts on that display hand over to it.
# Run under xvfb-run (the first display); the second display is a further Xvfb. $1 is kest.
set -eu
kest="$1"
tmp="$(mktemp -d)"
first="" second="" xvfb=""
cleanup() {
    for pid in $first $second $xvfb; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/runtime" "$tmp/config1" "$tmp/config2" "$tmp/data"
chmod 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config1" XDG_DATA_HOME="$tmp/data"
# Empty circuit files: header and four zero counts.
for name in handed other third; do
    printf '\000\001\000\000\000\005\000\000\000\005\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000' > "$tmp/$name.kst"
done

# wait_for FILE LINE: waits up to 10 s for the line in the file.
wait_for() {
    for i in $(seq 1 100); do
        grep -qx "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# The workbench whose profile is in the given folder opened the file: it heads its recent files.
opened() { wait_for "$1/kest/kest.ini" "File1=$2"; }

"$kest" &
first=$!
# The first start registers the circuit type once it is up.
for i in $(seq 1 100); do
    [ -f "$XDG_DATA_HOME/applications/kest.desktop" ] && break
    sleep 0.1
done
[ -f "$XDG_DATA_HOME/applications/kest.desktop" ] || { echo "first start did not come up"; exit 1; }

timeout 20 "$kest" "$tmp/handed.kst"
echo "second start ended with $?"
kill -0 "$first" || { echo "first start is gone"; exit 1; }
opened "$tmp/config1" "$tmp/handed.kst" || { echo "the first instance did not open the handed file"; exit 1; }

# Another display: its start stays and opens the file itself.
Xvfb -displayfd 3 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for i in $(seq 1 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || { echo "the second display did not start"; exit 1; }
other=":$(cat "$tmp/display")"
DISPLAY="$other" XDG_CONFIG_HOME="$tmp/config2" "$kest" "$tmp/other.kst" &
second=$!
opened "$tmp/config2" "$tmp/other.kst" || { echo "the start on $other did not open its file"; exit 1; }
kill -0 "$second" || { echo "the workbench on $other is gone"; exit 1; }
! grep -q "other.kst" "$tmp/config1/kest/kest.ini" || { echo "the file went to $DISPLAY"; exit 1; }

# A later start on that display hands over to the workbench there.
DISPLAY="$other" timeout 20 "$kest" "$tmp/third.kst"
opened "$tmp/config2" "$tmp/third.kst" || { echo "the start on $other was not handed over"; exit 1; }
! grep -q "third.kst" "$tmp/config1/kest/kest.ini" || { echo "the file went to $DISPLAY"; exit 1; }

# Each workbench has its own run folder.
for display in "$DISPLAY" "$other"; do
    [ -d "$XDG_RUNTIME_DIR/kest/${display%.*}" ] || { echo "no run folder for $display"; exit 1; }
done
exit 0
