#!/usr/bin/python3
"""End-to-end check of a weak password made from a string's own settings, as a screen reader
finds it: a string whose own settings make six digits gets its six-digit password, the strength
line beside the password tells that it has 20 bits and is weak, and the string's row tells that
its own settings make its password.

Usage: atspi_pin_strength.py path/to/varnik   (atspisession.py says what it needs).
"""

import re
import sys

# The harness beside this script is imported from the source tree, which no test writes into.
sys.dont_write_bytecode = True

from atspisession import (MAIN_TITLE, Atspi, GLib, abort, check,  # noqa: E402
                          enter_private_session, find, finish, focus, keys,
                          running, settle, type_text, wait_for)

MASTER = "Kq7vXz9w"
# Digits only, six of them, under SHA-256: a PIN site. The file is Latin-1, as the program
# writes it.
STRINGS = "pin site\t\xa7\xa7varnik hash=SHA-256 mode=grouped groups=0010000 length=6 set=\n" \
          "plain site\n"


def fresh(node):
    node.clear_cache()
    return node


def shown_text(node):
    try:
        return Atspi.Text.get_text(fresh(node), 0, -1)
    except GLib.Error:
        return ""


def main():
    program = enter_private_session()
    with running(program, strings=STRINGS.encode("latin-1")) as varnik:
        application = varnik.application
        display = wait_for(20, lambda: find(
            application, lambda node: node.get_role() == Atspi.Role.TEXT
            and node.get_name() == "Current Varnik Password"))
        if display is None:
            abort("the password display is on the bus")

        focus(MAIN_TITLE)
        # Tab makes the tree's first string current; Shift+Tab comes back to the field, and
        # Enter on the row makes its password.
        keys("Tab", "shift+Tab")
        type_text(MASTER)
        keys("Tab", "Return")
        made = wait_for(10, lambda: shown_text(display))
        check(re.fullmatch(r"[0-9]{6}", made or "") is not None,
              "the string's own settings make a password of six digits", repr(made))

        settle(0.5)
        line = find(application, lambda node: node.get_role() == Atspi.Role.LABEL
                    and node.get_name() == "Site password strength")
        if line is None:
            abort("the site password's strength line is on the bus")
        told = fresh(line).get_description()
        check("20 bits" in told and "Weak" in told,
              "the strength line beside the password tells 20 bits, weak", repr(told))

        row = find(application, lambda node: node.get_name() == "pin site"
                   and node.get_role() in (Atspi.Role.TABLE_CELL, Atspi.Role.TREE_ITEM))
        own = fresh(row).get_description() if row is not None else None
        check(bool(own) and "Own settings" in own,
              "the row tells that its own settings make its password", repr(own))
    finish()


if __name__ == "__main__":
    main()
