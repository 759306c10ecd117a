#!/usr/bin/env python3
"""Checks that the folders are layers.

Every project source file may include headers of its own top folder and of the folders
below it in LAYERS, and inside model/ only of its own model folder and those below it in
MODEL_LAYERS; a header in a ui/ folder or in app/ may be included only by widget
code (files in a ui/ folder or in app/); no product file includes anything of the tests,
benchmarks or fuzz targets. The tests of a layer (tests/<layer>/, one test program that
links that layer and the layers below) include only headers of their layer and the layers
below, the shared helpers of tests/common/ and the test headers of their layer and the
layers below; widget headers only from a test in a ui/ folder or in tests/app/. Other
tests, benchmarks and fuzz targets may include anything and are not read. Each include is resolved as the compiler resolves it: line splices joined,
comments taken out (before, inside or after the directive), a macro naming the header
followed through the file's own object-like #defines, and the path normalised from the
including file's folder (quoted form) and from the source root, the one include root of
product code (for tests also the tests' include folders). Prints one line per fault (file:line: what) and exits 1 when there is any.
"""
import bisect
import os
import pathlib
import posixpath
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
# The folders of model/, lowest first, siblings on one row: the frame's seams sit low, since
# every other folder calls up through them; the shape base sits below the nodes, pictures,
# tools and managers. Folders not named here are not judged.
MODEL_LAYERS = [
    ["system", "xml"],
    ["camera"],
    ["settings"],
    ["frame"],
    ["shape"],
    ["picture", "nodes"],
    ["tools"],
    ["manag"],
]
MODEL_LEVEL = {folder: level for level, row in enumerate(MODEL_LAYERS) for folder in row}
# Built only into test, benchmark and fuzz programs: the source root is on the include path
# of product code too, so "tests/common/…" would compile there.
TEST_FOLDERS = ("tests", "bench", "fuzz")

# A backslash ending a line joins it to the next (the compiler takes blanks before the
# line end too, with a warning).
SPLICE = re.compile(r"\\[ \t]*\n")
# What the lexer must see whole so that a comment marker or a quote inside it is no
# comment and no string: comments, raw strings, string and character literals, numbers
# (1'000 holds no character literal). The look-ahead only lets the scan skip the rest fast.
LEXEME = re.compile(
    r"(?=[/\"'.\duULR])"
    r"(?:(?P<comment>//[^\n]*|/\*.*?(?:\*/|\Z))"
    r'|(?P<raw>(?<![\w])(?:u8|[uUL])?R"(?P<delim>[^\s()\\"]{0,16})\(.*?(?:\)(?P=delim)"|\Z))'
    r'|"(?:\\.|[^"\\\n])*"?'
    r"|'(?:\\.|[^'\\\n])*'?"
    r"|(?<![\w.])\.?\d(?:[eEpP][+-]|'\w|[\w.])*)",
    re.S,
)
DIRECTIVE = re.compile(r"\s*#\s*(\w+)\s*(.*)")
DEFINE = re.compile(r"([A-Za-z_]\w*)(\(?)\s*(.*)")
HEADER_NAME = re.compile(r'"([^"]+)"|<([^>]+)>')
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
INCLUDES = ("include", "include_next", "import")


