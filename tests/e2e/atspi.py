#!/usr/bin/python3
"""Reads the game's window as a screen reader does, over AT-SPI.
  atspi.py PID controls   one line per named control: role, name, check state
  atspi.py PID screen     the text of the play area, as it reads now
  atspi.py PID where ROLE NAME        x y width height on the screen of the first
                                      showing control with that role and name
  atspi.py PID description ROLE NAME  the description of that control, shown or not
  atspi.py PID names ROLE             the name of every showing control of that role
  atspi.py PID rows NAME              the cells of the table NAME, a line per row
                                      with its cells separated by '|'
  atspi.py PID cell NAME ROW COLUMN   where that cell of the table NAME is, as where
  atspi.py PID told SECONDS           for SECONDS, the text each change of a
                                      text of the game inserts, a line each,
                                      after a first line "listening"
Exits 1 while the game has not reached the accessibility bus, or when the
control is not there (or not showing where its place is asked)."""
import sys

import pyatspi
from gi.repository import GLib


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def find(app, role, name):
    for acc in walk(app):
        if acc.getRoleName() == role and acc.name == name:
            return acc
    return None


def where(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if not showing(acc) or box.width <= 0 or box.height <= 0:
        return 1
    print(box.x, box.y, box.width, box.height)
    return 0


def told(pid, seconds):
    """What a screen reader is told: the game's text changes, as they come."""
    def heard(event):
        try:
            if event.host_application.get_process_id() != pid:
                return
        except Exception:
            return
        print(event.any_data, flush=True)

    pyatspi.Registry.registerEventListener(heard, "object:text-changed:insert")
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    return 0


def main():
    pid, what = int(sys.argv[1]), sys.argv[2]
    if what == "told":
        return told(pid, float(sys.argv[3]))
    app = application(pid)
    if app is None:
        return 1
    if what == "controls":
        for acc in walk(app):
            role = acc.getRoleName()
            if role in ("application", "filler", "separator", "popup menu", "menu bar"):
                continue
            if role in ("frame", "image", "label") and not showing(acc):
                continue
            checked = acc.getState().contains(pyatspi.STATE_CHECKED)
            print(f"{role}|{acc.name}" + ("|checked" if checked else ""))
    elif what == "screen":
        for acc in walk(app):
            if acc.getRoleName() == "label" and showing(acc) and acc.parent.getRoleName() == "frame":
                try:
                    text = acc.queryText()
                except NotImplementedError:
                    continue
                print(text.getText(0, -1))
                return 0
        return 1
    elif what == "where":
        acc = find(app, sys.argv[3], sys.argv[4])
        return 1 if acc is None else where(acc)
    elif what == "description":
        acc = find(app, sys.argv[3], sys.argv[4])
        if acc is None:
            return 1
        print(acc.description)
    elif what == "names":
        for acc in walk(app):
            if acc.getRoleName() == sys.argv[3] and showing(acc):
                print(acc.name)
    elif what in ("rows", "cell"):
        acc = find(app, "table", sys.argv[3])
        if acc is None:
            return 1
        table = acc.queryTable()
        if what == "cell":
            return where(table.getAccessibleAt(int(sys.argv[4]), int(sys.argv[5])))
        for row in range(table.nRows):
            print("|".join(table.getAccessibleAt(row, column).name for column in range(table.nColumns)))
    return 0


sys.exit(main())
