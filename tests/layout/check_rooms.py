#!/usr/bin/env python3
"""Checks that the source tree's rooms include each other only the one way.

Every project include ("room/File.h") of every source file must name a room its
own room may use, toolkit headers (FLTK, Xlib, SDL, Windows, the web toolkit)
appear only in the room of their toolkit, nothing outside tools/ includes
tools/, and the folders inside platform/ include each other without a cycle.
Prints each fault as FILE:LINE: message and exits 1 when there is one.
    check_rooms.py [ROOT]
"""
import re
import sys
from pathlib import Path

PORTABLE = ["platform/components", "platform/graphics", "platform/services", "platform/forms"]

# The rooms each room may include, besides its own. tests/, bench/ and fuzz/
# may include any room; app/ any room but tools/ and tests/.
ALLOWED = {
    "platform/components": [],
    "platform/graphics": PORTABLE[:1],
    "platform/services": PORTABLE[:2],
    "platform/forms": PORTABLE[:3],
    "platform/host": PORTABLE,
    "platform/headless": PORTABLE,
    "platform/web": PORTABLE + ["platform/headless"],
    "platform/sdl": PORTABLE + ["platform/host"],
    "platform/x11": PORTABLE,
    "platform/fltk": PORTABLE + ["platform/host", "platform/x11"],
    "platform/win32": PORTABLE + ["platform/host"],
    "media": PORTABLE,
    # The main window class, whose methods live in game/ and render/.
    "game": PORTABLE + ["media", "render", "app"],
    "render": PORTABLE + ["media", "game", "app"],
    "storedform": PORTABLE,
    "replay": PORTABLE + ["platform/headless", "media", "game", "render", "app", "storedform"],
}
ANY_BUT_TOOLS = ["platform", "media", "game", "render", "app", "replay", "storedform"]
ALLOWED_PREFIXES = {
    "app": ANY_BUT_TOOLS,
    "tools": ANY_BUT_TOOLS + ["tools"],
}
FREE = ("tests", "bench", "fuzz")

# Toolkit headers and the rooms that may include them (tests, benchmarks and
# fuzzers aside). The page's program and the Windows program's entry live in app/.
TOOLKITS = [
    (re.compile(r"FL/"), ["platform/fltk"]),
    (re.compile(r"X11/"), ["platform/x11"]),
    (re.compile(r"SDL"), ["platform/sdl"]),
    (re.compile(r"(windows|windowsx|winuser|wingdi|shellapi|shellscalingapi|mmsystem)\.h$", re.I),
     ["platform/win32", "app"]),
    (re.compile(r"emscripten"), ["platform/web", "app"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def room_of(path):
    """The room of a file or include path: platform/X for platform's folders,
    else the top folder."""
    parts = Path(path).parts
    if len(parts) >= 3 and parts[0] == "platform":
        return "platform/" + parts[1]
    return parts[0] if len(parts) > 1 else ""


def may_include(room, target):
    if room.split("/")[0] in FREE or room == target:
        return True
    if room in ALLOWED:
        return target in ALLOWED[room]
    prefixes = ALLOWED_PREFIXES.get(room.split("/")[0])
    if prefixes is None:
        return False
    return any(target == p or target.startswith(p + "/") for p in prefixes)


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    edges = {}
    sources = [p for ext in ("*.h", "*.cpp") for p in root.rglob(ext)]
    for path in sorted(sources):
        rel = path.relative_to(root).as_posix()
        top = rel.split("/")[0]
        if top.startswith("build") or "node_modules" in rel or top.startswith("."):
            continue
        room = room_of(rel)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            where = f"{rel}:{number}"
            if kind == '"':
                target = room_of(name)
                if target == "tools" and top != "tools":
                    faults.append(f"{where}: includes {name}: nothing outside tools/ includes tools/")
                elif not may_include(room, target):
                    faults.append(f"{where}: {room}/ may not include {name}")
                if room.startswith("platform/") and target.startswith("platform/") and target != room:
                    edges.setdefault(room, set()).add(target)
            else:
                if top in FREE:
                    continue
                for pattern, rooms in TOOLKITS:
                    if pattern.search(name) and not any(
                            room == r or (r == "app" and top == "app") for r in rooms):
                        faults.append(f"{where}: <{name}> belongs in {' or '.join(rooms)}/ only")

    # No cycle among platform/'s folders.
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                cycle = trail[trail.index(nxt):] + [nxt] if nxt in trail else [node, nxt]
                faults.append("platform/ folders include each other in a cycle: " +
                              " -> ".join(cycle))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node, [node])

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the rooms' order")
        return 1
    print(f"rooms: {len(sources)} files, every include in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