class Source:
    """A file's text as the preprocessor reads its lines: splices joined, comments gone."""

    def __init__(self, text: str):
        text = text.replace("\r\n", "\n")
        self._text = text
        self._splices, self._spliced_away = [], []
        pieces, taken, away = [], 0, 0
        for match in SPLICE.finditer(text):
            pieces.append(text[taken:match.start()])
            self._splices.append(match.start() - away)  # where it was, in the joined text
            away += match.end() - match.start()
            self._spliced_away.append(away)
            taken = match.end()
        pieces.append(text[taken:])
        self._clean, self._marks = self._strip_comments("".join(pieces))

    @staticmethod
    def _strip_comments(text: str):
        """The text with each comment one blank and each raw string "" (a raw string may
        span lines none of which is a directive), and (clean offset, text offset) marks
        where the two part."""
        pieces, marks, taken, length = [], [(0, 0)], 0, 0
        for match in LEXEME.finditer(text):
            if not (match.group("comment") or match.group("raw")):
                continue
            pieces.append(text[taken:match.start()])
            length += match.start() - taken
            pieces.append(" " if match.group("comment") else '""')
            length += len(pieces[-1])
            taken = match.end()
            marks.append((length, taken))
        pieces.append(text[taken:])
        return "".join(pieces), marks

    def _line_of(self, clean_at: int) -> int:
        index = bisect.bisect_right(self._marks, (clean_at, float("inf"))) - 1
        clean_start, text_start = self._marks[index]
        at = text_start + (clean_at - clean_start)
        splices = bisect.bisect_right(self._splices, at)
        if splices:
            at += self._spliced_away[splices - 1]
        return self._text.count("\n", 0, at) + 1

    def directives(self):
        """(line number, name, operand) of each directive, in order."""
        start = 0
        for line in self._clean.split("\n"):
            match = DIRECTIVE.match(line)
            if match:
                yield self._line_of(start + line.index("#")), match.group(1), match.group(2).strip()
            start += len(line) + 1


def header_of(operand: str, macros: dict):
    """("..." or <...> as the compiler reads it, whether quoted, the macro it came through)
    or None when the operand is computed beyond a chain of the file's object-like macros."""
    macro, seen = None, set()
    while IDENTIFIER.fullmatch(operand) and operand in macros and operand not in seen:
        seen.add(operand)
        macro = macro or operand
        operand = macros[operand]
    match = HEADER_NAME.match(operand)
    if not match:
        return None
    return match.group(1) or match.group(2), bool(match.group(1)), macro


def resolved(root: pathlib.Path, folder: str, target: str, quoted: bool):
    """The header's path from the source root, or None outside the tree. A quoted name is
    looked for beside the including file first, then under the root; a header found in
    neither (the system's, a generated one) is read from the root, or from the including
    file's folder when only that reading stays inside the tree."""
    if os.path.isabs(target):
        inside = os.path.relpath(os.path.normpath(target), root)
        return None if inside.startswith("..") else pathlib.Path(inside).as_posix()
    readings = [posixpath.normpath(target)]
    if quoted:
        readings.insert(0, posixpath.normpath(posixpath.join(folder, target)))
    readings = [r for r in readings if r != ".." and not r.startswith("../")]
    for reading in readings:
        if (root / reading).is_file():
            return reading
    return readings[-1] if readings else None


def is_widget_code(path: str) -> bool:
    parts = path.split("/")
    return parts[0] == "app" or "ui" in parts[:-1]


def fault_of(rel: str, spelled: str, path: str):
    """What is wrong with the file rel including the header at path, or None."""
    own, top = rel.split("/")[0], path.split("/")[0]
    if top in TEST_FOLDERS:
        return f"includes {spelled} from {top}/, which product code never includes"
    if top not in LEVEL:
        return None  # a header at the root or a system one
    if top != own and LEVEL[top] >= LEVEL[own]:
        return f"includes {spelled} from {top}/, which is not below {own}/"
    if is_widget_code(path) and not is_widget_code(rel):
        return f"includes the widget header {spelled} from non-widget code"
    return model_fault_of(rel, spelled, path)


def model_fault_of(rel: str, spelled: str, path: str):
    """What is wrong with the file rel of a model folder including the header at path of
    another model folder, or None."""
    own, target = rel.split("/"), path.split("/")
    if own[0] != "model" or target[0] != "model" or len(own) < 3 or len(target) < 3:
        return None
    if own[1] == target[1] or own[1] not in MODEL_LEVEL or target[1] not in MODEL_LEVEL:
        return None
    if MODEL_LEVEL[target[1]] >= MODEL_LEVEL[own[1]]:
        return f"includes {spelled} from model/{target[1]}/, which is not below model/{own[1]}/"
    return None


