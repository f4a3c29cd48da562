#!/usr/bin/python3
"""A master password typed into the tree by mistake, as a listener on the accessibility bus sees it.

Runs the real program on its own Xvfb inside a private D-Bus session with the AT-SPI bus. With the
tree focused, plain keys go to the tree's own type-ahead; then Ctrl+F opens the find field and the
user types a text that first matches a string, then matches none, then goes on with what looks
like a master password. A second program records every text event on the bus and every change of
the field's name or description, and reads the field's text after each key: none of what was
typed after the text matched nothing shows in an event or a read, while what matched did.

Usage: atspi_find_field.py path/to/varnik   (atspisession.py says what it needs).
"""

import sys

# The harness beside this script is imported from the source tree, which no test writes into.
sys.dont_write_bytecode = True

from atspisession import (MAIN_TITLE, Atspi, GLib, abort, check,  # noqa: E402
                          enter_private_session, find, finish, focus, keys, running, settle,
                          type_text, wait_for)

FIELD_NAME = "Find a public string"
# Matches "beta" and "betamax"; one more letter matches nothing.
MATCHING = "be"
NO_MATCH = "x"
# What the user goes on typing: none of its characters is in any text the window shows.
SECRET = "KqWzJ7"
KINDS = ("object:text-changed", "object:text-selection-changed",
         "object:property-change:accessible-name",
         "object:property-change:accessible-description", "object:state-changed:focused")


def name_of(node):
    try:
        return node.get_name() or ""
    except GLib.Error:
        return ""


def description_of(node):
    try:
        return node.get_description() or ""
    except GLib.Error:
        return ""


def text_of(node):
    try:
        return Atspi.Text.get_text(node, 0, -1)
    except GLib.Error:
        return ""


def main():
    program = enter_private_session()
    with running(program, strings="alpha\nbeta\n    betamax\ngamma\n") as varnik:
        events = []
        # The field lives inside the tree view, whose children on the bus are its rows: it is
        # met where the focus goes.
        focused = []
        # The field, once Ctrl+F has given it the focus.
        found = []

        # A text event carries the text inserted or removed. A change of name or description is
        # read from the field itself; no other source is asked: a row the filter has just hidden
        # is gone by the time a question would reach the program, and Qt warns of the question.
        def record(event):
            source = event.source
            if event.type.startswith("object:state-changed:focused"):
                if event.detail1:
                    focused.append(source)
                return
            if event.type.startswith("object:property-change"):
                data = (f"{name_of(source)} {description_of(source)}"
                        if found and source == found[0] else "")
            else:
                data = str(event.any_data) if event.any_data is not None else ""
            events.append((event.type, source, data))

        listener = Atspi.EventListener.new(record)
        for kind in KINDS:
            listener.register(kind)
        # The program learns of the listener through the registry: give that a moment.
        settle(1.0)

        # The focus starts in the password field; Tab takes it to the tree.
        focus(MAIN_TITLE)
        keys("Tab")
        tree = wait_for(10, lambda: find(varnik.application, lambda node: node.get_role() in (
            Atspi.Role.TREE, Atspi.Role.TREE_TABLE) and node.get_state_set().contains(
                Atspi.StateType.FOCUSED)))
        if tree is None:
            abort("the tree has the focus after Tab from the password field")

        # Plain keys in the tree go to its own type-ahead, not into a field that shows them.
        type_text("bnk")
        settle(0.5)
        check(FIELD_NAME not in [name_of(source) for source in focused],
              "plain keys in the tree open no find field")
        check(not [event for event in events if event[0].startswith("object:text-changed")],
              "plain keys in the tree send no text of a find field", repr(events))

        keys("ctrl+f")
        field = wait_for(10, lambda: focused[-1] if focused and name_of(focused[-1]) == FIELD_NAME
                         else None)
        if field is None:
            abort("Ctrl+F gives the focus to the find field")
        found.append(field)

        reads = []
        type_text(MATCHING)
        wait_for(5, lambda: text_of(field) == MATCHING)
        reads.append(text_of(field))
        # The listener and the reads do see the field's text while it matches a string: a test
        # that saw nothing at all would prove nothing.
        check(reads[-1] == MATCHING, "the field's text can be read while it matches a string",
              repr(reads[-1]))
        field_inserts = "".join(event[2] for event in events
                                if event[1] == field and event[0].endswith(":insert"))
        check(MATCHING in field_inserts, "the typed text that matches goes over the bus",
              repr(field_inserts))

        before_secret = len(events)
        type_text(NO_MATCH)
        settle(0.3)
        for character in SECRET:
            type_text(character)
            settle(0.2)
            reads.append(text_of(field))
        settle(0.5)
        description = field.get_description() or ""
        check("No string contains this" in description,
              "the field says that no string contains the text", repr(description))
        keys("Escape")
        settle(0.5)
        reads.append(text_of(field))

        later = events[before_secret:]
        field_events = [event for event in later if event[1] == field]
        leaked = [event for event in field_events if set(event[2]) & set(SECRET)]
        check(not leaked, "no event of the find field carries a character typed after no match",
              repr(leaked))
        pairs = {SECRET[i:i + 2] for i in range(len(SECRET) - 1)}
        anywhere = [event for event in events if any(pair in event[2] for pair in pairs)]
        check(not anywhere, "no event on the bus carries two characters typed after no match",
              repr(anywhere))
        read_leaks = [text for text in reads[1:] if set(text) & set(SECRET)]
        check(not read_leaks, "no read of the field returns a character typed after no match",
              repr(reads))

        for kind in KINDS:
            listener.deregister(kind)
    finish()


if __name__ == "__main__":
    main()
