#!/usr/bin/python3
"""Find, own settings and the tree commands, read back as a screen reader reads the tree.

Runs the real program on its own Xvfb inside a private D-Bus session with the accessibility bus
attached, every Qt warning fatal (launch.sh). It walks through the find field (open, type, a text
that matches nothing, close), Settings for This String (own settings, OK, and back) and the tree
commands by their keys (Insert Row, Insert Child, Remove Row, Cut and Paste, Move Up and Down),
then undoes every step and redoes it again. After each step it reads the tree over AT-SPI: the
rows in the order shown, the row that is current, where the keyboard is, and a row's
description; a model of the tree beside the test says what each step must leave. At the end the
file saved is the model's tree, and the program quits with exit code 0.

Usage: atspi_tree_walk.py path/to/varnik   (atspisession.py says what it needs).
"""

import os
import sys
import time
import warnings

# get_action_iface is the name Debian 12's bindings have; later ones call it get_action.
warnings.filterwarnings("ignore", category=DeprecationWarning)

# The harness beside this script is imported from the source tree, which no test writes into.
sys.dont_write_bytecode = True

from atspisession import (MAIN_TITLE, Atspi, GLib, abort, check,  # noqa: E402
                          children, enter_private_session, find, finish, focus, keys,
                          quit_program, running, settle, type_text, wait_for)

STRINGS = ("Mail\n    gmx.net\n    web.de\n"
           "Banking\n    Bank A\n    Bank B\n"
           "Shops\n    shop1\n")
NEW = "[No data]"
NO_MATCH = "No string contains this"
FIND_FIELD_NAME = "Find a public string"
SETTINGS_TITLE = "Settings for This String"
# Long enough for the view's expanding animation and a bus round trip on a loaded machine.
STEP_TIME = 10


class Node:
    def __init__(self, name, parent=None):
        self.name = name
        self.description = ""
        self.parent = parent
        self.children = []

    def row(self):
        return self.parent.children.index(self)

    def path(self):
        return [] if self.parent is None else self.parent.path() + [self.row()]

    def descendants(self):
        for child in self.children:
            yield child
            yield from child.descendants()


class Tree:
    """What the window must show: the strings, the groups the view shows open, the current string.
    The commands work as the program's do, by the rows from the top down, so that each can be
    undone and redone after the others."""

    def __init__(self, text):
        self.root = Node(None)
        stack = [self.root]
        for line in text.splitlines():
            name = line.lstrip(" ")
            depth = (len(line) - len(name)) // 4
            del stack[depth + 1:]
            node = Node(name, stack[-1])
            stack[-1].children.append(node)
            stack.append(node)
        self.expanded = set()
        self.current = None

    def at(self, path):
        node = self.root
        for row in path:
            node = node.children[row]
        return node

    def by_name(self, name):
        return next(node for node in self.root.descendants() if node.name == name)

    def set_current(self, node):
        """A row made current is in sight: the groups above it open."""
        self.current = node
        parent = node.parent if node is not None else None
        while parent is not None and parent is not self.root:
            self.expanded.add(parent)
            parent = parent.parent

    def insert(self, node, parent, row):
        node.parent = parent
        parent.children.insert(row, node)

    def take(self, node):
        """A row out of the view: it and the rows below it come back closed."""
        node.parent.children.remove(node)
        self.expanded.discard(node)
        self.expanded.difference_update(node.descendants())

    def move(self, node, parent, row):
        """A moved row keeps its open groups."""
        node.parent.children.remove(node)
        self.insert(node, parent, row)

    def shown(self, node=None):
        node = node or self.root
        for child in node.children:
            yield child
            if child in self.expanded:
                yield from self.shown(child)

    def shown_names(self):
        return [node.name for node in self.shown()]

    def below(self, step):
        """The row Down (1) or Up (-1) makes current."""
        rows = list(self.shown())
        index = rows.index(self.current) + step
        if 0 <= index < len(rows):
            self.current = rows[index]

    def left(self):
        """Left closes the current group when it is open, else goes up to its group."""
        if self.current in self.expanded and self.current.children:
            self.expanded.discard(self.current)
        elif self.current.parent is not self.root:
            self.current = self.current.parent

    def file_text(self):
        return "".join("    " * (len(node.path()) - 1) + node.name + "\n"
                       for node in self.root.descendants())