def keep_macro(name: str, operand: str, macros: dict) -> None:
    """Follows #define and #undef, so that an include sees the macros in force where it stands."""
    if name == "define" and (match := DEFINE.match(operand)):
        if match.group(2):
            macros.pop(match.group(1), None)  # function-like: its name alone names no header
        else:
            macros[match.group(1)] = match.group(3).strip()
    elif name == "undef":
        macros.pop((operand.split() or [""])[0], None)


def include_fault(root: pathlib.Path, rel: str, operand: str, macros: dict, judge=None, resolve=None):
    header = header_of(operand, macros)
    if header is None:
        return (f"includes {operand or 'nothing'}, which the check cannot resolve to a header: name it "
                f'as "path" or <path>, or through a macro defined so in this file')
    target, quoted, macro = header
    path = (resolve or resolved)(root, posixpath.dirname(rel), target, quoted)
    spelled = f'"{target}"' if quoted else f"<{target}>"
    if macro:
        spelled = f"{macro} = {spelled}"
    if path is not None and path != target:
        spelled += f" ({path})"
    return path and (judge or fault_of)(rel, spelled, path)


def faults_of(root: pathlib.Path, source: pathlib.Path, judge=None, resolve=None):
    rel = source.relative_to(root).as_posix()
    macros = {}
    # utf-8-sig: the compiler passes over a byte-order mark before the first directive.
    for number, name, operand in Source(source.read_text(encoding="utf-8-sig", errors="replace")).directives():
        keep_macro(name, operand, macros)
        fault = name in INCLUDES and include_fault(root, rel, operand, macros, judge, resolve)
        if fault:
            yield f"{rel}:{number}: {fault}"


# The tests' include folders besides the including file's folder and the source root, as
# the test programs have them: the helpers' (common/...), the synthetic scene's, the app rig's.
TEST_INCLUDE_FOLDERS = ("tests", "tests/geometry", "tests/app")
# The tests' helpers every layer's tests share.
TEST_SHARED = "common"


def test_resolved(root: pathlib.Path, folder: str, target: str, quoted: bool):
    """As resolved, then under the tests' include folders."""
    path = resolved(root, folder, target, quoted)
    if path is None or (root / path).is_file() or os.path.isabs(target):
        return path
    for base in TEST_INCLUDE_FOLDERS:
        reading = posixpath.normpath(posixpath.join(base, target))
        if (root / reading).is_file():
            return reading
    return path


def test_fault_of(rel: str, spelled: str, path: str):
    """What is wrong with the test file rel (tests/<layer>/...) including the header at path."""
    own, widget_test = rel.split("/")[1], is_widget_code(rel.split("/", 1)[1])
    parts = path.split("/")
    if parts[0] == "tests" and len(parts) > 2 and parts[1] == TEST_SHARED:
        return None
    folder, within = (parts[1], "/".join(parts[1:])) if parts[0] == "tests" else (parts[0], path)
    where = "tests/" + folder if parts[0] == "tests" else folder
    if parts[0] in TEST_FOLDERS and (folder not in LEVEL or len(parts) < 3):
        return f"includes {spelled} from {where}/, which the tests of a layer never include"
    if folder not in LEVEL:
        return None  # a header at the root or a system one
    if folder != own and LEVEL[folder] >= LEVEL[own]:
        return f"includes {spelled} from {where}/, which is not below tests/{own}/"
    if is_widget_code(within) and not widget_test:
        return f"includes the widget header {spelled} from a test of non-widget code"
    return None


def test_faults(root: pathlib.Path):
    """The faults of the tests of each layer."""
    faults = []
    for folder in LEVEL:
        base = root / "tests" / folder
        if not base.is_dir():
            continue
        for source in sorted(base.rglob("*")):
            if source.suffix in (".h", ".cpp") and source.is_file():
                faults.extend(faults_of(root, source, test_fault_of, test_resolved))
    return faults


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
    faults.extend(test_faults(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} include(s) break the layers (lowest first: "
              + " < ".join("/".join(row) for row in LAYERS) + ")", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
