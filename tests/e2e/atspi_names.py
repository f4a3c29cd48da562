#!/usr/bin/python3
"""End-to-end accessibility check: reads both windows of the real program through AT-SPI, as
Orca would, on a private X server and a private D-Bus session.

Every focusable control must be identifiable (a name of its own, or a label that names it), the
master password must stay a password text that never exposes what was typed, and the fingerprint
of the finished password must reach assistive technology as a named picture with the symbols in
words.

Usage: atspi_names.py path/to/varnik   (atspisession.py says what it needs).
"""

import hashlib
import re
import sys

# The harness beside this script is imported from the source tree, which no test writes into.
sys.dont_write_bytecode = True

from atspisession import (MAIN_TITLE, Atspi, abort, check, children, descendants,  # noqa: E402
                          enter_private_session, finish, focus, keys, quit_program, running,
                          settle, type_text, wait_for)

DIALOG_TITLE = "Character Set Settings"
SECRET = "s3cret horse"

# Controls that each window must have once, by role and by what Orca says for them.
MAIN_CONTROLS = [
    (Atspi.Role.PASSWORD_TEXT, "Password:"),
    (Atspi.Role.TREE, "Public strings"),
    (Atspi.Role.TEXT, "Current Varnik Password"),
    (Atspi.Role.COMBO_BOX, "Hashfunction:"),
    (Atspi.Role.CHECK_BOX, "Hide"),
    (Atspi.Role.PUSH_BUTTON, "Make Varnik"),
    (Atspi.Role.PUSH_BUTTON, "Copy"),
    (Atspi.Role.PUSH_BUTTON, "Copy first 8 Chars"),
]
DIALOG_CONTROLS = [
    (Atspi.Role.RADIO_BUTTON, "All printable ASCII characters"),
    (Atspi.Role.RADIO_BUTTON, "Character Groups"),
    (Atspi.Role.RADIO_BUTTON, "Custom:"),
    (Atspi.Role.TEXT, "Custom character set"),
    (Atspi.Role.RADIO_BUTTON, "Lowercase Hexadecimal"),
    (Atspi.Role.RADIO_BUTTON, "Uppercase Hexadecimal"),
    (Atspi.Role.CHECK_BOX, "a-z"),
    (Atspi.Role.PUSH_BUTTON, "OK"),
    (Atspi.Role.PUSH_BUTTON, "Cancel"),
]

# The items of views and menus are no controls of the window.
VIEW_ROLES = (Atspi.Role.TREE, Atspi.Role.TREE_TABLE, Atspi.Role.TABLE, Atspi.Role.LIST,
              Atspi.Role.MENU_BAR, Atspi.Role.COMBO_BOX)


def fingerprint_words(password):
    """The fingerprint worked out here, apart from the program: the first six bytes of SHA-256
    over the label, its NUL and the password's Latin-1 bytes ("?" for each UTF-16 code unit
    above U+00FF) pick shape and colour in turn."""
    shapes = ["circle", "square", "triangle", "diamond", "star", "cross", "heart", "moon"]
    colours = ["black", "orange", "sky blue", "green", "yellow", "blue", "red", "pink"]
    units = password.encode("utf-16-le")
    latin1 = bytes(units[i] if units[i + 1] == 0 else ord("?") for i in range(0, len(units), 2))
    digest = hashlib.sha256(b"Varnik master password fingerprint 1\0" + latin1).digest()
    return ", ".join(colours[digest[2 * i + 1] % 8] + " " + shapes[digest[2 * i] % 8]
                     for i in range(3))


def has_state(node, state):
    return node.get_state_set().contains(state)


def labels_of(node):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() or ""
                      for i in range(relation.get_n_targets())]
    return names


def text_of(node):
    if "Text" not in node.get_interfaces():
        return ""
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def identification(node):
    """What Orca says to tell the control apart: its own name, or the name of a label that
    labels it. Qt names a combo box after its current item, so only a label names it."""
    if node.get_role() != Atspi.Role.COMBO_BOX:
        name = (node.get_name() or "").strip()
        if name and name != text_of(node).strip():
            return name
    return next((label.strip() for label in labels_of(node) if label.strip()), "")


def describe(node):
    return "%s '%s'" % (node.get_role_name(), node.get_name())


def outside_views(node):
    return node.get_role() not in VIEW_ROLES


