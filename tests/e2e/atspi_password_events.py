#!/usr/bin/python3
"""The master password on the accessibility bus, as a listener of the same user sees it.

Runs the real program on its own Xvfb inside a private D-Bus session with the AT-SPI bus, types
a master password into the field and records every text-changed event of the field and every
change of the fingerprint's description: no event carries a typed character, Hide checked or
not, and the field stays a password text whose length and caret can be read. The fingerprint is
described once, when the focus leaves the field, and never for a part of the password.

Usage: atspi_password_events.py path/to/varnik   (atspisession.py says what it needs).
"""

import sys

# The harness beside this script is imported from the source tree, which no test writes into.
sys.dont_write_bytecode = True

from atspisession import (MAIN_TITLE, Atspi, GLib, abort, check,  # noqa: E402
                          enter_private_session, find, finish, focus, keys, running, settle,
                          type_text, wait_for)

MASTER = "Kq7vXz9w"


def main():
    program = enter_private_session()
    with running(program, strings="a\n") as varnik:
        field = wait_for(20, lambda: find(
            varnik.application, lambda node: node.get_role() == Atspi.Role.PASSWORD_TEXT))
        if field is None:
            abort("the password field shows on the accessibility bus as a password text")
        check(True, "the password field shows on the accessibility bus as a password text")

        events = []
        fingerprints = []

        def record(event):
            try:
                role = event.source.get_role()
                if event.type.startswith("object:property-change"):
                    if role == Atspi.Role.IMAGE:
                        fingerprints.append(event.source.get_description())
                    return
            except GLib.Error:
                return
            if role in (Atspi.Role.PASSWORD_TEXT, Atspi.Role.TEXT):
                events.append((event.type, role, event.detail1, event.detail2,
                               str(event.any_data) if event.any_data is not None else ""))

        listener = Atspi.EventListener.new(record)
        listener.register("object:text-changed")
        listener.register("object:property-change:accessible-description")
        # The program learns of the listener through the registry: give that a moment.
        settle(1.0)

        # The focus starts in the password field.
        focus(MAIN_TITLE)
        type_text(MASTER)
        keys("BackSpace", "Home", "Delete")
        typed = MASTER[1:-1]

        def password_events():
            return [event for event in events if event[1] == Atspi.Role.PASSWORD_TEXT]

        wait_for(10, lambda: len(password_events()) >= len(MASTER) + 2)
        masked = password_events()
        inserts = [event for event in masked if event[0].endswith(":insert")]
        deletes = [event for event in masked if event[0].endswith(":delete")]
        check(len(inserts) == len(MASTER), "each typed character was reported as inserted",
              f"{len(inserts)} insert events")
        check(len(deletes) == 2, "both deletions were reported", f"{len(deletes)} delete events")
        leaked = [event for event in masked if set(event[4]) & set(MASTER)]
        check(not leaked, "no text-changed event carries a character of the master password",
              repr(leaked))
        check(all(event[4] == "*" * event[3] for event in masked),
              "the events report the changed length in asterisks", repr(masked))

        count = Atspi.Text.get_character_count(field)
        check(count == len(typed), "the field's length can be read", f"{count} characters")
        content = Atspi.Text.get_text(field, 0, -1)
        check(not (set(content) & set(MASTER)), "the field's text cannot be read", repr(content))
        caret = Atspi.Text.get_caret_offset(field)
        check(caret == 0, "the caret position can be read", f"caret at {caret}")
        described = f"{field.get_name()} {field.get_description()}"
        check(typed not in described, "the field's name and description hold no master password",
              repr(described))
        check(not [words for words in fingerprints if words],
              "no fingerprint is described while the password is typed", repr(fingerprints))

        # The focus leaves the field (to the tree, on to Hide, which it unchecks) and comes back.
        keys("Tab")
        finished = wait_for(10, lambda: [words for words in fingerprints if words])
        check(bool(finished), "the fingerprint is described once the focus leaves the field",
              repr(fingerprints))
        keys("Tab", "space", "shift+Tab", "shift+Tab", "End")
        check(Atspi.Text.get_text(field, 0, -1) == "*" * len(typed),
              "with Hide unchecked the field's text is still asterisks",
              repr(Atspi.Text.get_text(field, 0, -1)))
        before = len(events)
        type_text("Q")
        shown = wait_for(10, lambda: [event for event in events[before:]
                                      if event[0].endswith(":insert")])
        check(bool(shown) and all(event[4] == "*" for event in shown),
              "with Hide unchecked a typed character is reported as an asterisk",
              repr(events[before:]))
        check(field.get_role() == Atspi.Role.PASSWORD_TEXT,
              "with Hide unchecked the field is still a password text")
        settle(0.5)
        check(len(set(words for words in fingerprints if words)) == 1,
              "the listener saw one fingerprint in all", repr(fingerprints))

        listener.deregister("object:text-changed")
        listener.deregister("object:property-change:accessible-description")
    finish()


if __name__ == "__main__":
    main()
