#!/usr/bin/env python3
"""A screen reader's side of the AT-SPI test, through pyatspi on the session bus it is started on.

  atspi_toggle.py registry             the registry answers (and is started if it was not)
  atspi_toggle.py toggle PID GOAL BOX  in the program of PID, the Goals table's cell named BOX in the row of
                                       the cell named GOAL takes its "Toggle" action

Each step waits for what it needs to show, up to a bound that only a program that never shows it reaches.
Prints what it did; exits with 0, or with 1 and the reason.
"""
import sys
import time

import pyatspi

BOUND = 90  # seconds


def wait_for(what, find):
    end = time.monotonic() + BOUND
    while True:
        try:
            found = find()
        except Exception as error:  # an object may go while it is read: read again
            found, last = None, error
        else:
            last = None
        if found:
            return found
        if time.monotonic() > end:
            sys.exit(f"{what} never showed{f' ({last})' if last else ''}")
        time.sleep(0.1)


def children(accessible):
    return [accessible.getChildAtIndex(k) for k in range(accessible.childCount)]


def program(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in children(desktop) if app and app.get_process_id() == pid), None)


def table_named(app, name):
    return pyatspi.findDescendant(app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_TABLE
                                  and a.name == name)


def row_with(table, goal, box):
    """The cell named `box` in the row that reads `goal`, or None."""
    cells = table.queryTable()
    for row in range(cells.nRows):
        found = [cells.getAccessibleAt(row, column) for column in range(cells.nColumns)]
        names = [cell.name for cell in found]
        if goal in names and box in names:
            return found[names.index(box)]
    return None


def toggle(pid, goal, box):
    app = wait_for(f"the program {pid} on the accessibility bus", lambda: program(pid))
    goals = wait_for("the Goals table", lambda: table_named(app, "Goals"))
    cell = wait_for(f"the {box} cell of {goal}", lambda: row_with(goals, goal, box))
    action = cell.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    checked = cell.getState().contains(pyatspi.STATE_CHECKED)
    print(f"{goal}: cell {cell.name!r}, checked {checked}, actions {names}")
    if "Toggle" not in names:
        sys.exit("the cell has no Toggle action")
    if not action.doAction(names.index("Toggle")):
        sys.exit("the Toggle action was refused")
    print(f"{goal}: Toggle done")


def main(args):
    if args[:1] == ["registry"]:
        desktop = wait_for("the registry's desktop", lambda: pyatspi.Registry.getDesktop(0))
        print(f"registry: desktop {desktop.name!r} with {desktop.childCount} programs")
    elif args[:1] == ["toggle"] and len(args) == 4:
        toggle(int(args[1]), args[2], args[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
