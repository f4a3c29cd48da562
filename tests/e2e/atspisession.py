"""What the AT-SPI end-to-end tests share: the real program on a private X server and a private
D-Bus session, found on the accessibility bus, driven with xdotool, and the reporting of checks.

A script calls enter_private_session() first, runs the program with `with running(...)`, reports
with check() and ends with finish(). Needs Xvfb, xdotool, dbus-run-session, at-spi2-core,
gir1.2-atspi-2.0 and python3-gi (scripts/deps.sh installs them), and Debian's own Python, the one
that python3-gi serves. Where one is missing the test exits with 77, which ctest reports as
skipped, and says which.
"""

import collections
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def skip(reason):
    print("atspi: SKIPPED: %s; scripts/deps.sh installs it" % reason, file=sys.stderr,
          flush=True)
    sys.exit(SKIPPED)


try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib  # noqa: E402
except (ImportError, ValueError) as error:
    skip("the GObject bindings for AT-SPI are missing (python3-gi, gir1.2-atspi-2.0): %s" % error)

if not os.environ.get("VARNIK_VERSION"):
    sys.exit("atspi: set VARNIK_VERSION to the program's version (ctest sets it from the build)")
MAIN_TITLE = "Varnik %s - strong unique passwords" % os.environ["VARNIK_VERSION"]
# The X server and the session bus of the test's own, started by this launcher.
LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "onxvfb.sh")
TOOLS = ("xdotool",)

results = {"passed": 0, "failed": 0}


def note(text):
    print("atspi: " + text, flush=True)


def check(condition, description, detail=""):
    """Counts and prints one check; a failed one goes on, so that one run shows every fault."""
    if condition:
        results["passed"] += 1
        note("ok: " + description)
    else:
        results["failed"] += 1
        note("FAIL: " + description + (": " + detail if detail else ""))


def finish():
    """Prints how many checks passed and failed, and exits 1 when any failed."""
    note("%d passed, %d failed" % (results["passed"], results["failed"]))
    sys.exit(1 if results["failed"] else 0)


def abort(description, detail=""):
    """Fails a check that the rest of the test cannot do without, and ends the test."""
    check(False, description, detail)
    finish()


def enter_private_session():
    """Returns the program named on the command line. The first call runs this script again on
    an X server and a session bus of its own, so that the accessibility bus, its registry and its
    events belong to this test alone and never to the desktop's."""
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit("usage: %s path/to/varnik (an executable)" % os.path.basename(sys.argv[0]))
    for tool in TOOLS:
        if shutil.which(tool) is None:
            skip("'%s' is missing" % tool)
    if "VARNIK_OWN_DISPLAY" not in os.environ:
        # exec, not a child: a ctest time-out then ends the launcher, which ends the rest.
        os.execvp("bash", ["bash", LAUNCHER, sys.executable, os.path.abspath(sys.argv[0]),
                           sys.argv[1]])
    # The session bus starts the accessibility bus on demand; without at-spi2-core it cannot.
    names = Gio.bus_get_sync(Gio.BusType.SESSION, None).call_sync(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ListActivatableNames", None, None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    if "org.a11y.Bus" not in names:
        skip("the accessibility bus is missing (at-spi2-core)")
    return os.path.realpath(sys.argv[1])


def pump():
    """Runs what is pending on GLib's main context: without it no event reaches a listener."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(seconds, probe):
    """Polls the probe, pumping events between polls, until it returns something true; None when
    the time is up."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        result = probe()
        if result:
            return result
        time.sleep(0.05)
    return None


def settle(seconds):
    """Keeps pumping for a while, for what has no state to poll (a listener's registration)."""
    wait_for(seconds, lambda: False)


def start_program(program, scratch, strings):
    """Starts a copy of the program in a folder of its own, beside a strings file with the
    given text, so that the test never reads or writes the files of the build."""
    app_dir = os.path.join(scratch, "app")
    os.mkdir(app_dir)
    shutil.copy(program, os.path.join(app_dir, "varnik"))
    with open(os.path.join(app_dir, "varnikstrings.txt"), "w") as strings_file:
        strings_file.write(strings)
    # The settings file as a first save writes it: without one, a strings file alone makes the
    # program ask at start which settings to keep.
    with open(os.path.join(app_dir, "varnik.ini"), "w") as settings_file:
        settings_file.write("[General]\nSelectedHashfunction=0\n")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # Qt 6.4 never registers on the bus when it is handed the bus's address; and it must run on
    # the X server, not on the offscreen platform that the rest of the suite uses.
    environment.pop("AT_SPI_BUS_ADDRESS", None)
    environment.pop("QT_QPA_PLATFORM", None)
    with open(os.path.join(scratch, "varnik.log"), "w") as log:
        return subprocess.Popen([os.path.join(app_dir, "varnik")], cwd=app_dir, env=environment,
                                stdout=subprocess.DEVNULL, stderr=log)


def registered_application(process):
    """The program's application on the AT-SPI desktop, told by its process id."""
    desktop = Atspi.get_desktop(0)
    return next((node for node in children(desktop) if node.get_process_id() == process.pid),
                None)


def print_log(scratch):
    with open(os.path.join(scratch, "varnik.log")) as text:
        print("varnik.log:\n" + text.read(), file=sys.stderr)


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


Program = collections.namedtuple("Program", "process application")


@contextlib.contextmanager
def running(program, strings):
    """Runs the program on the private X server until the block ends, and yields its process
    and its application on the accessibility bus. The program is ended and its scratch folder
    removed, also when a check aborts the test."""
    scratch = tempfile.mkdtemp(prefix="varnik-atspi-")
    process = None
    try:
        process = start_program(program, scratch, strings)
        Atspi.init()
        application = wait_for(20, lambda: registered_application(process))
        if application is None:
            print_log(scratch)
            abort("the program registered on the accessibility bus")
        yield Program(process, application)
    finally:
        if process is not None and process.poll() is None:
            stop(process)
        shutil.rmtree(scratch, ignore_errors=True)


def children(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child


def descendants(node, into=lambda child: True):
    """Every node below this one, depth first; `into` tells whether to walk below a child."""
    for child in children(node):
        yield child
        if into(child):
            yield from descendants(child, into)


def find(node, predicate):
    return next((child for child in descendants(node) if predicate(child)), None)


def focus(title):
    """Gives the keyboard to the visible X window with the title: without a window manager a
    window gets it only when asked to."""
    found = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % title],
        capture_output=True, text=True, timeout=15).stdout.split()
    if not found:
        abort("the window '%s' is on screen" % title)
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True, timeout=15)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True, timeout=30)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True, timeout=30)
