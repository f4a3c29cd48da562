#!/usr/bin/python3
"""The masked master password on the accessibility bus, as a screen reader sees it.

Runs the real program on its own Xvfb inside a private D-Bus session with the AT-SPI bus, types
a master password into the field and records every text-changed event of the field: while Hide
is checked none may carry a typed character, and the field stays a password text whose length
and caret can be read. With Hide unchecked the events carry the text again, which shows that
the listener would have seen it.

Usage: atspi_password_events.py path/to/varnik
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

PRIVATE_SESSION = "VARNIK_ATSPI_PRIVATE_SESSION"
MASTER = "Kq7vXz9w"

results = {"passed": 0, "failed": 0}


def note(text):
    print(f"atspi: {text}", flush=True)


def check(description, condition, detail=""):
    if condition:
        results["passed"] += 1
        note(f"ok: {description}")
    else:
        results["failed"] += 1
        note(f"FAIL: {description}{': ' + detail if detail else ''}")


def finish():
    note(f"{results['passed']} passed, {results['failed']} failed")
    sys.exit(1 if results["failed"] else 0)


def abort(description, detail=""):
    check(description, False, detail)
    finish()


def start_private_session(program):
    """Runs this script again inside its own session bus, so that the accessibility bus, its
    registry and the events belong to this test alone."""
    for tool in ("dbus-run-session", "Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            sys.exit(f"atspi: '{tool}' is missing; run scripts/deps.sh")
    environment = dict(os.environ, **{PRIVATE_SESSION: "1"})
    # Qt ignores the bus when an address is given here; the session bus tells it instead.
    environment.pop("AT_SPI_BUS_ADDRESS", None)
    environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
    command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), program]
    sys.exit(subprocess.call(command, env=environment))


def wait_for(seconds, condition, step=None):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if step:
            step()
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return None


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        display = numbers.readline().strip()
    if not display:
        abort("Xvfb started")
    return server, ":" + display


def main(program):
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    scratch = tempfile.mkdtemp()
    processes = []
    try:
        server, display = start_xvfb()
        processes.append(server)
        os.environ["DISPLAY"] = display
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime

        app_dir = os.path.join(scratch, "app")
        os.mkdir(app_dir)
        shutil.copy(program, os.path.join(app_dir, "varnik"))
        with open(os.path.join(app_dir, "varnikstrings.txt"), "w") as strings:
            strings.write("a\n")

        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        environment.pop("QT_QPA_PLATFORM", None)
        varnik = subprocess.Popen(["./varnik"], cwd=app_dir, env=environment,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(varnik)

        Atspi.init()
        context = GLib.MainContext.default()

        def pump():
            while context.pending():
                context.iteration(False)

        def find(accessible, predicate, depth=0):
            if accessible is None or depth > 12:
                return None
            if predicate(accessible):
                return accessible
            for index in range(accessible.get_child_count()):
                found = find(accessible.get_child_at_index(index), predicate, depth + 1)
                if found:
                    return found
            return None

        def varnik_application():
            desktop = Atspi.get_desktop(0)
            for index in range(desktop.get_child_count()):
                application = desktop.get_child_at_index(index)
                if application is not None and application.get_process_id() == varnik.pid:
                    return application
            return None

        def password_field():
            application = varnik_application()
            return application and find(
                application, lambda node: node.get_role() == Atspi.Role.PASSWORD_TEXT)

        field = wait_for(20, password_field, pump)
        if field is None:
            abort("the password field shows on the accessibility bus as a password text")
        check("the password field shows on the accessibility bus as a password text", True)

        events = []

        def record(event):
            try:
                role = event.source.get_role()
            except GLib.Error:
                return
            if role in (Atspi.Role.PASSWORD_TEXT, Atspi.Role.TEXT):
                events.append((event.type, role, event.detail1, event.detail2,
                               str(event.any_data) if event.any_data is not None else ""))

        listener = Atspi.EventListener.new(record)
        listener.register("object:text-changed")
        # The program learns of the listener through the registry: give that a moment.
        wait_for(1.0, lambda: False, pump)

        window = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Varnik 2"],
            capture_output=True, text=True, timeout=15).stdout.split()
        if not window:
            abort("the main window appeared")
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)

        def keys(*names):
            subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)

        # The focus starts in the password field.
        subprocess.run(["xdotool", "type", "--delay", "60", MASTER], check=True)
        keys("BackSpace", "Home", "Delete")
        typed = MASTER[1:-1]

        def password_events():
            return [event for event in events if event[1] == Atspi.Role.PASSWORD_TEXT]

        wait_for(10, lambda: len(password_events()) >= len(MASTER) + 2, pump)
        masked = password_events()
        inserts = [event for event in masked if event[0].endswith(":insert")]
        deletes = [event for event in masked if event[0].endswith(":delete")]
        check("each typed character was reported as inserted", len(inserts) == len(MASTER),
              f"{len(inserts)} insert events")
        check("both deletions were reported", len(deletes) == 2, f"{len(deletes)} delete events")
        leaked = [event for event in masked if set(event[4]) & set(MASTER)]
        check("no text-changed event carries a character of the master password", not leaked,
              repr(leaked))
        check("the events report the changed length in asterisks",
              all(event[4] == "*" * event[3] for event in masked), repr(masked))

        count = Atspi.Text.get_character_count(field)
        check("the field's length can be read", count == len(typed), f"{count} characters")
        content = Atspi.Text.get_text(field, 0, -1)
        check("the field's text cannot be read", not (set(content) & set(MASTER)), repr(content))
        caret = Atspi.Text.get_caret_offset(field)
        check("the caret position can be read", caret == 0, f"caret at {caret}")
        described = f"{field.get_name()} {field.get_description()}"
        check("the field's name and description hold no master password", typed not in described,
              repr(described))

        # Control: Hide unchecked shows the text, and then its events carry it.
        keys("Tab", "Tab", "space", "shift+Tab", "shift+Tab", "End")
        before = len(events)
        subprocess.run(["xdotool", "type", "--delay", "60", "Q"], check=True)
        shown = wait_for(10, lambda: [event for event in events[before:]
                                      if event[0].endswith(":insert") and event[4] == "Q"], pump)
        check("with Hide unchecked the listener sees the typed character", bool(shown),
              repr(events[before:]))

        listener.deregister("object:text-changed")
    finally:
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(scratch, ignore_errors=True)
    finish()


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit("usage: atspi_password_events.py path/to/varnik (an executable)")
    executable = os.path.abspath(sys.argv[1])
    if os.environ.get(PRIVATE_SESSION) != "1":
        start_private_session(executable)
    main(executable)
