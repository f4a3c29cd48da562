#!/usr/bin/python3
"""Actions over the accessibility bus against the master password, as a same-user program sends
them: only the user's own hand unticks Hide or finishes the password.

Runs the real program on its own Xvfb inside a private D-Bus session with the AT-SPI bus and
types a master password. A second program then carries out every action that the Hide box
offers on the bus (another program could untick it and take a screenshot of the password in
clear): Hide stays ticked. It then presses Make Varnik through the bus, as it could after every
key the user types: the password is made, as for a screen reader's user, but no fingerprint of
it is told. The user's own Space on the button then tells it.

Usage: atspi_actions.py path/to/varnik   (atspisession.py says what it needs).
"""

import sys
import warnings

# get_action_name is the name Debian 12's bindings have; later ones call it get_name.
warnings.filterwarnings("ignore", category=DeprecationWarning)

# The harness beside this script is imported from the source tree, which no test writes into.
sys.dont_write_bytecode = True

from atspisession import (MAIN_TITLE, Atspi, GLib, abort, check,  # noqa: E402
                          enter_private_session, find, finish, focus, keys, running, settle,
                          type_text, wait_for)

MASTER = "Kq7vXz9w"
BADGE_NAME = "Master password fingerprint"


def fresh(node):
    node.clear_cache()
    return node


def checked(node):
    try:
        return fresh(node).get_state_set().contains(Atspi.StateType.CHECKED)
    except GLib.Error:
        return None


def shown_text(node):
    try:
        return Atspi.Text.get_text(fresh(node), 0, -1)
    except GLib.Error:
        return ""


def description(node):
    try:
        return fresh(node).get_description()
    except GLib.Error:
        return None


def main():
    program = enter_private_session()
    with running(program, strings="a\n") as varnik:
        application = varnik.application
        field = wait_for(20, lambda: find(
            application, lambda node: node.get_role() == Atspi.Role.PASSWORD_TEXT))
        hide = find(application, lambda node: node.get_role() == Atspi.Role.CHECK_BOX
                    and node.get_name() == "Hide")
        make = find(application, lambda node: node.get_role() == Atspi.Role.PUSH_BUTTON
                    and node.get_name() == "Make Varnik")
        badge = find(application, lambda node: node.get_role() == Atspi.Role.IMAGE
                     and node.get_name() == BADGE_NAME)
        display = find(application, lambda node: node.get_role() == Atspi.Role.TEXT
                       and node.get_name() == "Current Varnik Password")
        if None in (field, hide, make, badge, display):
            abort("the field, Hide, Make Varnik, the fingerprint and the display are on the bus",
                  repr((field, hide, make, badge, display)))

        focus(MAIN_TITLE)
        # Tab makes the tree's first string current; Shift+Tab comes back to the field.
        keys("Tab", "shift+Tab")
        type_text(MASTER)
        settle(0.5)
        check(checked(hide) is True, "Hide is ticked at start")

        names = [Atspi.Action.get_action_name(hide, index)
                 for index in range(Atspi.Action.get_n_actions(hide))]
        for index, name in enumerate(names):
            Atspi.Action.do_action(hide, index)
            # Qt carries out a press a moment later.
            settle(0.5)
            check(checked(hide) is True, "Hide stays ticked after its action '%s'" % name)
        check("Toggle" not in names and "Press" not in names,
              "Hide offers no action that would change it", repr(names))
        check(fresh(field).get_role() == Atspi.Role.PASSWORD_TEXT,
              "the field stays a password text")

        press = [index for index in range(Atspi.Action.get_n_actions(make))
                 if Atspi.Action.get_action_name(make, index) == "Press"]
        if not press:
            abort("Make Varnik offers its Press action on the bus")
        Atspi.Action.do_action(make, press[0])
        made = wait_for(10, lambda: shown_text(display))
        check(bool(made) and len(made) == 16,
              "Make Varnik pressed through the bus makes the password", repr(made))
        settle(0.5)
        check(description(badge) == "",
              "Make Varnik pressed through the bus tells no fingerprint", repr(description(badge)))

        Atspi.Component.grab_focus(make)
        wait_for(5, lambda: fresh(make).get_state_set().contains(Atspi.StateType.FOCUSED))
        keys("space")
        told = wait_for(10, lambda: description(badge))
        check(bool(told), "the user's own Space on Make Varnik tells the fingerprint", repr(told))
    finish()


if __name__ == "__main__":
    main()
