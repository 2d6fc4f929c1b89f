#!/usr/bin/env bash
# Prints a booklet once through a real CUPS scheduler: a private cupsd, started here on a socket of its own
# with one queue whose backend (cups-pdf) writes PDF files, then the RealCups test of the given test program,
# which checks the printed file with qpdf. The scheduler is stopped and everything removed at the end.
# When there can be no such scheduler the test is skipped (exit 77), saying why.
set -uo pipefail

test_program=${1:?usage: real_cups.sh <test_print program>}
queue=qmtest

skip() {
    echo "SKIPPED: $*"
    exit 77
}

missing_packages() {
    local pkg missing=()
    for pkg in cups-daemon cups-client cups-filters printer-driver-cups-pdf; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    echo "${missing[@]}"
}

[ "$(id -u)" -eq 0 ] || skip "the cups-pdf backend runs only under a scheduler started as root"
command -v dpkg-query >/dev/null || skip "not a Debian system"

missing=$(missing_packages)
if [ -n "$missing" ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086
    timeout 300 apt-get install -y --no-install-recommends $missing >/dev/null 2>&1 ||
        { timeout 120 apt-get update >/dev/null 2>&1 &&
          timeout 300 apt-get install -y --no-install-recommends $missing >/dev/null 2>&1; } ||
        skip "could not install: $missing"
fi
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x /usr/lib/cups/backend/cups-pdf ] && [ -f "$ppd" ] || skip "the cups-pdf backend or its PPD is missing"

dir=$(mktemp -d /tmp/qm-cups.XXXXXX) || skip "no temporary folder"
chmod 0755 "$dir"
mkdir -p "$dir"/{spool,cache,state,log,tmp,ppd,out,cups-pdf-spool}
chmod 0777 "$dir/out" "$dir/cups-pdf-spool"
chmod 1777 "$dir/tmp" # the filters run as lp
pdf_conf=/etc/cups/cups-pdf-$queue.conf
cupsd_pid=

cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    rm -f "$pdf_conf"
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
User lp
Group lp
SystemGroup root
EOF
# cups-pdf reads a configuration of its own for the queue: the files go into our folder.
mkdir -p /etc/cups
cat >"$pdf_conf" <<EOF
Out $dir/out
AnonDirName $dir/out
Spool $dir/cups-pdf-spool
Log $dir/log
UserUMask 0000
EOF

/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
cupsd_pid=$!
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$socket" ]; then
    reason=$(tail -n 3 "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')
    skip "the scheduler did not start: ${reason:-no message}"
fi

export CUPS_SERVER=$socket
/usr/sbin/lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" ||
    skip "the scheduler did not take the queue: $(tail -n 3 "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"

output=$(QM_CUPS_QUEUE=$queue QM_CUPS_OUTDIR=$dir/out "$test_program" --gtest_filter='RealCups.*' 2>&1)
status=$?
echo "$output"
# The test must have run, not skipped itself.
if [ "$status" -eq 0 ] && ! grep -q '^\[  PASSED  \] 1 test' <<<"$output" || grep -q '^\[  SKIPPED \]' <<<"$output"; then
    status=1
fi
if [ "$status" -ne 0 ]; then
    echo "--- scheduler log"
    tail -n 20 "$dir/log/error_log" 2>/dev/null
    tail -n 20 "$dir/log/cups-pdf_"*.log 2>/dev/null
fi
exit "$status"
