#!/usr/bin/python3
"""The fingerprint against a same-user program that moves the focus away after every key.

Runs the real program on its own Xvfb inside a private D-Bus session with the AT-SPI bus and
types a master password one key at a time. After each key a second program takes the focus out
of the field and reads the fingerprint's description and name, as an attacker that wants the
fingerprint of every prefix would: first by AT-SPI's GrabFocus on the Hide box, then by giving
the X focus to a window of its own. Neither may draw a fingerprint; the user's Tab then does.

Usage: atspi_fingerprint_focus.py path/to/varnik   (atspisession.py says what it needs).
"""

import ctypes
import ctypes.util
import subprocess
import sys

# The harness beside this script is imported from the source tree, which no test writes into.
sys.dont_write_bytecode = True

from atspisession import (MAIN_TITLE, Atspi, GLib, abort, check,  # noqa: E402
                          enter_private_session, find, finish, focus, keys, running, settle,
                          skip, type_text, wait_for)

MASTER = "Kq7vXz9w"
BADGE_NAME = "Master password fingerprint"


class ThiefWindow:
    """A plain X window of the test's own, the second program's, which can take the X focus."""

    def __init__(self):
        path = ctypes.util.find_library("X11")
        if path is None:
            skip("libX11 is missing")
        xlib = ctypes.CDLL(path)
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
        xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                             ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                             ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        xlib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xlib = xlib
        self.display = xlib.XOpenDisplay(None)
        if not self.display:
            abort("the second program connected to the X server")
        self.window = xlib.XCreateSimpleWindow(self.display, xlib.XDefaultRootWindow(self.display),
                                               700, 500, 200, 100, 0, 0, 0xffffff)
        xlib.XMapWindow(self.display, self.window)
        xlib.XSync(self.display, 0)

    def take_focus(self):
        subprocess.run(["xdotool", "windowfocus", "--sync", str(self.window)], check=True,
                       timeout=15)

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def has_state(node, state):
    try:
        node.clear_cache()
        return node.get_state_set().contains(state)
    except GLib.Error:
        return False


def focused(node):
    return has_state(node, Atspi.StateType.FOCUSED)


def badge_texts(badge):
    """What the badge tells the bus now, read afresh rather than from the client's cache."""
    badge.clear_cache()
    return badge.get_name(), badge.get_description()


def main():
    program = enter_private_session()
    with running(program, strings="a\n") as varnik:
        field = wait_for(20, lambda: find(
            varnik.application, lambda node: node.get_role() == Atspi.Role.PASSWORD_TEXT))
        hide = find(varnik.application, lambda node: node.get_role() == Atspi.Role.CHECK_BOX
                    and node.get_name() == "Hide")
        badge = find(varnik.application, lambda node: node.get_role() == Atspi.Role.IMAGE
                     and node.get_name() == BADGE_NAME)
        if None in (field, hide, badge):
            abort("the password field, the Hide box and the fingerprint are on the bus",
                  repr((field, hide, badge)))

        described = []

        def record(event):
            try:
                if event.source.get_role() == Atspi.Role.IMAGE:
                    described.append(event.source.get_description())
            except GLib.Error:
                pass

        listener = Atspi.EventListener.new(record)
        listener.register("object:property-change:accessible-description")
        listener.register("object:property-change:accessible-name")
        settle(1.0)
        thief = ThiefWindow()

        def grab_focus_on_hide():
            Atspi.Component.grab_focus(hide)
            return wait_for(5, lambda: focused(hide))

        def grab_focus_back():
            Atspi.Component.grab_focus(field)
            return wait_for(5, lambda: focused(field))

        def steal_x_focus():
            thief.take_focus()
            return wait_for(5, lambda: not focused(field))

        def give_x_focus_back():
            focus(MAIN_TITLE)
            return wait_for(5, lambda: focused(field))

        attacks = [("AT-SPI GrabFocus on the Hide box", grab_focus_on_hide, grab_focus_back),
                   ("a second X window taking the X focus", steal_x_focus, give_x_focus_back)]

        focus(MAIN_TITLE)
        if not wait_for(10, lambda: focused(field)):
            abort("the focus starts in the password field")
        for how, take, give_back in attacks:
            del described[:]
            seen = []
            moved = 0
            for key in MASTER:
                type_text(key)
                if take():
                    moved += 1
                # Time for a fingerprint to be drawn and described, were it drawn.
                settle(0.3)
                seen.append(badge_texts(badge))
                if not give_back():
                    abort("the focus came back to the field after " + how)
            check(moved == len(MASTER), "the focus left the field after every key by " + how,
                  "%d of %d times" % (moved, len(MASTER)))
            leaked = [texts for texts in seen if texts != (BADGE_NAME, "")]
            check(not leaked, "no fingerprint is told after " + how,
                  "%d times, first %r" % (len(leaked), leaked[:1]))
            announced = [words for words in described if words]
            check(not announced, "no fingerprint was announced after " + how,
                  "%d times, first %r" % (len(announced), announced[:1]))
            # A fresh password for the next attack.
            keys("ctrl+a", "Delete")
            settle(0.3)

        type_text(MASTER)
        keys("Tab")
        told = wait_for(10, lambda: badge_texts(badge)[1])
        check(bool(told), "the fingerprint is told once the user leaves the field with Tab",
              repr(badge_texts(badge)))

        listener.deregister("object:property-change:accessible-description")
        listener.deregister("object:property-change:accessible-name")
        thief.close()
    finish()


if __name__ == "__main__":
    main()
