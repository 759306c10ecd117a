#!/usr/bin/env python3
"""Checks the help pages against the program's sources.

Every help topic the code opens ("::/name.htm" literals, and the start page for the help
command) must have a page in each help folder given; every page must be UTF-8, declare
it, parse as HTML with balanced elements, and every link, picture and stylesheet in it
must point, relatively, at a file (and anchor) of the help folder; the start page links
to every other page.

usage: check-help-pages.py SOURCE_ROOT HELP_FOLDER [INSTALLED_HELP_FOLDER ...]
"""
import html.parser
import os
import re
import sys
from urllib.parse import urlsplit, unquote

START_PAGE = "begin.htm"
SOURCE_DIRS = ["platform", "companion", "geometry", "model", "drawing", "photogrammetry",
               "crater", "project", "app"]
TOPIC = re.compile(r'"[^"\n]*::/([^"\n]+?\.htm)"')
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
# Elements whose end tag HTML lets the parser imply.
OPTIONAL_END = {"p", "li", "tr", "td", "th", "dt", "dd", "option", "thead", "tbody"}


def code_topics(root):
    topics = {}
    for sub in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, sub)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for topic in TOPIC.findall(f.read()):
                        topics.setdefault(topic, os.path.relpath(path, root))
    return topics


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.errors, self.refs, self.ids = [], [], [], set()
        self.charset = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            self.ids.add(a["id"])
        if tag == "meta":
            if a.get("charset"):
                self.charset = a["charset"].lower()
            elif a.get("http-equiv", "").lower() == "content-type":
                m = re.search(r"charset=([\w-]+)", a.get("content", ""))
                self.charset = m.group(1).lower() if m else None
        for attr in ("href", "src"):
            if a.get(attr) is not None:
                self.refs.append((tag, a[attr], self.getpos()[0]))
        if tag in VOID:
            return
        if tag in OPTIONAL_END and self.stack and self.stack[-1] == tag:
            self.stack.pop()
        self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID and self.stack and self.stack[-1] == tag:
            self.stack.pop()

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        while self.stack and self.stack[-1] != tag and self.stack[-1] in OPTIONAL_END:
            self.stack.pop()
        if not self.stack or self.stack[-1] != tag:
            self.errors.append(f"line {self.getpos()[0]}: </{tag}> closes "
                               f"<{self.stack[-1] if self.stack else 'nothing'}>")
            return
        self.stack.pop()


def parse(path):
    raw = open(path, "rb").read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        return None, [f"not UTF-8: {e}"]
    page = Page()
    page.feed(text)
    page.close()
    errors = list(page.errors)
    if page.stack:
        errors.append("unclosed elements: " + " ".join(page.stack))
    if page.charset not in ("utf-8", "utf8"):
        errors.append(f"declares charset {page.charset!r}, not utf-8")
    if not text.lstrip().lower().startswith("<!doctype html>"):
        errors.append("no <!DOCTYPE html>")
    return page, errors


def check_folder(folder, topics):
    problems = []
    for topic, where in sorted(topics.items()):
        if not os.path.isfile(os.path.join(folder, topic)):
            problems.append(f"{folder}: no page for the topic {topic} ({where})")
    if not os.path.isdir(folder):
        return problems
    pages = sorted(n for n in os.listdir(folder) if n.endswith(".htm"))
    parsed = {}
    for name in pages:
        page, errors = parse(os.path.join(folder, name))
        problems += [f"{folder}/{name}: {e}" for e in errors]
        if page:
            parsed[name] = page
    for name, page in parsed.items():
        for tag, ref, line in page.refs:
            parts = urlsplit(ref)
            where = f"{folder}/{name}:{line}: <{tag}> {ref!r}"
            if parts.scheme or parts.netloc or ref.startswith("/"):
                problems.append(f"{where} is not a relative link")
                continue
            target = unquote(parts.path) or name
            full = os.path.normpath(os.path.join(folder, target))
            if not full.startswith(os.path.normpath(folder) + os.sep) or not os.path.isfile(full):
                problems.append(f"{where} points at no file of the help folder")
                continue
            if parts.fragment:
                other = parsed.get(os.path.relpath(full, folder))
                if other is None or parts.fragment not in other.ids:
                    problems.append(f"{where} names no anchor of that page")
    start = parsed.get(START_PAGE)
    if start:
        linked = {os.path.normpath(urlsplit(r).path) for t, r, _ in start.refs if t == "a"}
        for name in pages:
            if name != START_PAGE and name not in linked:
                problems.append(f"{folder}/{START_PAGE}: no link to {name}")
    return problems


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    topics = code_topics(argv[1])
    topics.setdefault(START_PAGE, "the help command")
    if len(topics) < 2:
        print("no help topics found in the sources")
        return 1
    problems = []
    for folder in argv[2:]:
        problems += check_folder(folder, topics)
    for p in problems:
        print(p)
    print(f"{len(topics)} topics, {len(argv) - 2} help folders: "
          + ("ok" if not problems else f"{len(problems)} problems"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
