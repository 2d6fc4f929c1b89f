#!/usr/bin/env bash
# Sends a booklet job to a real CUPS scheduler and reads the job's attributes back: a private cupsd, started
# here on a socket in a temporary folder, with one stopped queue that accepts jobs, so that the job waits in
# the scheduler with the attributes it was sent. Then the HeldCupsJob test of the given test program runs.
# Nothing outside the temporary folder is changed; the scheduler is stopped and the folder removed at the end.
# When no scheduler can be started the test is skipped (exit 77), saying why.
set -uo pipefail

test_program=${1:?usage: held_cups_job.sh <test_print program>}
queue=qmheld

skip() {
    echo "SKIPPED: $*"
    exit 77
}

[ -x /usr/sbin/cupsd ] || skip "no CUPS scheduler (cups-daemon) installed"
[ -x /usr/sbin/lpadmin ] && [ -x /usr/sbin/cupsaccept ] || skip "no CUPS admin tools (cups-client) installed"

dir=$(mktemp -d /tmp/qm-cups-held.XXXXXX) || skip "no temporary folder"
chmod 0755 "$dir"
mkdir -p "$dir"/{spool,cache,state,log,tmp,ppd}
chmod 1777 "$dir/tmp"
cupsd_pid=

cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

socket=$dir/cups.sock
cat >"$dir/cupsd.conf" <<EOF
Listen $socket
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
# As root the scheduler drops to lp for its helpers; otherwise it runs as the user who started it.
if [ "$(id -u)" -eq 0 ]; then
    identity=$'User lp\nGroup lp\nSystemGroup root'
else
    identity="SystemGroup $(id -gn)"
fi
cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
$identity
EOF

/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$socket" ]; then
    reason=$(tail -n 3 "$dir/log/error_log" "$dir/log/cupsd.out" 2>/dev/null | tr '\n' ' ')
    skip "the scheduler did not start: ${reason:-no message}"
fi

export CUPS_SERVER=$socket
# A queue with a generic driver (a raw one where drivers are gone) that writes nowhere; it is never
# started, so jobs stay pending, but it accepts them.
/usr/sbin/lpadmin -p "$queue" -v file:///dev/null -m drv:///sample.drv/generic.ppd >/dev/null 2>&1 ||
    /usr/sbin/lpadmin -p "$queue" -v file:///dev/null >/dev/null 2>&1 ||
    skip "the scheduler did not take the queue: $(tail -n 3 "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"
/usr/sbin/cupsdisable "$queue" && /usr/sbin/cupsaccept "$queue" ||
    skip "the queue could not be set to hold its jobs"

output=$(QM_CUPS_HELD_QUEUE=$queue "$test_program" --gtest_filter='HeldCupsJob.*' 2>&1)
status=$?
echo "$output"
# The test must have run, not skipped itself.
if [ "$status" -eq 0 ] && ! grep -q '^\[  PASSED  \] 1 test' <<<"$output" || grep -q '^\[  SKIPPED \]' <<<"$output"; then
    status=1
fi
if [ "$status" -ne 0 ]; then
    echo "--- scheduler log"
    tail -n 20 "$dir/log/error_log" 2>/dev/null
fi
exit "$status"
