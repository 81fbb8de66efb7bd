#!/usr/bin/env python3
"""Fails when a core folder includes a folder above it.

usage: check_layers.py <source dir> <layers.txt>
layers.txt holds one line per layer, "name: lower lower ...", as the build declares them. A layer may
include its own headers and those of every layer below it (the closure of its dependencies).
Every folder under src/ but desktop/ and cli/ must be a layer; cli/ may include the core, not desktop/.
"""
import pathlib
import re
import sys

source = pathlib.Path(sys.argv[1])
declared = {}
for line in pathlib.Path(sys.argv[2]).read_text().splitlines():
    if ":" in line:
        name, deps = line.split(":", 1)
        declared[name.strip()] = deps.split()


def below(name, seen=None):
    seen = set() if seen is None else seen
    for dep in declared.get(name, []):
        if dep not in seen:
            seen.add(dep)
            below(dep, seen)
    return seen


folders = {p.name for p in (source / "src").iterdir() if p.is_dir()}
known = folders | {"sim"}
include = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/')
faults = []
for folder in sorted(folders - {"desktop", "cli"}):
    if folder not in declared:
        faults.append(f"src/{folder}/ is not a layer: declare it with calyxa_layer() in CMakeLists.txt")
# the command-line program sits beside the desktop, over the whole core
if (source / "src/cli").is_dir():
    declared["cli"] = sorted(set(declared) - {"sim"})
for name in sorted(declared):
    root = source / ("sim" if name == "sim" else f"src/{name}")
    allowed = below(name) | {name}
    for path in sorted(root.glob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = include.match(line)
            if match and match.group(1) in known and match.group(1) not in allowed:
                faults.append(f"{path.relative_to(source)}:{number}: {name} includes {match.group(1)}/, "
                              f"which is not below it ({' '.join(sorted(allowed - {name})) or 'nothing'})")
for fault in faults:
    print(fault)
print(f"{len(declared)} layers checked, {len(faults)} faults")
sys.exit(1 if faults else 0)
