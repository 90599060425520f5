#!/usr/bin/python3
"""Reads the game's window as a screen reader does, over AT-SPI.
  atspi.py PID controls   one line per named control: role, name, check state
  atspi.py PID screen     the text of the play area, as it reads now
Exits 1 while the game has not reached the accessibility bus."""
import sys

import pyatspi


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


def main():
    pid, what = int(sys.argv[1]), sys.argv[2]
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
    return 0


sys.exit(main())
