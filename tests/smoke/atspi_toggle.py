#!/usr/bin/env python3
"""A screen reader's side of the AT-SPI test, through pyatspi on the session bus it is started on.

  atspi_toggle.py registry             the registry answers (and is started if it was not)
  atspi_toggle.py toggle PID GOAL BOX  in the program of PID, the Goals table's cell named BOX in the row of
                                       the cell named GOAL takes its "Toggle" action
  atspi_toggle.py told PID GOAL BOX [LISTED]
                                       the same Toggle, once the row of the goal LISTED shows (when given); the
                                       cell the tick is announced on, read as a screen reader reads it once
                                       told, is GOAL's ticked BOX wherever its row went, or gone
  atspi_toggle.py all-row PID          hides the only category of the Categories list and shows it again by
                                       its Toggle: each time the All row is heard changing, and reads ticked
                                       exactly while every category is shown
  atspi_toggle.py popups PID PURPOSE=ENTRY...
                                       in the preferences window, a pop-up labelled PURPOSE reads ENTRY, the
                                       entry chosen, as its name, for each pair given
  atspi_toggle.py press PID WINDOW BUTTON
                                       the push button named BUTTON of the window named WINDOW, shown or not,
                                       takes its "Press" action; returns once the program has handled it
  atspi_toggle.py shows PID WINDOW [hidden]
                                       the window named WINDOW shows (or, with "hidden", no longer shows)

Each step waits for what it needs to show, up to a bound that only a program that never shows it reaches.
Prints what it did; exits with 0, or with 1 and the reason.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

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


def table_named(app, name, first=None):
    """The table named `name` (whose first row reads `first`, when given)."""
    def fits(a):
        if a is None or a.getRole() != pyatspi.ROLE_TABLE or a.name != name:
            return False
        return first is None or first in row_names(a.queryTable(), 0)
    return pyatspi.findDescendant(app, fits)


def row_names(cells, row):
    return [cells.getAccessibleAt(row, column).name for column in range(cells.nColumns)]


def row_with(table, goal, box):
    """The cell named `box` in the row that reads `goal`, or None."""
    cells = table.queryTable()
    for row in range(cells.nRows):
        found = [cells.getAccessibleAt(row, column) for column in range(cells.nColumns)]
        names = [cell.name for cell in found]
        if goal in names and box in names:
            return found[names.index(box)]
    return None


def is_checked(accessible):
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def toggle_cell(cell, what):
    action = cell.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    print(f"{what}: cell {cell.name!r}, checked {is_checked(cell)}, actions {names}")
    if "Toggle" not in names:
        sys.exit("the cell has no Toggle action")
    if not action.doAction(names.index("Toggle")):
        sys.exit("the Toggle action was refused")
    print(f"{what}: Toggle done")


def toggle(pid, goal, box):
    app = wait_for(f"the program {pid} on the accessibility bus", lambda: program(pid))
    goals = wait_for("the Goals table", lambda: table_named(app, "Goals"))
    toggle_cell(wait_for(f"the {box} cell of {goal}", lambda: row_with(goals, goal, box)), goal)


class Heard:
    """The ticks and unticks announced from now on, each with what its cell read as it was told."""

    def __init__(self, read):
        self.events = []
        self.read = read
        pyatspi.Registry.registerEventListener(self.on_event, "object:state-changed:checked")

    def on_event(self, event):
        self.events.append((event.source, event.detail1, self.read(event.source)))

    def wait(self, what, count):
        """Lets the told events arrive until `count` of them have; the program's own answer is the sign."""
        context = GLib.MainContext.default()
        end = time.monotonic() + BOUND
        while len(self.events) < count:
            while context.pending():
                context.iteration(False)
            if len(self.events) >= count:
                break
            if time.monotonic() > end:
                sys.exit(f"{what} was never announced")
            time.sleep(0.02)
        while context.pending():  # whatever else the same action told
            context.iteration(False)
        return self.events


def cell_reading(cell):
    """What a screen reader reads of a table's cell: its name, ticked or not, and the names of its row; or
    "gone" for a cell that no longer answers."""
    try:
        states = cell.getState()
        index = cell.getIndexInParent()
        if states.contains(pyatspi.STATE_DEFUNCT) or index < 0:
            return "gone"
        cells = cell.parent.queryTable()
        row = index // (cells.nColumns + 1) - 1
        ticked = "ticked" if states.contains(pyatspi.STATE_CHECKED) else "unticked"
        return f"{ticked} {cell.name!r} of the row {row_names(cells, row)}"
    except Exception:  # the program answers that it has no such object
        return "gone"


def told(pid, goal, box, listed=None):
    app = wait_for(f"the program {pid} on the accessibility bus", lambda: program(pid))
    goals = wait_for("the Goals table", lambda: table_named(app, "Goals"))
    if listed:
        wait_for(f"the row of {listed}", lambda: row_with(goals, listed, box))
    cell = wait_for(f"the {box} cell of {goal}", lambda: row_with(goals, goal, box))
    heard = Heard(cell_reading)
    toggle_cell(cell, goal)
    source, checked, reading = heard.wait(f"the tick of {goal}", 1)[0]
    print(f"{goal}: told {'ticked' if checked else 'unticked'}; the cell told reads: {reading}")
    again = cell_reading(source)
    print(f"{goal}: read again: {again}")
    for read in (reading, again):
        if read != "gone" and not (read.startswith(f"ticked {box!r} ") and repr(goal) in read):
            sys.exit(f"the tick of {goal} was announced on a cell that reads {read}")


