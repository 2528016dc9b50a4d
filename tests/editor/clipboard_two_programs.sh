#!/bin/sh
# One program copies a selection, a second program of the same user on the same display
# pastes it. Run under xvfb-run; $1 is kest_clipboard_peer.
set -eu
peer="$1"
tmp="$(mktemp -d)"
copier=""
trap 'exec 3>&- 2>/dev/null || true; [ -n "$copier" ] && kill "$copier" 2>/dev/null; rm -rf "$tmp"' EXIT
# The real display's clipboard, not the in-process one of the offscreen platform.
export QT_QPA_PLATFORM=xcb
# Under the sanitizers: what the session bus library keeps is not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"
mkfifo "$tmp/hold"
"$peer" copy < "$tmp/hold" > "$tmp/copy.out" &
copier=$!
exec 3> "$tmp/hold"
for i in $(seq 1 100); do
    grep -q copied "$tmp/copy.out" 2>/dev/null && break
    sleep 0.1
done
grep -q copied "$tmp/copy.out" || { echo "the copying program did not copy"; exit 1; }

timeout 30 "$peer" paste "$tmp/pasted.kst"
# Closing its input ends the copying program.
exec 3>&-
wait "$copier"
copier=""
test -s "$tmp/pasted.kst"
