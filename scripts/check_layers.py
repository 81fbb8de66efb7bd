#!/usr/bin/env python3
"""Fails when a core folder includes a folder above it, includes by a relative path, or holds a
process-wide variable that is not on the list of known ones.

usage: check_layers.py <source dir> <layers.txt>
layers.txt holds one line per layer, "name: lower lower ...", as the build declares them. A layer may
include its own headers and those of every layer below it (the closure of its dependencies), always
as "folder/File.h": an include through "./" or "../" goes round the layer's include root.
Every folder under src/ but desktop/ and cli/ must be a layer; cli/ may include the core, not desktop/.

Process-wide state: in the core (every layer under src/), a variable at namespace scope that is not
constant (const or constexpr; a pointer must itself be const), a static one at file scope and an
extern declaration of a variable that is not constant are faults unless <source dir>/scripts/
core_globals.txt lists them as "path name". Function-local statics, class members and thread_local
variables (one per thread, not process-wide) are not looked at.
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


# ---- process-wide variables ----

def strip_code(text):
    """The text with comments, string and character literals and preprocessor lines blanked."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == "#":
            # a directive, with its continuation lines
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    i += 1
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            out.append(" ")
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 40]) if c in 'uULR' else None
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i + raw.end())
            i = n if end < 0 else end + len(raw.group(1)) + 2
            out.append('""')
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append('""' if c == '"' else "' '")
            i = j + 1
            continue
        out.append(c)
        if c == "\n":
            at_line_start = True
        elif not c.isspace():
            at_line_start = False
        i += 1
    return "".join(out)


def without_template_args(text):
    out, depth = [], 0
    for c in text:
        if c == "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


SKIP_FIRST = {"using", "typedef", "template", "class", "struct", "enum", "union", "namespace", "friend",
              "static_assert", "return", "asm", "__asm__"}


def variable_of(statement):
    """(name, how) when a namespace-scope statement defines or declares a mutable variable."""
    text = " ".join(statement.split())
    if not text:
        return None
    words = text.split()
    if words[0] in SKIP_FIRST or words[0].startswith("template<") or words[0] == "extern" and '"' in text:
        return None
    # the declarator part: up to the initializer
    head = re.split(r"=|\{", text, 1)[0]
    head = without_template_args(head)
    if "(" in head:
        # a function (or a pointer to one: rare in this code, and it would be seen at its use)
        return None
    head = re.sub(r"\[[^\]]*\]", "", head).strip()
    tokens = re.findall(r"[A-Za-z_][A-Za-z0-9_:]*|\*|&", head)
    if len(tokens) < 2 or "operator" in tokens:
        return None
    if "constexpr" in tokens or "thread_local" in tokens:
        return None
    name = tokens[-1]
    if not re.match(r"[A-Za-z_]", name):
        return None
    stars = [i for i, t in enumerate(tokens) if t in ("*", "&")]
    qualifiers = tokens[stars[-1] + 1:-1] if stars else tokens[:-1]
    if "const" in qualifiers:
        return None
    if "extern" in tokens:
        how = "extern declaration"
    elif "static" in tokens:
        how = "static variable at file scope"
    else:
        how = "variable at namespace scope"
    return name, how


def namespace_statements(code):
    """The statements (text up to ";") that stand at namespace scope, with their line numbers."""
    statements = []
    stack = []          # what each open brace opened: "ns" (namespace, extern "C") or "body"
    current = []        # the statement being read at namespace scope
    start_line = 1
    line = 1
    initializer = 0     # depth of braces inside the current statement (an initializer)
    i = 0
    while i < len(code):
        c = code[i]
        if c == "\n":
            line += 1
        at_namespace = all(kind == "ns" for kind in stack)
        if c == "{":
            if at_namespace and initializer == 0:
                text = " ".join("".join(current).split())
                plain = without_template_args(text)
                if re.match(r"^(inline\s+)?namespace\b", text) or re.match(r'^extern\s*""$', text):
                    stack.append("ns")
                    current = []
                elif (re.search(r"\)\s*(const|noexcept|override|final|mutable|->[^=]*|\s)*$", plain)
                      or re.search(r"\b(class|struct|union|enum)\b", plain.split("=")[0])
                      and "=" not in plain):
                    # a function body or a type body: skipped whole
                    stack.append("body")
                    current = []
                else:
                    initializer += 1
                    current.append(c)
            elif at_namespace:
                initializer += 1
                current.append(c)
            else:
                stack.append("body")
        elif c == "}":
            if at_namespace and initializer > 0:
                initializer -= 1
                current.append(c)
            elif stack:
                kind = stack.pop()
                if kind == "ns":
                    current = []
                elif all(k == "ns" for k in stack):
                    # a type body may be followed by its variables ("} g_x;"); a function body by nothing
                    current = []
        elif c == ";":
            if at_namespace and initializer == 0:
                statements.append((start_line, "".join(current)))
                current = []
            elif at_namespace:
                current.append(c)
        elif at_namespace:
            if not current and not c.isspace():
                start_line = line
            if current or not c.isspace():
                current.append(c)
        i += 1
    return statements


def globals_of(path):
    code = strip_code(path.read_text(encoding="utf-8"))
    found = []
    for number, statement in namespace_statements(code):
        variable = variable_of(statement)
        if variable:
            found.append((number, variable[0], variable[1]))
    return found


# ---- the checks ----

folders = {p.name for p in (source / "src").iterdir() if p.is_dir()}
known = folders | {"sim"}
include = re.compile(r'^\s*#\s*include\s*"([^"]*)"')
faults = []
for folder in sorted(folders - {"desktop", "cli"}):
    if folder not in declared:
        faults.append(f"src/{folder}/ is not a layer: declare it with calyxa_layer() in CMakeLists.txt")
core = sorted(set(declared) - {"sim"})
# the command-line program sits beside the desktop, over the whole core
if (source / "src/cli").is_dir():
    declared["cli"] = core
for name in sorted(declared):
    root = source / ("sim" if name == "sim" else f"src/{name}")
    allowed = below(name) | {name}
    for path in sorted(root.glob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = include.match(line)
            if not match:
                continue
            parts = match.group(1).split("/")
            where = f"{path.relative_to(source)}:{number}"
            if parts[0] in (".", ".."):
                faults.append(f'{where}: includes "{match.group(1)}" by a relative path: name it from its '
                              f'layer ("folder/File.h")')
            elif len(parts) > 1 and parts[0] in known and parts[0] not in allowed:
                faults.append(f"{where}: {name} includes {parts[0]}/, "
                              f"which is not below it ({' '.join(sorted(allowed - {name})) or 'nothing'})")

listed = set()
list_file = source / "scripts/core_globals.txt"
if list_file.is_file():
    for line in list_file.read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            path, name = line.split()
            listed.add((path, name))
seen = set()
for name in core:
    for path in sorted((source / "src" / name).glob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = str(path.relative_to(source))
        for number, variable, how in globals_of(path):
            seen.add((relative, variable))
            if (relative, variable) not in listed:
                faults.append(f"{relative}:{number}: {variable}: a process-wide {how} in the core; "
                              f"make it the state of the object that owns it")
gone = sorted(listed - seen)
for path, name in gone:
    print(f"note: {path} {name} is no longer there: take it off scripts/core_globals.txt")

for fault in faults:
    print(fault)
print(f"{len(declared)} layers checked, {len(seen)} process-wide variables in the core "
      f"({len(listed & seen)} listed), {len(faults)} faults")
sys.exit(1 if faults else 0)
