#!/usr/bin/env python3
"""Runs ./run.sh from another folder and checks what the program is handed.

Usage: run-script-test.py <run.sh>. The script is copied into a folder of its own beside
stand-ins for what it calls (the install script, cmake, the program, which writes down its
arguments and folder), so nothing is installed or built. Relative paths must name files
in the caller's folder; options and the toolkit options' values pass as typed.
"""
import os
import pathlib
import shutil
import stat
import subprocess
import sys
import tempfile

STUB = "#!/bin/sh\nexit 0\n"
# The program's folder and each argument, every one ended by a NUL.
PROGRAM = """#!/bin/sh
printf '%s\\0' "$PWD" "$@" > "$ZKV_RUN_RECORD"
"""


def executable(path: pathlib.Path, text: str) -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")
    path.chmod(path.stat().st_mode | stat.S_IXUSR)


def main() -> int:
    run_sh = pathlib.Path(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="zkv-run-") as folder:
        base = pathlib.Path(folder)
        repo = base / "zkv source"
        caller = base / "my scenes"
        caller.mkdir()
        (repo / "scripts").mkdir(parents=True)
        shutil.copy(run_sh, repo / "run.sh")
        executable(repo / "scripts" / "install-deps.sh", STUB)
        executable(repo / "build" / "ZKV", PROGRAM)
        executable(base / "bin" / "cmake", STUB)
        record = base / "record"
        env = dict(os.environ, PATH=f"{base / 'bin'}{os.pathsep}{os.environ['PATH']}", ZKV_RUN_RECORD=str(record))
        c = str(caller)
        cases = [
            (["crash.zkv"], [c + "/crash.zkv"]),
            (["место ДТП.zkv"], [c + "/место ДТП.zkv"]),
            (["sub/x.zkv"], [c + "/sub/x.zkv"]),
            (["../other/x.zkv"], [c + "/../other/x.zkv"]),
            (["/data/x.zkv"], ["/data/x.zkv"]),
            (["-platform", "offscreen", "crash.zkv"], ["-platform", "offscreen", c + "/crash.zkv"]),
            (["-style=fusion", "-reverse", "a b.zkv"], ["-style=fusion", "-reverse", c + "/a b.zkv"]),
            ([], []),
        ]
        # Started by a relative path and by an absolute one.
        for script in (os.path.relpath(repo / "run.sh", caller), str(repo / "run.sh")):
            for given, expected in cases:
                record.unlink(missing_ok=True)
                done = subprocess.run(["bash", script, *given], cwd=caller, env=env, capture_output=True, text=True)
                got = record.read_text(encoding="utf-8").split("\0")[:-1] if record.exists() else ["(not started)"]
                want = [str(repo), *expected]
                if done.returncode != 0 or got != want:
                    failures.append(f"{script} {given}: exit {done.returncode}, got {got}, expected {want}; "
                                    f"{done.stderr.strip()}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