def focusable_controls(window):
    return [node for node in descendants(window, into=outside_views)
            if has_state(node, Atspi.StateType.FOCUSABLE)
            and has_state(node, Atspi.StateType.SHOWING)]


def window_on_bus(application, role, title, missing):
    """The application's window with the role and title, once it is on the bus; ends the test
    with the failed check `missing` when it does not come."""
    def probe():
        application.clear_cache()
        return next((node for node in children(application)
                     if node.get_role() == role and node.get_name() == title), None)
    window = wait_for(15, probe)
    if window is None:
        abort(missing)
    return window


def check_window(window, title, expected_count, expected_controls):
    controls = focusable_controls(window)
    check(len(controls) == expected_count,
          "%s: %d focusable controls" % (title, expected_count),
          ", ".join(describe(node) for node in controls))
    nameless = [describe(node) for node in controls if not identification(node)]
    check(not nameless, "%s: every focusable control is named" % title, ", ".join(nameless))
    identities = set((tuple(labels_of(node)), node.get_name()) for node in controls)
    check(len(identities) == len(controls), "%s: no two controls sound alike" % title)
    for role, name in expected_controls:
        found = [node for node in controls
                 if node.get_role() == role and identification(node) == name]
        check(len(found) == 1, "%s: %s '%s'" % (title, Atspi.Role(role).value_nick, name))


def check_fingerprint(application, main_window):
    """Types the master password, leaves the field and reads the fingerprint beside it, and that
    nothing on the bus shows what was typed."""
    # The focus starts in the master password field.
    focus(MAIN_TITLE)
    type_text(SECRET)

    def badge_with_words():
        application.clear_cache()
        field = next((node for node in descendants(main_window)
                      if node.get_role() == Atspi.Role.PASSWORD_TEXT), None)
        badge = field and next((node for node in children(field)
                                if node.get_role() == Atspi.Role.IMAGE), None)
        if badge and has_state(badge, Atspi.StateType.SHOWING) and badge.get_description():
            return field, badge
        return None
    settle(0.5)
    check(badge_with_words() is None, "no fingerprint shows while the password is typed")
    keys("Tab")
    found = wait_for(10, badge_with_words)
    if found is None:
        abort("the fingerprint shows once the focus leaves the master password field")
    field, badge = found
    check(badge.get_name() == "Master password fingerprint",
          "the fingerprint is a picture named 'Master password fingerprint'", badge.get_name())
    sentences = badge.get_description().split("\n")
    check(sentences[0] == fingerprint_words(SECRET) + ".",
          "the fingerprint's description names its symbols",
          "'%s', expected '%s.'" % (sentences[0], fingerprint_words(SECRET)))
    # A first start selects MD2, the first hash function of the box.
    check(re.fullmatch(r"(Weak|Fair|Good|Strong) master password: one graphics card "
                       r"(finds it within (hours|days or months|years or decades)"
                       r"|needs centuries or more to find it)"
                       r" with MD2 if one site password leaks\.", sentences[-1]) is not None,
          "the description ends with the strength band for the selected hash function",
          sentences[-1])
    check(field.get_role() == Atspi.Role.PASSWORD_TEXT,
          "the typed master password is still a password text")
    exposed = [describe(node) for node in [application] + list(descendants(application))
               if any(SECRET in (text or "") for text in
                      (node.get_name(), node.get_description(), text_of(node)))]
    check(not exposed, "no name, description or text holds the hidden master password",
          ", ".join(exposed))


def main():
    program = enter_private_session()
    with running(program, strings="a\n    nested\nz\n") as varnik:
        main_window = window_on_bus(varnik.application, Atspi.Role.FRAME, MAIN_TITLE,
                                    "the main window is on the accessibility bus")
        check_window(main_window, "main window", 8, MAIN_CONTROLS)
        check_fingerprint(varnik.application, main_window)

        keys("ctrl+o")
        dialog = window_on_bus(varnik.application, Atspi.Role.DIALOG, DIALOG_TITLE,
                               "Ctrl+O opens the character-set dialog")
        check_window(dialog, "dialog", 15, DIALOG_CONTROLS)

        focus(DIALOG_TITLE)
        keys("Escape")
        quit_program(varnik.process, "Escape and Ctrl+Q end the program with exit code 0")
    finish()


if __name__ == "__main__":
    main()