def all_row(pid):
    app = wait_for(f"the program {pid} on the accessibility bus", lambda: program(pid))
    cats = wait_for("the Categories list", lambda: table_named(app, "Categories", "All"))
    cells = cats.queryTable()
    names = row_names(cells, 0)
    every = cells.getAccessibleAt(0, names.index("All"))
    if cells.nRows != 2:
        sys.exit(f"one category expected, {cells.nRows - 1} listed")
    category = cells.getAccessibleAt(1, names.index("All"))
    print(f"All: ticked {is_checked(every)}; {category.name}: ticked {is_checked(category)}")
    heard = Heard(lambda source: source.name)
    for shown in (False, True):
        before = len(heard.events)
        toggle_cell(category, category.name)
        heard.wait(f"the {'showing' if shown else 'hiding'} of {category.name}", before + 1)
        told_all = [checked for source, checked, name in heard.events[before:] if name == "All"]
        print(f"{category.name} shown {shown}: All reads ticked {is_checked(every)}, told {told_all}")
        if is_checked(category) != shown:
            sys.exit(f"{category.name} reads ticked {is_checked(category)}")
        if is_checked(every) != shown:
            sys.exit(f"All reads ticked {is_checked(every)} while every category shown is {shown}")
        if told_all != [1 if shown else 0]:
            sys.exit(f"the All row's change was told as {told_all}")


def window_named(app, name):
    return next((window for window in children(app) if window and window.name == name), None)


def labels_of(accessible):
    return [relation.getTarget(k).name for relation in accessible.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for k in range(relation.getNTargets())]


def popups(pid, pairs):
    app = wait_for(f"the program {pid} on the accessibility bus", lambda: program(pid))
    window = wait_for("the preferences window", lambda: window_named(app, "Quillmarch Preferences"))
    found = pyatspi.findAllDescendants(window, lambda a: a is not None and a.getRole() == pyatspi.ROLE_COMBO_BOX)
    read = [(labels_of(popup), popup.name) for popup in found]
    for labels, name in read:
        print(f"pop-up labelled {labels}: named {name!r}")
    for pair in pairs:
        purpose, entry = pair.split("=", 1)
        if not any(purpose in labels and name == entry for labels, name in read):
            sys.exit(f"no pop-up labelled {purpose!r} reads {entry!r}")


def press(pid, window_name, button):
    app = wait_for(f"the program {pid} on the accessibility bus", lambda: program(pid))
    window = wait_for(f"the window {window_name}", lambda: window_named(app, window_name))
    target = wait_for(f"the button {button}", lambda: pyatspi.findDescendant(
        window, lambda a: a is not None and a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == button))
    action = target.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    shown = window.getState().contains(pyatspi.STATE_SHOWING)
    print(f"{window_name} (showing {shown}): {button}: actions {names}")
    if "Press" not in names:
        sys.exit("the button has no Press action")
    action.doAction(names.index("Press"))

    # A push button takes a press as a click animated for a moment, and is up again once the click is handled
    # (or gone, with a window the click closed for good).
    def pressed():
        try:
            states = target.getState()
        except Exception:
            return False
        return states.contains(pyatspi.STATE_PRESSED) and not states.contains(pyatspi.STATE_DEFUNCT)
    animated = pressed()
    wait_for(f"the end of the press of {button}", lambda: not pressed())
    print(f"{window_name}: {button}: pressed in {animated}, handled")


def shows(pid, window_name, hidden):
    app = wait_for(f"the program {pid} on the accessibility bus", lambda: program(pid))

    def showing():
        window = window_named(app, window_name)  # a window closed for good is no longer listed
        return window is not None and window.getState().contains(pyatspi.STATE_SHOWING)
    wait_for(f"the window {window_name} {'hidden' if hidden else 'shown'}", lambda: showing() != hidden)
    print(f"{window_name}: {'hidden' if hidden else 'shown'}")


def main(args):
    if args[:1] == ["registry"]:
        desktop = wait_for("the registry's desktop", lambda: pyatspi.Registry.getDesktop(0))
        print(f"registry: desktop {desktop.name!r} with {desktop.childCount} programs")
    elif args[:1] == ["toggle"] and len(args) == 4:
        toggle(int(args[1]), args[2], args[3])
    elif args[:1] == ["told"] and len(args) in (4, 5):
        told(int(args[1]), args[2], args[3], *args[4:])
    elif args[:1] == ["all-row"] and len(args) == 2:
        all_row(int(args[1]))
    elif args[:1] == ["popups"] and len(args) >= 3:
        popups(int(args[1]), args[2:])
    elif args[:1] == ["press"] and len(args) == 4:
        press(int(args[1]), args[2], args[3])
    elif args[:1] == ["shows"] and len(args) in (3, 4):
        shows(int(args[1]), args[2], args[3:] == ["hidden"])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
