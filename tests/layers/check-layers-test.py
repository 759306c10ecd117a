#!/usr/bin/env python3
"""Runs the layer check on small source trees made here and on the project's own tree.

Usage: check-layers-test.py <check-layers.py> <source root>. Each tree holds the headers of
HEADERS, the file of a case and the case's own further headers; the check must name
exactly the faulty lines, each with the header as spelled (and as the compiler resolves it
where the two differ), and pass over the system's and the toolkit's headers, over includes
inside comments and strings, and over the spellings the tree uses.
"""
import pathlib
import re
import subprocess
import sys
import tempfile

# Empty headers in every tree, so that a spelling resolves to a file as it does in the build.
HEADERS = ["project/PlanDxf.h", "app/frame/MainFrame.h", "model/ui/Dialog.h", "model/shape/Shape.h",
           "geometry/Point.h", "tests/common/TestPaths.h", "bench/BenchPhoto.h"]
PLAN = '#include "project/PlanDxf.h"'

# (file, its lines, the faults expected as "line: header"[, further headers]); {root} is the
# tree's own folder.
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
    # Paths that reach up once normalised, from the file's folder or from the source root.
    ("model/shape/Up.cpp", ['#include "./project/PlanDxf.h"'], ['1: "./project/PlanDxf.h" (project/PlanDxf.h)']),
    ("model/Up.cpp", ['#include "model/../project/PlanDxf.h"'],
     ['1: "model/../project/PlanDxf.h" (project/PlanDxf.h)']),
    ("model/shape/Up.cpp", ['#include "../../project/PlanDxf.h"', '#include "../../project/Missing.h"',
                            '#include "project/Missing.h"'],
     ['1: "../../project/PlanDxf.h" (project/PlanDxf.h)', '2: "../../project/Missing.h" (project/Missing.h)',
      '3: "project/Missing.h"']),
    ("model/Up.cpp", ['#include "{root}/project//PlanDxf.h"'], ['1: "{root}/project//PlanDxf.h" (project/PlanDxf.h)']),
    # A quoted name is found beside the file first, an angle-bracket one never.
    ("drawing/Own.cpp", [PLAN, "#include <project/PlanDxf.h>"], ["2: <project/PlanDxf.h>"], ["drawing/project/PlanDxf.h"]),
    # Comments before, inside and after the directive, and a directive joined from two lines.
    ("model/Up.cpp", ["/* the plan */ " + PLAN, "#include /* the plan */ <project/PlanDxf.h>",
                      '# /**/ include "project/PlanDxf.h" // the plan', "/* the plan,", "   in two lines */ " + PLAN,
                      "#inc\\", 'lude "project/PlanDxf.h"'],
     ['1: "project/PlanDxf.h"', "2: <project/PlanDxf.h>", '3: "project/PlanDxf.h"', '5: "project/PlanDxf.h"',
      '6: "project/PlanDxf.h"']),
    ("model/Marked.cpp", ["\ufeff" + PLAN], ['1: "project/PlanDxf.h"']),  # after a byte-order mark
    # The compiler's other directives that read a header; a test for one reads none.
    ("model/Up.cpp", ['#include_next "project/PlanDxf.h"', "#import <project/PlanDxf.h>",
                      '#if __has_include("project/PlanDxf.h")', "#endif"],
     ['1: "project/PlanDxf.h"', "2: <project/PlanDxf.h>"]),
    # A header named through a macro of the file, as defined where the include stands.
    ("model/Up.cpp", ['#define PLAN_HEADER "project/PlanDxf.h"', "#include PLAN_HEADER"],
     ['2: PLAN_HEADER = "project/PlanDxf.h"']),
    ("model/Up.cpp", ["#define PLAN <project/PlanDxf.h> // the plan", "#define HEADER /* which */ PLAN", "#include HEADER"],
     ["3: HEADER = <project/PlanDxf.h>"]),
    ("model/Up.cpp", ['#define HEADER "geometry/Point.h"', "#include HEADER", "#undef HEADER",
                      '#define HEADER "project/PlanDxf.h"', "#include HEADER"],
     ['5: HEADER = "project/PlanDxf.h"']),
    ("model/Computed.cpp", ["#include HEADER_FROM_ELSEWHERE", "#define NAMED(x) #x", "#include NAMED(project/PlanDxf.h)",
                            "#define SELF SELF", "#include SELF", "#include",
                            '#define GONE "geometry/Point.h"', "#undef GONE", "#include GONE",
                            '#define LATER "geometry/Point.h"', "#define LATER(x) x", "#include LATER"],
     ["1: HEADER_FROM_ELSEWHERE", "3: NAMED(project/PlanDxf.h)", "5: SELF", "6: nothing", "9: GONE", "12: LATER"]),
    # Widget headers and test code, however spelled.
    ("project/Save.cpp", ['#include "./app/frame/MainFrame.h"'], ['1: "./app/frame/MainFrame.h" (app/frame/MainFrame.h)']),
    ("model/Plain.cpp", ['#include "./ui/Dialog.h"', '#include "ui/Dialog.h"'],
     ['1: "./ui/Dialog.h" (model/ui/Dialog.h)', '2: "ui/Dialog.h" (model/ui/Dialog.h)']),
    ("model/Uses.cpp", ['#include "tests/common/TestPaths.h"', "#include <tests/common/TestPaths.h>",
                        '#include "../tests/common/TestPaths.h"', '#include "bench/BenchPhoto.h"'],
     ['1: "tests/common/TestPaths.h"', "2: <tests/common/TestPaths.h>",
      '3: "../tests/common/TestPaths.h" (tests/common/TestPaths.h)', '4: "bench/BenchPhoto.h"']),
    # Inside model/, a folder includes its own folder and the model folders below it only,
    # however spelled; siblings include none of each other.
    ("model/shape/Up.cpp", ['#include "model/manag/Manag.h"', '#include "../tools/create/Tool.h"',
                            "#include <model/frame/FrameState.h>", '#include "model/picture/BmpRect.h"'],
     ['1: "model/manag/Manag.h"', '2: "../tools/create/Tool.h" (model/tools/create/Tool.h)',
      '4: "model/picture/BmpRect.h"']),
    ("model/picture/Sibling.cpp", ['#include "model/nodes/MapNode.h"', '#include "../shape/Shape.h"'],
     ['1: "model/nodes/MapNode.h"']),
    ("model/manag/Down.cpp", ['#include "model/shape/Shape.h"', '#include "../frame/FrameState.h"',
                              '#include "model/manag/ManagList.h"', "#include <model/system/SystemHelpers.h>",
                              '#include "geometry/Point.h"'], []),
    # Spellings that stay in the layer or below.
    ("model/shape/Down.cpp", ['#include "Shape.h"', '#include "./Shape.h"', '#include "../../geometry/Point.h"',
                              '#include "model/../geometry/Point.h"', '#define POINT_HEADER "geometry/Point.h"',
                              "#include POINT_HEADER", '#include "ui_LineDlg.h"'], []),
    ("model/ui/Other.cpp", ['#include "Dialog.h"', '#include "./Dialog.h"', '#include "../shape/Shape.h"'], []),
    ("app/views/View.cpp", ['#include "./app/frame/MainFrame.h"', '#include "../frame/MainFrame.h"',
                            '#include "../../model/ui/Dialog.h"'], []),
    # An include inside a comment or a string is none; a quote or a comment marker inside a
    # literal opens nothing.
    ("model/Quiet.cpp", ["// " + PLAN, "/* " + PLAN + " */", "/*", "#include <app/frame/MainFrame.h>", "*/",
                         'const char* text = R"(', PLAN, ')";', 'const char* line = "#include <project/PlanDxf.h>";',
                         "// a comment goes on \\", PLAN,
                         "int many = 1'000; /* a comment", PLAN + " */",
                         "char quote = '\"'; /* a comment", PLAN + " */",
                         'const char* raw = R"x(")x"; /* a comment', PLAN + " */"], []),
    ("model/Seen.cpp", ['const char* glob = "/*";', PLAN, 'const char* open = R"(a"/*)";', PLAN,
                        "/* one", "two */", 'const char* s = R"(', "x", ')";', "int a = 1 + \\", "2;", PLAN,
                        'const char* code = R"x(a)" /* )x";', PLAN],
     ['2: "project/PlanDxf.h"', '4: "project/PlanDxf.h"', '12: "project/PlanDxf.h"', '14: "project/PlanDxf.h"']),
    # The tests of a layer: its layer and below, the shared helpers and the test headers of
    # its layer and below, found as the test programs' include folders find them.
    ("tests/model/shape/UpTest.cpp", ['#include "drawing/Sline.h"', "#include <project/PlanDxf.h>",
                                      '#include "model/shape/Shape.h"', '#include "../../../geometry/Point.h"',
                                      '#include "common/TestPaths.h"', "#include <gtest/gtest.h>"],
     ['1: "drawing/Sline.h"', "2: <project/PlanDxf.h>"]),
    ("tests/photogrammetry/MarkTest.cpp", ['#include "drawing/LineView.h"', '#include "SyntheticScene.h"'],
     ['1: "drawing/LineView.h"'], ["tests/geometry/SyntheticScene.h"]),
    ("tests/model/xml/DocTest.cpp", ['#include "../../drawing/Lines.h"', '#include "drawing/Lines.h"',
                                     '#include "../ModelShapes.h"', '#include "geometry/Scene.h"'],
     ['1: "../../drawing/Lines.h" (tests/drawing/Lines.h)', '2: "drawing/Lines.h" (tests/drawing/Lines.h)'],
     ["tests/drawing/Lines.h", "tests/model/ModelShapes.h", "tests/geometry/Scene.h"]),
    ("tests/model/Uses.cpp", ['#include "ProgramRig.h"', '#include "bench/BenchPhoto.h"', '#include "../probe/Probe.h"',
                              '#include "../Top.h"'],
     ['1: "ProgramRig.h" (tests/app/ProgramRig.h)', '2: "bench/BenchPhoto.h"', '3: "../probe/Probe.h" (tests/probe/Probe.h)',
      '4: "../Top.h" (tests/Top.h)'],
     ["tests/app/ProgramRig.h", "tests/probe/Probe.h", "tests/Top.h"]),
    # Widget headers, the program's and the tests', only from a ui/ folder or tests/app/.
    ("tests/project/OpenTest.cpp", ['#include "app/frame/MainFrame.h"', '#include "model/ui/Dialog.h"',
                                    '#include "crater/ui/Hooks.h"', '#include "crater/Scene.h"'],
     ['1: "app/frame/MainFrame.h"', '2: "model/ui/Dialog.h"', '3: "crater/ui/Hooks.h" (tests/crater/ui/Hooks.h)'],
     ["tests/crater/ui/Hooks.h", "tests/crater/Scene.h"]),
    ("tests/crater/ui/DlgTest.cpp", ['#include "model/ui/Dialog.h"', '#include "Hooks.h"', '#include "../Scene.h"',
                                     '#include "project/PlanDxf.h"'],
     ['4: "project/PlanDxf.h"'], ["tests/crater/ui/Hooks.h", "tests/crater/Scene.h"]),
    ("tests/app/FrameTest.cpp", ['#include "app/frame/MainFrame.h"', '#include "crater/ui/Hooks.h"',
                                 '#include "model/ModelShapes.h"', '#include "common/TestPaths.h"'], [],
     ["tests/crater/ui/Hooks.h", "tests/model/ModelShapes.h"]),
    # Tests beside the layers' folders and the shared helpers are not read.
    ("tests/allocfail/AllocTest.cpp", ['#include "app/frame/MainFrame.h"'], []),
    ("tests/common/Helper.cpp", ['#include "app/frame/MainFrame.h"'], []),
]


def fault_of(line: str) -> str:
    """A fault line cut to "file:line: header"."""
    where = line.split(": ")[0]
    header = re.search(r": includes (?:the widget header )?(.*?)(?: from |, which )", line)
    return f"{where}: {header.group(1) if header else '?'}"


def run_check(check: str, root: pathlib.Path):
    done = subprocess.run([sys.executable, check, str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


def main() -> int:
    check, source_root = sys.argv[1], sys.argv[2]
    failures = []
    for file, lines, expected, *headers in CASES:
        with tempfile.TemporaryDirectory(prefix="zkv-layers-") as folder:
            root = pathlib.Path(folder)
            for header in HEADERS + (headers[0] if headers else []):
                (root / header).parent.mkdir(parents=True, exist_ok=True)
                (root / header).touch()
            path = root / file
            path.parent.mkdir(parents=True, exist_ok=True)
            lines = [line.replace("{root}", folder) for line in lines]
            path.write_text("\n".join(lines) + "\n", encoding="utf-8")
            code, found = run_check(check, root)
            wanted = [f"{file}:{e}".replace("{root}", folder) for e in expected]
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