# The commands, as undoable steps; each keeps rows, not nodes, as the program's do.
class InsertRow:
    def __init__(self, tree):
        self.current = tree.current.path()

    def redo(self, tree):
        current = tree.at(self.current)
        row = Node(NEW)
        tree.insert(row, current.parent, current.row() + 1)
        tree.set_current(row)

    def undo(self, tree):
        current = tree.at(self.current)
        tree.take(current.parent.children[current.row() + 1])
        tree.set_current(current)


class InsertChild:
    def __init__(self, tree):
        self.parent = tree.current.path()

    def redo(self, tree):
        child = Node(NEW)
        tree.insert(child, tree.at(self.parent), 0)
        tree.set_current(child)

    def undo(self, tree):
        parent = tree.at(self.parent)
        tree.take(parent.children[0])
        tree.set_current(parent)


class ChangeValue:
    """A text typed into a row's editor, or the row's own settings (its description)."""

    def __init__(self, tree, attribute, after):
        self.path = tree.current.path()
        self.attribute = attribute
        self.before = getattr(tree.current, attribute)
        self.after = after

    def apply(self, tree, value):
        node = tree.at(self.path)
        setattr(node, self.attribute, value)
        tree.set_current(node)

    def redo(self, tree):
        self.apply(tree, self.after)

    def undo(self, tree):
        self.apply(tree, self.before)


class RemoveRow:
    def __init__(self, tree):
        self.path = tree.current.path()
        self.node = None

    def redo(self, tree):
        node = tree.at(self.path)
        if tree.current is node:
            # The view moves the current row off the removed one: to the next row beside it,
            # else the one before it, else up to its group.
            siblings = node.parent.children
            row = node.row()
            if row + 1 < len(siblings):
                tree.current = siblings[row + 1]
            elif row > 0:
                tree.current = siblings[row - 1]
            else:
                tree.current = node.parent if node.parent is not tree.root else None
        tree.take(node)
        self.node = node

    def undo(self, tree):
        tree.insert(self.node, tree.at(self.path[:-1]), self.path[-1])
        tree.set_current(self.node)


class Move:
    """Cut and Paste, Move Up and Move Down: row is the node's row under the new group once
    moved."""

    def __init__(self, tree, node, parent, row):
        self.path = node.path()
        self.parent = parent.path()
        self.row = row

    def redo(self, tree):
        node = tree.at(self.path)
        self.old_parent = node.parent.path()
        tree.move(node, tree.at(self.parent), self.row)
        self.moved = node.path()
        tree.set_current(node)

    def undo(self, tree):
        node = tree.at(self.moved)
        tree.move(node, tree.at(self.old_parent), self.path[-1])
        tree.set_current(tree.at(self.path))


# What the screen reader reads.
def fresh(node):
    node.clear_cache()
    return node


def states(node):
    try:
        return fresh(node).get_state_set()
    except GLib.Error:
        return None


def focused(node):
    node_states = states(node)
    return node_states is not None and node_states.contains(Atspi.StateType.FOCUSED)


def tree_on_bus(application):
    return find(application, lambda node: node.get_role() in (Atspi.Role.TREE,
                                                              Atspi.Role.TREE_TABLE))


class Reading:
    """One reading of the tree: the rows' names in order, the names of the rows the bus calls
    focused (the current one), and what has the keyboard."""

    def __init__(self, tree, keyboard):
        self.rows, self.current, self.descriptions = [], [], {}
        self.keyboard = keyboard
        fresh(tree)
        for cell in children(tree):
            cell_states = states(cell)
            if cell.get_role() != Atspi.Role.TABLE_CELL or cell_states is None:
                continue
            self.rows.append(cell.get_name())
            self.descriptions[cell.get_name()] = cell.get_description()
            if cell_states.contains(Atspi.StateType.FOCUSED):
                self.current.append(cell.get_name())

    def __repr__(self):
        return "rows %s, current %s, keyboard in %s" % (self.rows, self.current, self.keyboard)


