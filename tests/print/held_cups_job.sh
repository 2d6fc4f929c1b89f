#!/usr/bin/env bash
# Sends a booklet job to a real CUPS scheduler and reads the job's attributes back: a private cupsd with one
# stopped queue that accepts jobs, so that the job waits in the scheduler with the attributes it was sent.
# Then the HeldCupsJob test of the given test program runs. Nothing outside the scheduler's temporary folder
# is changed. When no scheduler can be started the test is skipped (exit 77), saying why.
set -uo pipefail
# shellcheck source=private_cupsd.sh
source "$(dirname "$0")/private_cupsd.sh"

test_program=${1:?usage: held_cups_job.sh <test_print program>}
queue=qmheld

[ -x /usr/sbin/cupsd ] || skip "no CUPS scheduler (cups-daemon) installed"
[ -x /usr/sbin/lpadmin ] && [ -x /usr/sbin/cupsaccept ] || skip "no CUPS admin tools (cups-client) installed"

make_cups_dir qm-cups-held
# As root the scheduler drops to lp for its helpers; otherwise it runs as the user who started it.
if [ "$(id -u)" -eq 0 ]; then
    identity=$'User lp\nGroup lp\nSystemGroup root'
else
    identity="SystemGroup $(id -gn)"
fi
start_cupsd "FileDevice Yes"$'\n'"$identity"

# A queue with a generic driver (a raw one where drivers are gone) that writes nowhere; it is never
# started, so jobs stay pending, but it accepts them.
/usr/sbin/lpadmin -p "$queue" -v file:///dev/null -m drv:///sample.drv/generic.ppd >/dev/null 2>&1 ||
    /usr/sbin/lpadmin -p "$queue" -v file:///dev/null >/dev/null 2>&1 ||
    skip "the scheduler did not take the queue: $(scheduler_said)"
/usr/sbin/cupsdisable "$queue" && /usr/sbin/cupsaccept "$queue" ||
    skip "the queue could not be set to hold its jobs"

QM_CUPS_HELD_QUEUE=$queue run_one_test "$test_program" --gtest_filter='HeldCupsJob.*'
