#!/usr/bin/env bash
# Prints a booklet once through a real CUPS scheduler: a private cupsd, started here on a socket of its own
# with one queue whose backend (cups-pdf) writes PDF files, then the RealCups test of the given test program,
# which checks the printed file with qpdf. The scheduler is stopped and everything removed at the end.
# When there can be no such scheduler the test is skipped (exit 77), saying why.
set -uo pipefail
# shellcheck source=private_cupsd.sh
source "$(dirname "$0")/private_cupsd.sh"

test_program=${1:?usage: real_cups.sh <test_print program>}
queue=qmtest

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

make_cups_dir qm-cups
dir=$cups_dir
mkdir -p "$dir"/{out,cups-pdf-spool}
chmod 0777 "$dir/out" "$dir/cups-pdf-spool"
pdf_conf=/etc/cups/cups-pdf-$queue.conf
cups_cleanup_files+=("$pdf_conf")
# cups-pdf reads a configuration of its own for the queue: the files go into our folder.
mkdir -p /etc/cups
cat >"$pdf_conf" <<EOF
Out $dir/out
AnonDirName $dir/out
Spool $dir/cups-pdf-spool
Log $dir/log
UserUMask 0000
EOF

start_cupsd $'User lp\nGroup lp\nSystemGroup root'

/usr/sbin/lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" ||
    skip "the scheduler did not take the queue: $(scheduler_said)"

QM_CUPS_QUEUE=$queue QM_CUPS_OUTDIR=$dir/out run_one_test "$test_program" --gtest_filter='RealCups.*'
