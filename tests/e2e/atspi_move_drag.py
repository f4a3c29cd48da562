#!/usr/bin/python3
"""Drag and drop in the tree, with the mouse on a real X server, as a user moves a string.

Runs the real program on its own Xvfb inside a private D-Bus session, finds the rows on the
accessibility bus to learn where they are on screen, and drags one string onto a group with
xdotool: the string must end up in the group, and nowhere else (no copy left at its old place, and
no row removed by the view after the drop). Ctrl+S writes the file that the test reads; Ctrl+Z
takes the move back, and the next save writes the file as it was.

Usage: atspi_move_drag.py path/to/varnik   (atspisession.py says what it needs).
"""

import os
import subprocess
import sys

# The harness beside this script is imported from the source tree, which no test writes into.
sys.dont_write_bytecode = True

from atspisession import (MAIN_TITLE, Atspi, abort, check,  # noqa: E402
                          enter_private_session, find, finish, focus, keys, running, settle,
                          wait_for)

STRINGS = "Mail\n    gmx.net\nShops\n    shop1\nNews\n"
MOVED = "Mail\n    gmx.net\n    News\nShops\n    shop1\n"


def row(application, name):
    """The tree's row of the string, with its place on screen; None while it is not shown."""
    tree = find(application, lambda node: node.get_role() in (Atspi.Role.TREE,
                                                               Atspi.Role.TREE_TABLE))
    if tree is None:
        return None
    return find(tree, lambda node: node.get_name() == name
                and node.get_role() in (Atspi.Role.TABLE_CELL, Atspi.Role.TREE_ITEM))


def centre(node):
    extents = node.get_extents(Atspi.CoordType.SCREEN)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def mouse(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=15)


def drag(source, target):
    """Presses on the source, moves past the drag distance in small steps, as a hand does, and
    lets go on the target."""
    (x, y), (to_x, to_y) = centre(source), centre(target)
    mouse("mousemove", "--sync", str(x), str(y))
    mouse("mousedown", "1")
    steps = 12
    for step in range(1, steps + 1):
        mouse("mousemove", "--sync", str(x + (to_x - x) * step // steps),
              str(y + (to_y - y) * step // steps))
        settle(0.03)
    settle(0.3)
    mouse("mouseup", "1")


def saved_strings(process, application):
    """Saves with Ctrl+S, answers the box, and returns the file as written."""
    focus(MAIN_TITLE)
    keys("ctrl+s")
    box = wait_for(10, lambda: find(application, lambda node:
                                    node.get_role() in (Atspi.Role.DIALOG, Atspi.Role.ALERT)))
    if box is None:
        abort("the save showed its message box")
    keys("Return")
    settle(0.3)
    directory = os.readlink("/proc/%d/cwd" % process.pid)
    with open(os.path.join(directory, "varnikstrings.txt")) as strings_file:
        return strings_file.read()


def main():
    program = enter_private_session()
    with running(program, strings=STRINGS) as varnik:
        focus(MAIN_TITLE)
        source = wait_for(15, lambda: row(varnik.application, "News"))
        target = wait_for(15, lambda: row(varnik.application, "Mail"))
        if source is None or target is None:
            abort("the rows 'News' and 'Mail' are on the accessibility bus")
        drag(source, target)
        # The move is made once the drop is over, from the event loop.
        settle(0.5)
        check(saved_strings(varnik.process, varnik.application) == MOVED,
              "the dragged string is in the group, and only there")
        focus(MAIN_TITLE)
        keys("ctrl+z")
        settle(0.3)
        check(saved_strings(varnik.process, varnik.application) == STRINGS,
              "undo puts the string back where it was")
    finish()


main()
