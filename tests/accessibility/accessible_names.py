#!/usr/bin/python3
"""Reads Hexopal's controls over the accessibility bus, as a screen reader does, and
checks that every control has a name and that each copy button says what it copies.

Usage: accessible_names.py PROGRAM   (run under an X server, e.g. xvfb-run)
Exits 0 when the names are there, 1 when not, 77 when the bus can't be set up here.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import dbus
except ImportError:
    print("SKIP: python3-dbus is not installed")
    sys.exit(77)

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ATSPI = "org.a11y.atspi"
COPY_BUTTONS = {
    "Copy the picked colour", "Copy C++ declarations of the picked point", "Copy the red value",
    "Copy the green value", "Copy the blue value", "Copy C++ declarations of the pressed cell",
    "Copy the foreground colour", "Copy the background colour", "Copy the dialog colour",
    "Copy the value to find", "Copy the found colour", "Copy the colour name",
}
# The toolkit's own containers and decorations, which need no name; every other
# object (each control of the window, each grid cell) must have one.
UNNAMED_ALLOWED = {"filler", "scroll bar", "menu bar", "popup menu", "separator", "grip"}


def start_buses(folder):
    config = os.path.join(folder, "session.conf")
    with open(config, "w") as f:
        f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir={folder}</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>""")
    read_end, write_end = os.pipe()
    bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", f"--print-address={write_end}"],
                           pass_fds=(write_end,))
    os.close(write_end)
    address = os.read(read_end, 4096).decode().strip()
    os.close(read_end)
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=runtime)
    env.pop("DISPLAY", None)  # else every Qt program on the display turns accessibility on
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env)
    return address, runtime, [bus, launcher]


def children(bus, name, path):
    node = bus.get_object(name, path)
    for child_name, child_path in node.GetChildren(dbus_interface=f"{ATSPI}.Accessible"):
        yield str(child_name), str(child_path)


def walk(bus, name, path, found, depth=0):
    node = bus.get_object(name, path)
    props = dbus.Interface(node, "org.freedesktop.DBus.Properties")
    accessible_name = str(props.Get(f"{ATSPI}.Accessible", "Name"))
    role = str(node.GetRoleName(dbus_interface=f"{ATSPI}.Accessible"))
    found.append((role, accessible_name, depth))
    for child in children(bus, name, path):
        walk(bus, child[0], child[1], found, depth + 1)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for tool in ("dbus-daemon", LAUNCHER):
        if shutil.which(tool) is None and not os.path.exists(tool):
            print(f"SKIP: {tool} is missing (at-spi2-core, dbus)")
            return 77
    folder = tempfile.mkdtemp(prefix="hexopal-a11y-")
    address, runtime, helpers = start_buses(folder)
    program = None
    try:
        session = dbus.bus.BusConnection(address)
        a11y_address = None
        for _ in range(100):
            try:
                a11y_address = str(session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
                    dbus_interface="org.a11y.Bus"))
                break
            except dbus.DBusException:
                time.sleep(0.1)
        if a11y_address is None:
            print("SKIP: the accessibility bus did not start")
            return 77
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=runtime,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        program = subprocess.Popen([sys.argv[1]], env=env)
        bus = dbus.bus.BusConnection(a11y_address)
        found = []
        deadline = time.time() + 20
        while time.time() < deadline:
            for app_name, app_path in children(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"):
                pid = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").GetConnectionUnixProcessID(
                    app_name, dbus_interface="org.freedesktop.DBus")
                if pid == program.pid:
                    found = []
                    walk(bus, app_name, app_path, found)
            if any(n == "Picture" for _, n, _ in found):
                break
            time.sleep(0.3)

        failures = []
        names = {n for _, n, _ in found}
        missing_copies = COPY_BUTTONS - names
        if missing_copies:
            failures.append(f"copy buttons without their names: {sorted(missing_copies)}")
        cells = [n for r, n, _ in found if n.startswith("Grid cell row ")]
        if len(cells) != 81:
            failures.append(f"{len(cells)} named grid cells instead of 81")
        unnamed = [r for r, n, _ in found if not n and r not in UNNAMED_ALLOWED]
        if unnamed:
            failures.append(f"objects without a name: {unnamed}")
        for expected in ("Picture", "Picked colour (TColor)", "Named colors", "Color box", "Find POINT",
                         "Catch colors", "Status bar", "Pixel under the pointer"):
            if expected not in names:
                failures.append(f"no object named {expected!r}")
        print(f"{len(found)} accessible objects read")
        for failure in failures:
            print("FAIL:", failure)
        return 1 if failures else 0
    finally:
        for process in ([program] if program else []) + helpers[::-1]:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
