#!/usr/bin/python3
"""Reads the running clock over AT-SPI, as a screen reader would, and drives it.

atspi_face.py <tree file> <clock pid>: finds the application "Tempolite", writes its accessible tree to the tree
file, and checks the face: children, names, roles, press actions; no name changes while the clock only ticks; Tab
moves the focus to the "Alarm" button; pressing "Alarm" through AT-SPI lights the lamp and opens the alarm's set-up;
Enter there sets the alarm and the status line's new text is announced; pressing "Exit" ends the clock. Every wait is
a bounded poll for an event or a state. Prints FAIL lines and exits 1 on the first failure.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

events = []


def on_event(event):
    try:
        source = event.source
        events.append((event.type, source.name, source.getRoleName(), event.detail1))
    except Exception:  # the object went away before we asked
        events.append((event.type, None, None, event.detail1))


def pump(seconds):
    ctx = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while ctx.pending():
            ctx.iteration(False)
        time.sleep(0.02)


def wait_for(what, test, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        pump(0.1)
    fail("no " + what + " within %d s" % seconds)


def ended(pid):
    # A zombie has ended too; the process may be reaped between any two looks at /proc.
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except (FileNotFoundError, ProcessLookupError):
        return True


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name in ("Tempolite", "tempolite"):
            return app
    return None


def actions(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def tree_lines(obj, depth=0):
    acts = actions(obj)
    line = "%s%s \"%s\"" % ("  " * depth, obj.getRoleName(), obj.name)
    if acts:
        line += " [" + ", ".join(acts) + "]"
    if obj.description:
        line += " (" + obj.description + ")"
    lines = [line]
    for child in obj:
        if child is not None:
            lines += tree_lines(child, depth + 1)
    return lines


def face_of(app):
    for window in app:
        if window is not None and window.name == "Tempolite":
            return window
    return None


def child_named(face, name):
    for child in face:
        if child is not None and child.name == name:
            return child
    return None


def press(obj):
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            return action.doAction(i)
    fail("\"%s\" has no Press action" % obj.name)


def name_changes():
    return [e for e in events if e[0].startswith("object:property-change:accessible-name")]


def main():
    tree_file, pid = sys.argv[1], int(sys.argv[2])
    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-name", "object:state-changed:focused")

    app = wait_for("application Tempolite on the accessibility bus", find_app)
    face = wait_for("face window", lambda: face_of(app))
    time_label = wait_for("time on the face", lambda: face.getChildAtIndex(0) if face[0].name else None)

    lines = tree_lines(app)
    with open(tree_file, "w") as out:
        out.write("\n".join(lines) + "\n")
    print("\n".join(lines))

    if not re.fullmatch(r"09:05:\d\d", time_label.name):
        fail("the time reads %r" % time_label.name)
    expected = [
        ("label", None), ("label", "Wednesday 9 December 2026"), ("label", "Alarm off"),
        ("label", "alarm did not set"), ("push button", "Alarm"), ("push button", "Options"),
        ("push button", "Choose skin"), ("push button", "Speak the time"), ("push button", "About"),
        ("push button", "Exit"),
    ]
    seen = [(c.getRoleName(), c.name) for c in face]
    if len(seen) != len(expected):
        fail("the face has %d children: %s" % (len(seen), seen))
    for (role, name), (want_role, want_name) in zip(seen, expected):
        if role != want_role or (want_name is not None and name != want_name):
            fail("child %r %r, expected %r %r" % (role, name, want_role, want_name))
    for child in list(face)[4:]:
        if "Press" not in actions(child):
            fail("\"%s\" has actions %s" % (child.name, actions(child)))

    # The clock ticks for two seconds: the time's text moves on, and nothing is announced.
    first = time_label.name
    events.clear()
    wait_for("new second", lambda: time_label.name != first, 10)
    pump(1.0)
    if name_changes():
        fail("the ticking clock announced %s" % name_changes())

    # Tab from the keyboard: the focus lands on the first button.
    events.clear()
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    wait_for("focus on Alarm", lambda: any(
        e[0].startswith("object:state-changed:focused") and e[1] == "Alarm" and e[3] == 1 for e in events))

    # Alarm through AT-SPI: the lamp lights and the set-up dialog opens; Enter there sets the alarm.
    events.clear()
    press(child_named(face, "Alarm"))
    wait_for("lamp lit", lambda: child_named(face, "Alarm on"))
    wait_for("lamp announced", lambda: any(e[1] == "Alarm on" for e in name_changes()))
    wait_for("set-up dialog", lambda: len([w for w in app if w is not None and w.name != "Tempolite"]) > 0)
    subprocess.run(["bash", "-c", '. "$E2E_LIB"; id=$(WaitWindow Form1 /dev/null) && '
                    'xdotool windowactivate --sync "$id" key Return'], check=True)
    status = wait_for("status announced", lambda: [e for e in name_changes() if e[1] and e[1].startswith("alarm set to:")])
    print("announced: " + status[0][1])

    # Exit through AT-SPI ends the clock, which saves its settings on the way.
    press(child_named(face, "Exit"))
    wait_for("clock to end", lambda: ended(pid), 30)
    print("PASS")


main()
