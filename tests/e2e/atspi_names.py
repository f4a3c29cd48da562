#!/usr/bin/python3
"""End-to-end accessibility check: reads both windows of the real program through AT-SPI, as
Orca would, on a private X server and a private D-Bus session.

Every focusable control must be identifiable (a name of its own, or a label that names it), the
master password must stay a password text that never exposes what was typed, and the fingerprint
must reach assistive technology as a named picture with the symbols in words.

Usage: atspi_names.py path/to/varnik   (needs Xvfb, xdotool, dbus-run-session, at-spi2-core,
gir1.2-atspi-2.0 and python3-gi; scripts/deps.sh installs them). It runs on Debian's own Python,
the one that python3-gi serves.
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

PRIVATE_BUS = "VARNIK_ATSPI_PRIVATE_BUS"

# A bus of our own, so that the check never talks to the desktop's real accessibility bus.
if os.environ.get(PRIVATE_BUS) != "1":
    os.environ[PRIVATE_BUS] = "1"
    os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MAIN_TITLE = "Varnik 2.0.0 - strong unique passwords"
DIALOG_TITLE = "Character Set Settings"
SECRET = "s3cret horse"

passed = 0
failed = 0


def note(text):
    print("atspi: " + text, flush=True)


def check(condition, description, detail=""):
    global passed, failed
    if condition:
        passed += 1
        note("ok: " + description)
    else:
        failed += 1
        note("FAIL: " + description + (": " + detail if detail else ""))
    return condition


def summary():
    note("%d passed, %d failed" % (passed, failed))


def abort(description):
    check(False, description)
    summary()
    sys.exit(1)


def wait_for(seconds, probe):
    """Polls the probe until it returns something true, or None when the time is up."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = probe()
        if result:
            return result
        time.sleep(0.1)
    return None


def fingerprint_words(password):
    """The fingerprint worked out here, apart from the program: the first six bytes of SHA-256
    over the label, its NUL and the password's UTF-8 bytes pick shape and colour in turn."""
    shapes = ["circle", "square", "triangle", "diamond", "star", "cross", "heart", "moon"]
    colours = ["black", "orange", "sky blue", "green", "yellow", "blue", "red", "pink"]
    digest = hashlib.sha256(
        b"Varnik master password fingerprint 1\0" + password.encode("utf-8")).digest()
    return ", ".join(colours[digest[2 * i + 1] % 8] + " " + shapes[digest[2 * i] % 8]
                     for i in range(3))


def children(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child


def descendants(node, into_views=True):
    for child in children(node):
        yield child
        # The items of views and menus are no controls of the window.
        if into_views or child.get_role() not in (
                Atspi.Role.TREE, Atspi.Role.TREE_TABLE, Atspi.Role.TABLE, Atspi.Role.LIST,
                Atspi.Role.MENU_BAR, Atspi.Role.COMBO_BOX):
            yield from descendants(child, into_views)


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


def focusable_controls(window):
    return [node for node in descendants(window, into_views=False)
            if has_state(node, Atspi.StateType.FOCUSABLE)
            and has_state(node, Atspi.StateType.SHOWING)]


def check_window(window, title, expected_count, expected_names):
    controls = focusable_controls(window)
    check(len(controls) == expected_count,
          "%s: %d focusable controls" % (title, expected_count),
          ", ".join(describe(node) for node in controls))
    nameless = [describe(node) for node in controls if not identification(node)]
    check(not nameless, "%s: every focusable control is named" % title, ", ".join(nameless))
    identities = set((tuple(labels_of(node)), node.get_name()) for node in controls)
    check(len(identities) == len(controls), "%s: no two controls sound alike" % title)
    for role, name in expected_names:
        found = [node for node in controls
                 if node.get_role() == role and identification(node) == name]
        check(len(found) == 1, "%s: %s '%s'" % (title, Atspi.Role(role).value_nick, name))


def focus(title):
    """Gives the keyboard to the visible X window with the title."""
    found = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % title],
        capture_output=True, text=True, timeout=15).stdout.split()
    if not found:
        abort("the window '%s' is on screen" % title)
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True, timeout=15)


def find_window(application, role, title):
    def probe():
        application.clear_cache()
        return next((node for node in children(application)
                     if node.get_role() == role and node.get_name() == title), None)
    return wait_for(15, probe)