def expected(tree, keyboard="tree"):
    current = [tree.current.name] if tree.current is not None else []
    return tree.shown_names(), current, keyboard


class Walk:
    """The program, the model of what it must show, and the steps done so far."""

    # How long the tree's row count must stay the same before the test reads the rows: the
    # program has then done what the keys asked. A row read while it goes would be a request for
    # an object that no longer is, which Qt warns about.
    QUIET = 0.3

    def __init__(self, varnik):
        self.varnik = varnik
        self.tree = Tree(STRINGS)
        self.done = []
        self.tree_node = wait_for(20, lambda: tree_on_bus(varnik.application))
        if self.tree_node is None:
            abort("the tree is on the accessibility bus")
        self.field = self.find_field()

    def find_field(self):
        """The find field lies inside the tree, which lists only its rows: a screen reader learns
        of it from the event that tells it took the keyboard. Only here does the test listen to
        events. While anyone listens, Qt hands each key to the accessibility registry first and
        warns when the reply takes longer than a tenth of a second, as it can on a loaded
        machine: so the field is opened through its menu entry over the bus, without a key, and
        the listener goes before the first key."""
        focused = []
        listener = Atspi.EventListener.new(
            lambda event: focused.append(event.source) if event.detail1 == 1 else None)
        listener.register("object:state-changed:focused")
        # The program learns of the listener through the registry: give that a moment.
        settle(1.0)
        entry = find(self.varnik.application, lambda node: node.get_role() == Atspi.Role.MENU_ITEM
                     and node.get_name() == "Find String…")
        if entry is None:
            abort("Strings > Find String… is on the accessibility bus")
        focus(MAIN_TITLE)
        entry.get_action_iface().do_action(0)
        field = wait_for(STEP_TIME, lambda: next(
            (source for source in focused if source.get_role() == Atspi.Role.TEXT
             and source.get_name() == FIND_FIELD_NAME), None))
        listener.deregister("object:state-changed:focused")
        settle(1.0)
        if field is None:
            abort("Find String… gives the keyboard to the field '%s'" % FIND_FIELD_NAME)
        return field

    def quiet(self):
        deadline = time.monotonic() + STEP_TIME
        count = None
        while time.monotonic() < deadline:
            last, count = count, fresh(self.tree_node).get_child_count()
            if count == last:
                return
            settle(self.QUIET)

    def alive(self):
        """A Qt warning ends the program: the test then stops at the step that made it."""
        if self.varnik.process.poll() is not None:
            abort("the program runs on", "it ended with %s" % self.varnik.process.returncode)

    def keyboard_in(self):
        if focused(self.tree_node):
            return "tree"
        if focused(self.field):
            return "find field"
        return None

    def read(self):
        self.quiet()
        try:
            return Reading(self.tree_node, self.keyboard_in())
        except GLib.Error as error:
            self.alive()
            abort("the tree can be read on the bus", str(error))

    def expect(self, description, rows, current, keyboard="tree"):
        """Waits until the bus tells what the step must leave, and checks it."""
        def as_wanted():
            reading = self.read()
            return (reading.rows, reading.current, reading.keyboard) == (rows, current, keyboard)

        shown = wait_for(STEP_TIME, as_wanted)
        self.alive()
        check(shown, description, "expected rows %s, current %s, keyboard in %s; read %r"
              % (rows, current, keyboard, self.read()))

    def expect_tree(self, description):
        self.expect(description, *expected(self.tree))

    def command(self, description, command, *key_names):
        """Runs a tree command by its keys and keeps it for undo."""
        focus(MAIN_TITLE)
        keys(*key_names)
        command.redo(self.tree)
        self.done.append((description, command))
        # The new node's editor has the keyboard: neither the tree nor the find field.
        opens_editor = isinstance(command, (InsertRow, InsertChild))
        self.expect(description, *expected(self.tree, None if opens_editor else "tree"))

    def description_of(self, name):
        return self.read().descriptions.get(name)


