#!/usr/bin/python3
"""Reads Hexopal's controls over the accessibility bus, as a screen reader does, and
checks that every control has a name, that each copy button says what it copies, and
that the live readout's values reach the bus while xdotool moves the pointer over
known pixels of a picture opened at start.

Usage: accessible_names.py PROGRAM   (run under an X server, e.g. xvfb-run)
Exits 0 when the names are there, 1 when not, 77 when the bus can't be set up here.
"""
import os
import shutil
import struct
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
PURPOSE = "Pixel under the pointer"
PICTURE_WIDTH, PICTURE_HEIGHT = 40, 30
# Points under the pointer in turn: each pixel of the picture has a colour of its own.
POINTS = [(3, 5), (17, 2), (39, 29), (0, 0)]


def pixel(x, y):
    return 6 * x, 8 * y, 255 - 5 * x  # red, green, blue


def readout_text(x, y):
    red, green, blue = pixel(x, y)
    return f"X: {x}  Y: {y}  TColor: {red | green << 8 | blue << 16}  #{red:02X}{green:02X}{blue:02X}"


def write_picture(path):
    """A 24-bit BMP of PICTURE_WIDTH x PICTURE_HEIGHT, rows stored bottom-up."""
    row_size = (PICTURE_WIDTH * 3 + 3) // 4 * 4
    rows = b""
    for y in reversed(range(PICTURE_HEIGHT)):
        row = b"".join(bytes((blue, green, red)) for red, green, blue in (pixel(x, y) for x in range(PICTURE_WIDTH)))
        rows += row.ljust(row_size, b"\0")
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, PICTURE_WIDTH, PICTURE_HEIGHT, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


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


def properties(bus, name, path):
    props = dbus.Interface(bus.get_object(name, path), "org.freedesktop.DBus.Properties")
    return str(props.Get(f"{ATSPI}.Accessible", "Name")), str(props.Get(f"{ATSPI}.Accessible", "Description"))


def walk(bus, name, path, found, depth=0, objects=None):
    node = bus.get_object(name, path)
    accessible_name, description = properties(bus, name, path)
    role = str(node.GetRoleName(dbus_interface=f"{ATSPI}.Accessible"))
    found.append((role, accessible_name, depth))
    if objects is not None:
        objects.append((role, accessible_name, description, name, path))
    for child in children(bus, name, path):
        walk(bus, child[0], child[1], found, depth + 1, objects)


def read_live_readout(bus, objects, failures):
    """Moves the pointer over known pixels and reads the readout's name from the bus."""
    if shutil.which("xdotool") is None:
        print("note: xdotool is missing; the live readout under the pointer is not read")
        return
    pictures = [o for o in objects if o[1] == "Picture"]
    readouts = [o for o in objects if o[2] == PURPOSE]
    if not pictures or len(readouts) != 1:
        failures.append(f"no picture or not one live readout described as {PURPOSE!r}")
        return
    _, _, _, name, path = pictures[0]
    left, top, _, _ = bus.get_object(name, path).GetExtents(dbus.UInt32(0), dbus_interface=f"{ATSPI}.Component")
    _, _, _, name, path = readouts[0]
    for x, y in POINTS:
        subprocess.run(["xdotool", "mousemove", str(left + x), str(top + y)], check=True)
        expected = readout_text(x, y)
        deadline = time.time() + 5
        while properties(bus, name, path)[0] != expected and time.time() < deadline:
            time.sleep(0.05)
        heard, description = properties(bus, name, path)
        if heard != expected:
            failures.append(f"over ({x}, {y}) the live readout reads {heard!r}, not {expected!r}")
        if description != PURPOSE:
            failures.append(f"the live readout's description is {description!r}")
    # Off the picture the values are gone, and the name says what the field is for.
    subprocess.run(["xdotool", "mousemove", str(left + PICTURE_WIDTH + 20), str(top + 5)], check=True)
    deadline = time.time() + 5
    while properties(bus, name, path)[0] != PURPOSE and time.time() < deadline:
        time.sleep(0.05)
    if properties(bus, name, path)[0] != PURPOSE:
        failures.append(f"off the picture the live readout reads {properties(bus, name, path)[0]!r}")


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
        picture = os.path.join(folder, "pixels.bmp")
        write_picture(picture)
        program = subprocess.Popen([sys.argv[1], picture], env=env)
        bus = dbus.bus.BusConnection(a11y_address)
        found = []
        objects = []
        deadline = time.time() + 20
        while time.time() < deadline:
            for app_name, app_path in children(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"):
                pid = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").GetConnectionUnixProcessID(
                    app_name, dbus_interface="org.freedesktop.DBus")
                if pid == program.pid:
                    found = []
                    objects = []
                    walk(bus, app_name, app_path, found, 0, objects)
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
                         "Catch colors", "Status bar", PURPOSE):
            if expected not in names:
                failures.append(f"no object named {expected!r}")
        # The bar's own name hides none of the texts in it.
        bar = next((i for i, (role, _, _) in enumerate(found) if role == "status bar"), None)
        in_bar = []
        if bar is not None:
            for _, n, depth in found[bar + 1:]:
                if depth <= found[bar][2]:
                    break
                in_bar.append(n)
        if "Ready" not in in_bar:
            failures.append(f"the status text is not read inside the status bar: {in_bar}")
        read_live_readout(bus, objects, failures)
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
