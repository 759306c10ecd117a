#!/usr/bin/env python3
"""Checks that the folders are layers.

Every project source file may include headers of its own top folder and of the folders
below it in LAYERS; a header in a ui/ folder or in app/ may be included only by widget
code (files in a ui/ folder or in app/). Tests, benchmarks and fuzz targets may include
anything and are not read. Prints one line per fault (file:line: what) and exits 1 when
there is any.
"""
import pathlib
import re
import sys

# Lowest first. Folders on one row are siblings: neither includes the other.
LAYERS = [
    ["platform", "companion"],
    ["geometry"],
    ["model"],
    ["drawing", "photogrammetry", "crater"],
    ["project"],
    ["app"],
]
LEVEL = {folder: level for level, row in enumerate(LAYERS) for folder in row}
# Both forms: the source root is on the include path, so "x" and <x> reach the same header;
# an angle-bracket header outside the project's folders (the system's, the toolkit's) is
# passed over below.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def is_widget_code(path: str) -> bool:
    parts = path.split("/")
    return parts[0] == "app" or "ui" in parts[:-1]


def faults_of(root: pathlib.Path, source: pathlib.Path):
    rel = source.relative_to(root).as_posix()
    own = rel.split("/")[0]
    for number, line in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(1) or match.group(2)
        shown = f'"{target}"' if match.group(1) else f"<{target}>"
        top = target.split("/")[0]
        if top not in LEVEL:
            continue  # a header beside the file, a generated one or a system header
        if top != own and LEVEL[top] >= LEVEL[own]:
            yield f'{rel}:{number}: includes {shown} from {top}/, which is not below {own}/'
        elif is_widget_code(target) and not is_widget_code(rel):
            yield f'{rel}:{number}: includes the widget header {shown} from non-widget code'


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = []
    for folder in LEVEL:
        base = root / folder
        if not base.is_dir():
            continue
        for source in sorted(base.rglob("*")):
            if source.suffix in (".h", ".cpp") and source.is_file():
                faults.extend(faults_of(root, source))
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} include(s) break the layers (lowest first: "
              + " < ".join("/".join(row) for row in LAYERS) + ")", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