def find_steps(walk):
    tree = walk.tree
    # Finding the field left it open, with no row current.
    focus(MAIN_TITLE)
    keys("Escape")
    walk.expect_tree("Escape closes the find field opened from the menu, no row current")
    # Back to the master password field; Tab from there makes the tree's first row current.
    keys("shift+Tab", "Tab")
    tree.set_current(tree.root.children[0])
    walk.expect_tree("Tab: the first string is current, the groups closed")

    before = tree.current
    keys("ctrl+f")
    walk.expect("Ctrl+F: the find field has the keyboard, the tree unchanged",
                *expected(tree, "find field"))
    type_text("bank")
    # Matches and the groups above them, all open; strings go before groups, then the closest
    # and shortest match, then the first in the tree.
    walk.expect("'bank': Banking and its two banks, the first bank current",
                ["Banking", "Bank A", "Bank B"], ["Bank A"], "find field")
    type_text("x")
    walk.expect("'bankx' matches nothing: no row, and none current", [], [], "find field")
    field = fresh(walk.field)
    check(field.get_description() == NO_MATCH, "the find field tells '%s'" % NO_MATCH,
          repr(field.get_description()))
    check(Atspi.Text.get_text(field, 0, -1) == "",
          "the find field holds none of the text that matched nothing")
    # Remove Row while no row is shown must act on no string.
    keys("ctrl+r", "r")
    keys("Escape")
    tree.set_current(before)
    walk.expect_tree("Escape: every string back as before, the one current before it too; "
                     "Remove Row removed nothing while no row was shown")

    # A find taken with Escape leaves its match current, the focus in the tree.
    keys("ctrl+f")
    type_text("bank b")
    keys("Escape")
    tree.set_current(tree.by_name("Bank B"))
    walk.expect_tree("'bank b' and Escape: Bank B current, its group open")


def settings_dialog(walk, button):
    """Settings for This String on the current string: a choice by its mnemonic, then OK."""
    focus(MAIN_TITLE)
    keys("ctrl+shift+o")
    dialog = wait_for(STEP_TIME, lambda: find(
        walk.varnik.application, lambda node: node.get_role() == Atspi.Role.DIALOG
        and node.get_name() == SETTINGS_TITLE))
    if dialog is None:
        abort("Ctrl+Shift+O opens '%s'" % SETTINGS_TITLE)
    focus(SETTINGS_TITLE)
    keys(button)
    # A mnemonic clicks its button after a short animation.
    settle(0.3)
    keys("Return")
    gone = wait_for(STEP_TIME, lambda: find(
        walk.varnik.application, lambda node: node.get_role() == Atspi.Role.DIALOG
        and node.get_name() == SETTINGS_TITLE) is None)
    if not gone:
        abort("OK closes '%s'" % SETTINGS_TITLE)
    # Without a window manager the main window gets the keyboard back only when asked to.
    focus(MAIN_TITLE)


def settings_steps(walk):
    tree = walk.tree
    settings_dialog(walk, "alt+o")
    command = ChangeValue(tree, "description", "own")
    command.redo(tree)
    walk.done.append(("own settings for Bank B", command))
    walk.expect_tree("own settings for Bank B: the tree as it was")
    check((walk.description_of("Bank B") or "").startswith("Own settings: "),
          "the screen reader reads Bank B's own settings", repr(walk.description_of("Bank B")))

    settings_dialog(walk, "alt+u")
    command = ChangeValue(tree, "description", "")
    command.redo(tree)
    walk.done.append(("Bank B back on its group's settings", command))
    walk.expect_tree("Bank B back on the settings above: the tree as it was")
    check(not walk.description_of("Bank B"), "Bank B tells no own settings any more",
          repr(walk.description_of("Bank B")))


