# Sourced by the scripts that print through a real CUPS scheduler: a private cupsd in a temporary folder of
# its own, listening on a socket there, stopped and removed with the folder when the script ends.

cupsd_pid=
cups_dir=
cups_cleanup_files=() # files outside the folder that the script wrote, removed with it

skip() {
    echo "SKIPPED: $*"
    exit 77
}

cups_cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    [ "${#cups_cleanup_files[@]}" -eq 0 ] || rm -f "${cups_cleanup_files[@]}"
    [ -z "$cups_dir" ] || rm -rf "$cups_dir"
}

# make_cups_dir NAME: the scheduler's folder (in $cups_dir), with the folders it writes into.
make_cups_dir() {
    cups_dir=$(mktemp -d "/tmp/$1.XXXXXX") || skip "no temporary folder"
    trap cups_cleanup EXIT
    chmod 0755 "$cups_dir"
    mkdir -p "$cups_dir"/{spool,cache,state,log,tmp,ppd}
    chmod 1777 "$cups_dir/tmp" # the filters run as lp
}

# start_cupsd LINES: writes the scheduler's configuration, LINES added to its files configuration, starts it
# and exports CUPS_SERVER; skips the test when it does not start.
start_cupsd() {
    local socket=$cups_dir/cups.sock
    cat >"$cups_dir/cupsd.conf" <<CONF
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
CONF
    cat >"$cups_dir/cups-files.conf" <<CONF
ServerRoot $cups_dir
RequestRoot $cups_dir/spool
CacheDir $cups_dir/cache
StateDir $cups_dir/state
TempDir $cups_dir/tmp
ErrorLog $cups_dir/log/error_log
AccessLog $cups_dir/log/access_log
PageLog $cups_dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
$1
CONF
    /usr/sbin/cupsd -f -c "$cups_dir/cupsd.conf" -s "$cups_dir/cups-files.conf" >"$cups_dir/log/cupsd.out" 2>&1 &
    cupsd_pid=$!
    for _ in $(seq 100); do
        [ -S "$socket" ] && break
        kill -0 "$cupsd_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -S "$socket" ]; then
        local reason
        reason=$(tail -n 3 "$cups_dir/log/error_log" "$cups_dir/log/cupsd.out" 2>/dev/null | tr '\n' ' ')
        skip "the scheduler did not start: ${reason:-no message}"
    fi
    export CUPS_SERVER=$socket
}

# scheduler_said: the last lines of the scheduler's log, on one line.
scheduler_said() {
    tail -n 3 "$cups_dir/log/error_log" 2>/dev/null | tr '\n' ' '
}

# run_one_test COMMAND...: runs a test program that must run exactly one test and pass it (a test that
# skipped itself fails here); on a failure the scheduler's log follows. Exits with the outcome.
run_one_test() {
    local output status
    output=$("$@" 2>&1)
    status=$?
    echo "$output"
    if [ "$status" -eq 0 ] && ! grep -q '^\[  PASSED  \] 1 test' <<<"$output" || grep -q '^\[  SKIPPED \]' <<<"$output"; then
        status=1
    fi
    if [ "$status" -ne 0 ]; then
        echo "--- scheduler log"
        tail -n 20 "$cups_dir/log/error_log" "$cups_dir/log/"*.log 2>/dev/null
    fi
    exit "$status"
}
