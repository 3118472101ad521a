#!/usr/bin/env python3
"""The tree's static checks, run by ctest (tests lint.clang-format and lint.clang-tidy).

  lint.py format SOURCE_DIR          every C++ file of the tree matches .clang-format
  lint.py tidy SOURCE_DIR BUILD_DIR  every translation unit of the build is clean under
                                     .clang-tidy

The tidy check is incremental: a unit is checked again only when its source, one of the
tree's headers it includes (as the last build recorded them), .clang-tidy or clang-tidy
itself changed since it was last found clean. Units run in parallel (CARWASH_LINT_JOBS,
default 4)."""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

CPP_SUFFIXES = {".cpp", ".h"}
TREE_FOLDERS = ("src", "tests", "bench", "tools")
# Files that must not build on purpose, and so cannot be checked either.
EXCLUDED = ("tests/include_fence/",)


def tree_files(source: Path):
    for folder in TREE_FOLDERS:
        for path in sorted((source / folder).rglob("*")):
            rel = path.relative_to(source).as_posix()
            if path.suffix in CPP_SUFFIXES and path.is_file() and not rel.startswith(EXCLUDED):
                yield path


def check_format(source: Path) -> int:
    files = [str(p) for p in tree_files(source)]
    bad = []
    for start in range(0, len(files), 50):
        batch = files[start : start + 50]
        run = subprocess.run(["clang-format", "--dry-run", "--Werror", *batch], capture_output=True, text=True)
        if run.returncode != 0:
            bad.extend(sorted({line.split(":", 1)[0] for line in run.stderr.splitlines() if ": error:" in line}))
    for path in bad:
        print(f"not formatted: {os.path.relpath(path, source)} (run clang-format -i on it)")
    print(f"clang-format: {len(files)} files, {len(bad)} not formatted")
    return 1 if bad else 0


def ninja_deps(build: Path):
    """Object file -> the files its last compile read, from ninja's log of depfiles."""
    run = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], capture_output=True, text=True)
    deps, current = {}, None
    for line in run.stdout.splitlines():
        if not line.startswith(" ") and ": #deps" in line:
            current = deps.setdefault(line.split(": #deps", 1)[0], [])
        elif line.strip() and current is not None:
            current.append(line.strip())
    return deps


def object_of(command: str):
    args = shlex.split(command)
    return args[args.index("-o") + 1] if "-o" in args else None


class Hasher:
    def __init__(self, source: Path):
        self.source = str(source.resolve())
        self.cache = {}

    def file(self, path: str) -> str:
        if path not in self.cache:
            try:
                self.cache[path] = hashlib.sha256(Path(path).read_bytes()).hexdigest()
            except OSError:
                self.cache[path] = "missing"
        return self.cache[path]

    def unit_key(self, unit: str, deps, salt: str):
        # System headers are left out: they change with the machine, not with the tree.
        own = sorted({d for d in deps if os.path.abspath(d).startswith(self.source)} | {unit})
        digest = hashlib.sha256(salt.encode())
        for d in own:
            digest.update(d.encode())
            digest.update(self.file(d).encode())
        return digest.hexdigest()


def check_tidy(source: Path, build: Path) -> int:
    commands = json.loads((build / "compile_commands.json").read_text())
    deps = ninja_deps(build)
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True).stdout
    salt = version + (source / ".clang-tidy").read_text()
    hasher = Hasher(source)
    stamp_file = build / "lint" / "tidy-clean.json"
    try:
        clean = json.loads(stamp_file.read_text())
    except (OSError, ValueError):
        clean = {}

    units, keys = [], {}
    for entry in commands:
        unit = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        rel = os.path.relpath(unit, source)
        if not rel.startswith(TREE_FOLDERS) or rel.startswith(EXCLUDED):
            continue
        obj = object_of(entry.get("command", ""))
        recorded = deps.get(obj) if obj else None
        # A unit the build has not compiled yet has no recorded headers: always checked.
        key = hasher.unit_key(unit, recorded, salt) if recorded else None
        keys[unit] = key
        if key is None or clean.get(unit) != key:
            units.append(unit)

    def tidy(unit):
        run = subprocess.run(
            ["clang-tidy", "-p", str(build), "--quiet", "--warnings-as-errors=*", unit],
            capture_output=True,
            text=True,
        )
        findings = [l for l in run.stdout.splitlines() if re.search(r": (warning|error): ", l)]
        return unit, run.returncode == 0 and not findings, run.stdout.strip()

    jobs = int(os.environ.get("CARWASH_LINT_JOBS", "4"))
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for unit, ok, output in pool.map(tidy, units):
            if ok:
                if keys[unit]:
                    clean[unit] = keys[unit]
            else:
                failed.append(unit)
                clean.pop(unit, None)
                print(output)
    stamp_file.parent.mkdir(parents=True, exist_ok=True)
    stamp_file.write_text(json.dumps(clean, indent=0, sort_keys=True))
    print(f"clang-tidy: {len(units)} of {len(keys)} units checked, {len(failed)} with findings")
    for unit in failed:
        print(f"findings in {os.path.relpath(unit, source)}")
    return 1 if failed else 0


def main(argv):
    tool = {"format": "clang-format", "tidy": "clang-tidy"}.get(argv[0] if argv else "")
    if tool and not shutil.which(tool):
        print(f"{tool} is not installed: run scripts/install-deps.sh")
        return 1
    if len(argv) >= 2 and argv[0] == "format":
        return check_format(Path(argv[1]))
    if len(argv) >= 3 and argv[0] == "tidy":
        return check_tidy(Path(argv[1]), Path(argv[2]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