def tree_steps(walk):
    tree = walk.tree
    # The new row's editor opens at once; Escape keeps its name, and Up goes back to Bank B.
    walk.command("Insert Row after Bank B: a new row below it, current, its editor open",
                 InsertRow(tree), "ctrl+i", "r")
    keys("Escape")
    walk.expect_tree("Escape: the new row keeps its name")
    keys("Up")
    tree.below(-1)
    walk.expect_tree("Up: Bank B current")

    # The new child's editor opens at once: what is typed next names it.
    walk.command("Insert Child on Bank B: a new first child, current, its editor open",
                 InsertChild(tree), "ctrl+n")
    type_text("child")
    keys("Return")
    command = ChangeValue(tree, "name", "child")
    command.redo(tree)
    walk.done.append(("the new child named", command))
    walk.expect_tree("the child named as typed")

    # Down: past the child to the row Insert Row made.
    keys("Down")
    tree.below(1)
    walk.expect_tree("Down: the row Insert Row made is current")
    walk.command("Remove Row on it: gone, the row above it current", RemoveRow(tree),
                 "ctrl+r", "r")

    # Bank B, with its child, cut and pasted after Shops.
    keys("ctrl+x")
    cut = tree.current
    for _ in range(2):
        keys("Down")
        tree.below(1)
    walk.expect_tree("Ctrl+X on Bank B, Down twice: Shops current")
    target = tree.current
    walk.command("Ctrl+V: Bank B and its child after Shops, Bank B current",
                 Move(tree, cut, target.parent, target.row() + 1), "ctrl+v")

    node = tree.current
    walk.command("Move Up: Bank B above Shops",
                 Move(tree, node, node.parent, node.row() - 1), "ctrl+shift+Up")
    walk.command("Move Up again: Bank B above Banking",
                 Move(tree, node, node.parent, node.row() - 1), "ctrl+shift+Up")
    walk.command("Move Down: Bank B below Banking",
                 Move(tree, node, node.parent, node.row() + 1), "ctrl+shift+Down")

    # Into a closed group: the moved string is current, so its new group opens.
    keys("ctrl+x")
    for _ in range(2):
        keys("Down")
        tree.below(1)
    walk.expect_tree("Ctrl+X on Bank B, Down twice: Shops current, closed")
    target = tree.current
    walk.command("Paste as Child: Bank B first in Shops, which opens", Move(tree, node, target, 0),
                 "ctrl+shift+v")
    walk.command("Move Down within Shops: Bank B below shop1",
                 Move(tree, node, node.parent, node.row() + 1), "ctrl+shift+Down")

    # Left closes an open group, and on a closed one goes up to the group above.
    for _ in range(2):
        keys("Left")
        tree.left()
    walk.expect_tree("Left twice: Bank B closed, Shops current")


def undo_redo_steps(walk):
    tree = walk.tree
    steps = list(walk.done)
    # The first Undo comes while the view still animates Left's closing of Shops: the string it
    # moves back within Shops is current, so Shops opens again.
    focus(MAIN_TITLE)
    keys("Left", "ctrl+z")
    tree.left()
    for index, (description, command) in enumerate(reversed(steps)):
        if index > 0:
            focus(MAIN_TITLE)
            keys("ctrl+z")
        command.undo(tree)
        walk.expect_tree("Undo: %s taken back" % description)
    check(not walk.description_of("Bank B"), "after every Undo Bank B has no own settings")
    saved = save(walk)
    check(saved == STRINGS, "after every Undo the file saves as it was read", repr(saved))

    for description, command in steps:
        focus(MAIN_TITLE)
        keys("ctrl+shift+z")
        command.redo(tree)
        walk.expect_tree("Redo: %s again" % description)
    saved = save(walk)
    check(saved == tree.file_text(), "after every Redo the file saves the tree as the steps left it",
          "expected %r, saved %r" % (tree.file_text(), saved))


def save(walk):
    """Ctrl+S, the box answered; the strings file as written."""
    focus(MAIN_TITLE)
    keys("ctrl+s")
    box = wait_for(STEP_TIME, lambda: find(walk.varnik.application, lambda node:
                                           node.get_role() in (Atspi.Role.DIALOG,
                                                               Atspi.Role.ALERT)))
    if box is None:
        abort("Ctrl+S shows its message box")
    keys("Return")
    settle(0.3)
    directory = os.readlink("/proc/%d/cwd" % walk.varnik.process.pid)
    with open(os.path.join(directory, "varnikstrings.txt"), encoding="latin-1") as strings:
        return strings.read()


def main():
    program = enter_private_session()
    with running(program, strings=STRINGS) as varnik:
        walk = Walk(varnik)
        find_steps(walk)
        settings_steps(walk)
        tree_steps(walk)
        undo_redo_steps(walk)
        quit_program(varnik.process, "Ctrl+Q after the save ends the program with exit code 0")
    finish()


if __name__ == "__main__":
    main()