def main():
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        print("usage: atspi_names.py path/to/varnik (an executable)", file=sys.stderr)
        return 2
    program = os.path.realpath(sys.argv[1])
    scratch = tempfile.mkdtemp()
    processes = []
    try:
        read_end, write_end = os.pipe()
        processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp"], pass_fds=[write_end],
            stderr=open(os.path.join(scratch, "xvfb.log"), "w")))
        os.close(write_end)
        # The number and its line feed come in two writes, and the server closes the pipe after
        # them: reading to the end keeps it from writing into a closed pipe.
        with os.fdopen(read_end, "rb") as pipe:
            display = pipe.read().decode().strip()
        if not display:
            abort("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + display
        os.environ["XDG_RUNTIME_DIR"] = os.path.join(scratch, "runtime")
        os.mkdir(os.environ["XDG_RUNTIME_DIR"], 0o700)

        appdir = os.path.join(scratch, "app")
        os.mkdir(appdir)
        shutil.copy(program, os.path.join(appdir, "varnik"))
        with open(os.path.join(appdir, "varnikstrings.txt"), "w") as strings:
            strings.write("a\n    nested\nz\n")
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # Qt 6.4 never registers on the bus when it is handed the bus's address.
        environment.pop("AT_SPI_BUS_ADDRESS", None)
        environment.pop("QT_QPA_PLATFORM", None)
        varnik = subprocess.Popen([os.path.join(appdir, "varnik")], cwd=appdir, env=environment,
                                  stdout=subprocess.DEVNULL,
                                  stderr=open(os.path.join(scratch, "varnik.log"), "w"))
        processes.append(varnik)

        def registered():
            desktop = Atspi.get_desktop(0)
            return next((node for node in children(desktop) if node.get_name() == "varnik"), None)
        application = wait_for(20, registered)
        if application is None:
            for log in ("xvfb.log", "varnik.log"):
                with open(os.path.join(scratch, log)) as text:
                    print(log + ":\n" + text.read(), file=sys.stderr)
            abort("the program registered on the accessibility bus")
        main_window = find_window(application, Atspi.Role.FRAME, MAIN_TITLE)
        if main_window is None:
            abort("the main window is on the accessibility bus")

        check_window(main_window, "main window", 8, [
            (Atspi.Role.PASSWORD_TEXT, "Password:"),
            (Atspi.Role.TREE, "Public strings"),
            (Atspi.Role.TEXT, "Current Varnik Password"),
            (Atspi.Role.COMBO_BOX, "Hashfunction:"),
            (Atspi.Role.CHECK_BOX, "Hide"),
            (Atspi.Role.PUSH_BUTTON, "Make Varnik"),
            (Atspi.Role.PUSH_BUTTON, "Copy"),
            (Atspi.Role.PUSH_BUTTON, "Copy first 8 Chars"),
        ])

        # The focus starts in the master password field.
        focus(MAIN_TITLE)
        subprocess.run(["xdotool", "type", "--delay", "40", SECRET], check=True)

        def badge_with_words():
            application.clear_cache()
            field = next((node for node in descendants(main_window)
                          if node.get_role() == Atspi.Role.PASSWORD_TEXT), None)
            badge = field and next((node for node in children(field)
                                    if node.get_role() == Atspi.Role.IMAGE), None)
            if badge and has_state(badge, Atspi.StateType.SHOWING) and badge.get_description():
                return field, badge
            return None
        found = wait_for(10, badge_with_words)
        if found is None:
            abort("the fingerprint shows once a master password is typed")
        field, badge = found
        check(badge.get_name() == "Master password fingerprint",
              "the fingerprint is a picture named 'Master password fingerprint'", badge.get_name())
        check(badge.get_description() == fingerprint_words(SECRET),
              "the fingerprint's description names its symbols",
              "'%s', expected '%s'" % (badge.get_description(), fingerprint_words(SECRET)))
        check(field.get_role() == Atspi.Role.PASSWORD_TEXT,
              "the typed master password is still a password text")
        exposed = [describe(node) for node in [application] + list(descendants(application))
                   if any(SECRET in (text or "") for text in
                          (node.get_name(), node.get_description(), text_of(node)))]
        check(not exposed, "no name, description or text holds the hidden master password",
              ", ".join(exposed))

        subprocess.run(["xdotool", "key", "--delay", "40", "ctrl+o"], check=True)
        dialog = find_window(application, Atspi.Role.DIALOG, DIALOG_TITLE)
        if dialog is None:
            abort("Ctrl+O opens the character-set dialog")
        check_window(dialog, "dialog", 15, [
            (Atspi.Role.RADIO_BUTTON, "All printable ASCII characters"),
            (Atspi.Role.RADIO_BUTTON, "Character Groups"),
            (Atspi.Role.RADIO_BUTTON, "Custom:"),
            (Atspi.Role.TEXT, "Custom character set"),
            (Atspi.Role.RADIO_BUTTON, "Lowercase Hexadecimal"),
            (Atspi.Role.RADIO_BUTTON, "Uppercase Hexadecimal"),
            (Atspi.Role.CHECK_BOX, "a-z"),
            (Atspi.Role.PUSH_BUTTON, "OK"),
            (Atspi.Role.PUSH_BUTTON, "Cancel"),
        ])

        # Without a window manager the dialog gets the keyboard only when asked to.
        focus(DIALOG_TITLE)
        subprocess.run(["xdotool", "key", "--delay", "40", "Escape"], check=True)
        focus(MAIN_TITLE)
        subprocess.run(["xdotool", "key", "--delay", "40", "ctrl+q"], check=True)
        try:
            code = varnik.wait(timeout=15)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, "Escape and Ctrl+Q end the program with exit code 0", str(code))
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    summary()
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
