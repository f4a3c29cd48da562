#!/usr/bin/python3
"""A stand-in freedesktop clipboard manager on the X server in $DISPLAY.

It owns the selection CLIPBOARD_MANAGER. When a quitting program asks it to save the clipboard
(a request for the target SAVE_TARGETS), it fetches the clipboard's text from that program as a
real manager does, and writes one line per event to the log: "ready", "SAVE_TARGETS" and
"saved <text>". With --silent it never answers, like a manager that hangs.
Usage: clipboard_manager.py LOG [--silent]
"""
import sys
import time

from Xlib import X, display
from Xlib.protocol import event

log_path = sys.argv[1]
silent = "--silent" in sys.argv[2:]

screen_display = display.Display()
window = screen_display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)


def atom(name):
    return screen_display.intern_atom(name)


MANAGER = atom("CLIPBOARD_MANAGER")
SAVE_TARGETS = atom("SAVE_TARGETS")
CLIPBOARD = atom("CLIPBOARD")
TARGETS = atom("TARGETS")
UTF8_STRING = atom("UTF8_STRING")
FETCHED = atom("STAND_IN_FETCHED")
ATOM = atom("ATOM")


def log(line):
    with open(log_path, "a", encoding="utf-8") as out:
        out.write(line + "\n")


def fetch_clipboard_text():
    """The clipboard's text as UTF-8, or None when its owner gives none within 2 s."""
    window.convert_selection(CLIPBOARD, UTF8_STRING, FETCHED, X.CurrentTime)
    screen_display.flush()
    for _ in range(200):
        while screen_display.pending_events():
            notify = screen_display.next_event()
            if notify.type == X.SelectionNotify and notify.selection == CLIPBOARD:
                if notify.property == X.NONE:
                    return None
                reply = window.get_full_property(FETCHED, X.AnyPropertyType)
                return bytes(reply.value).decode("utf-8", "replace") if reply else None
        screen_display.sync()
        time.sleep(0.01)
    return None


def answer(request, property_atom):
    notify = event.SelectionNotify(
        time=request.time,
        requestor=request.requestor,
        selection=request.selection,
        target=request.target,
        property=property_atom,
    )
    request.requestor.send_event(notify)
    screen_display.flush()


window.set_selection_owner(MANAGER, X.CurrentTime)
screen_display.sync()
if screen_display.get_selection_owner(MANAGER) != window:
    sys.exit("could not own CLIPBOARD_MANAGER")
log("ready")

while True:
    request = screen_display.next_event()
    if request.type != X.SelectionRequest or request.selection != MANAGER:
        continue
    if request.target == TARGETS:
        request.requestor.change_property(
            request.property, ATOM, 32, [TARGETS, SAVE_TARGETS]
        )
        answer(request, request.property)
    elif request.target == SAVE_TARGETS:
        log("SAVE_TARGETS")
        if silent:
            continue
        text = fetch_clipboard_text()
        log("saved " + ("(nothing)" if text is None else text))
        answer(request, request.property)
    else:
        answer(request, X.NONE)
