#!/usr/bin/env python3
"""Runs the layer check on small source trees made here and on the project's own tree.

Usage: check-layers-test.py <check-layers.py> <source root>. Each tree holds one file with
the includes of a case; the check must name exactly the faulty lines, in either include
form, and pass over the system's and the toolkit's headers.
"""
import pathlib
import re
import subprocess
import sys
import tempfile

# (file, its lines, the faults expected as "line: header")
CASES = [
    ("model/Up.cpp", ["#include <project/PlanDxf.h>"], ["1: <project/PlanDxf.h>"]),
    ("model/Up.cpp", ['#include "project/PlanDxf.h"'], ['1: "project/PlanDxf.h"']),
    ("model/Up.cpp", ["  #  include   <app/frame/MainFrame.h>"], ["1: <app/frame/MainFrame.h>"]),
    ("drawing/Sibling.cpp", ["#include <crater/Voronka.h>"], ["1: <crater/Voronka.h>"]),
    ("model/Widgets.h", ["#include <model/ui/Dialog.h>"], ["1: <model/ui/Dialog.h>"]),
    ("project/Down.cpp", ["#include <model/manag/Manag.h>", '#include "platform/Err.h"', "#include <project/Own.h>"], []),
    ("model/System.cpp", ["#include <QString>", "#include <vector>", "#include <gtest/gtest.h>", "#include <sys/stat.h>"], []),
    ("model/Mixed.cpp", ["#include <vector>", '#include "geometry/Point.h"', "#include <drawing/Sline.h>"],
     ["3: <drawing/Sline.h>"]),
]


def fault_of(line: str) -> str:
    """A fault line cut to "file:line: header"."""
    where = line.split(": ")[0]
    header = re.search(r'"[^"]+"|<[^>]+>', line)
    return f"{where}: {header.group(0) if header else '?'}"


def run_check(check: str, root: pathlib.Path):
    done = subprocess.run([sys.executable, check, str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


def main() -> int:
    check, source_root = sys.argv[1], sys.argv[2]
    failures = []
    for file, lines, expected in CASES:
        with tempfile.TemporaryDirectory(prefix="zkv-layers-") as folder:
            root = pathlib.Path(folder)
            path = root / file
            path.parent.mkdir(parents=True)
            path.write_text("\n".join(lines) + "\n", encoding="utf-8")
            code, found = run_check(check, root)
            wanted = [f"{file}:{e}" for e in expected]
            got = [fault_of(line) for line in found]
            if got != wanted or code != (1 if expected else 0):
                failures.append(f"{file} {lines}: exit {code}, faults {got}; expected {wanted}")
    code, found = run_check(check, pathlib.Path(source_root))
    if code != 0:
        failures.append("the project's own tree: " + "; ".join(found))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
