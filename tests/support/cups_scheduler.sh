#!/usr/bin/env bash
# A private CUPS scheduler with cups-pdf queues for the printing tests; it never touches the
# machine's own print service.
#   cups_scheduler.sh start DIR   start it with its state, socket and PDFs in DIR
#   cups_scheduler.sh stop DIR    stop it and remove what start made
# Clients reach it with CUPS_SERVER=DIR/cups.sock. Queues: kest-pdf (the default; its PDFs land
# in DIR/out), kest-stopped (stopped) and kest-closed (refusing jobs).
# cups-pdf reads its settings from /etc/cups only, so this needs root; without root it writes
# the reason to DIR/unavailable and succeeds, and the tests that need it skip.
set -u
cmd="${1:-}"
dir="${2:-}"
if [ -z "$dir" ] || { [ "$cmd" != start ] && [ "$cmd" != stop ]; }; then
    echo "usage: $0 start|stop DIR" >&2
    exit 2
fi
instance="$(basename "$dir")"
pdfconf="/etc/cups/cups-pdf-$instance.conf"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

stop_scheduler() {
    local pid
    if [ -f "$dir/scheduler.pid" ]; then
        pid="$(cat "$dir/scheduler.pid")"
        # Only the scheduler this script started, recognised by its configuration file.
        if [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$dir/cupsd.conf"; then
            kill "$pid" 2>/dev/null
            for _ in $(seq 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.2
            done
            kill -9 "$pid" 2>/dev/null
        fi
        rm -f "$dir/scheduler.pid"
    fi
    [ -w /etc/cups ] && rm -f "$pdfconf"
}

fail() {
    echo "cups_scheduler: $*" >&2
    [ -f "$dir/log/error_log" ] && tail -20 "$dir/log/error_log" >&2
    stop_scheduler
    exit 1
}

if [ "$cmd" = stop ]; then
    stop_scheduler
    rm -rf "$dir"
    exit 0
fi

stop_scheduler
rm -rf "$dir"
mkdir -p "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out" "$dir/pdfspool" || exit 1
if [ "$(id -u)" -ne 0 ]; then
    echo "the print service for the tests needs root (cups-pdf reads /etc/cups)" >"$dir/unavailable"
    exit 0
fi
export PATH="$PATH:/usr/sbin"
for tool in cupsd lpadmin lpstat cupsdisable cupsreject; do
    command -v "$tool" >/dev/null || fail "$tool is missing (install cups)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] && [ -f "$ppd" ] || fail "cups-pdf is missing (install printer-driver-cups-pdf)"

# Filters run as lp and read the spool below DIR.
chmod 755 "$dir"
cat >"$dir/cupsd.conf" <<EOF
LogLevel warn
Listen $dir/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice No
EOF
cat >"$pdfconf" <<EOF
Out $dir/out
AnonDirName $dir/out
Spool $dir/pdfspool
Log $dir/log
EOF

# In a session of its own, so that it outlives this script; it ends by itself after an hour
# should nothing stop it.
setsid timeout 3600 cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/scheduler.pid"

export CUPS_SERVER="$dir/cups.sock"
for _ in $(seq 150); do
    timeout 5 lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
done
timeout 5 lpstat -r 2>/dev/null | grep -q "is running" || fail "the scheduler did not start"

add_queue() { # name
    timeout 30 lpadmin -p "$1" -E -v "cups-pdf:/$instance" -P "$ppd" 2>"$dir/log/lpadmin.err" ||
        fail "cannot add the queue $1: $(cat "$dir/log/lpadmin.err")"
}
add_queue kest-pdf
add_queue kest-stopped
add_queue kest-closed
timeout 30 lpadmin -d kest-pdf || fail "cannot make kest-pdf the default queue"
timeout 30 cupsdisable kest-stopped || fail "cannot stop kest-stopped"
timeout 30 cupsreject kest-closed || fail "cannot close kest-closed"
echo "print service for the tests: CUPS_SERVER=$CUPS_SERVER"
