#!/usr/bin/python3
# Reads a running program through AT-SPI, as a screen reader does, for
# tst_atspi. Run with Debian's python3 (python3-pyatspi), on the session bus
# the program uses:
#   atspi_reader.py tree APP [TEXTFILE]  the tree as JSON on stdout; with
#                                        TEXTFILE also as a screen reader
#                                        would read it, indented
#   atspi_reader.py press APP ROLE NAME  does the first action of the
#                                        showing control of ROLE called NAME
#   atspi_reader.py listen APP           prints "ready", then one JSON line
#                                        per event of APP, until stdin closes
import json
import sys
import time

import pyatspi
from gi.repository import GLib

EVENTS = [
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
    "object:text-changed",
    "object:state-changed",
    "object:children-changed",
    # Last: once the program sends it, it knows of every listener above.
    "window:activate",
]


def application(name, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.2)
    sys.exit("no application called %s on the accessibility bus" % name)


def text_of(obj):
    try:
        t = obj.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, -1)


def node(obj):
    states = obj.getState()
    out = {
        "role": obj.getRoleName(),
        "name": obj.name or "",
        "description": obj.description or "",
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "enabled": states.contains(pyatspi.STATE_ENABLED),
        "children": [],
    }
    if out["role"] in ("text", "entry", "paragraph"):
        out["text"] = text_of(obj)
    try:
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        out["extents"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            out["children"].append(node(child))
    return out


def spoken(n, depth, lines):
    # Only what is showing is read; a label's text is its name.
    if not n["showing"] and n["role"] != "application":
        return
    line = "  " * depth + n["role"]
    if n["name"]:
        line += ' "%s"' % n["name"].replace("\n", " ")
    if not n["enabled"]:
        line += " (unavailable)"
    if n.get("text") is not None and n["text"] != n["name"]:
        line += ": %s" % n["text"].replace("\n", " / ")
    if n["description"]:
        line += " | %s" % n["description"]
    lines.append(line)
    for c in n["children"]:
        spoken(c, depth + 1, lines)


def find(obj, role, name):
    if obj.name == name and obj.getRoleName() == role and obj.getState().contains(pyatspi.STATE_SHOWING):
        return obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def tree(app_name, text_file=None):
    app = application(app_name)
    n = node(app)
    json.dump(n, sys.stdout, ensure_ascii=False)
    if text_file:
        lines = []
        spoken(n, 0, lines)
        with open(text_file, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def press(app_name, role, name):
    target = find(application(app_name), role, name)
    if target is None:
        sys.exit("no showing %s called %s" % (role, name))
    target.queryAction().doAction(0)


def listen(app_name):
    application(app_name)

    def heard(event):
        try:
            source = event.source
            if source.getApplication().name != app_name:
                return
            data = event.any_data
            print(json.dumps({"type": event.type, "role": source.getRoleName(), "name": source.name or "",
                              "detail1": event.detail1, "detail2": event.detail2,
                              "data": data if isinstance(data, (str, int, float)) else ""},
                             ensure_ascii=False), flush=True)
        except Exception as e:  # a source gone meanwhile: say so, go on
            print(json.dumps({"type": "error", "data": str(e)}), flush=True)

    pyatspi.Registry.registerEventListener(heard, *EVENTS)

    def stdin_closed(*_):
        pyatspi.Registry.stop()
        return False

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, stdin_closed)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    {"tree": tree, "press": press, "listen": listen}[command](*args)
