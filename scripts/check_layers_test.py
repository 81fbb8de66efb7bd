#!/usr/bin/env python3
"""The layer check fails where it should: it is run over small trees of two layers, "low" and "high"
(high above low), each case adding one file, and its exit status is compared.

usage: check_layers_test.py <path of check_layers.py>
"""
import pathlib
import subprocess
import sys
import tempfile

check = sys.argv[1]

# name, the file added under src/high/, its text, the list of known globals, the exit status wanted
CASES = [
    ("a clean tree", "Clean.cpp", '#include "low/Low.h"\n#include "high/High.h"\nint Twice(int x) { return 2 * x; }\n',
     "", 0),
    ("an include of its own layer", "Own.cpp", '#include "high/High.h"\n', "", 0),
    ("an include through ../", "Rel.cpp", '#include "../low/Low.h"\n', "", 1),
    ("an include through ./", "Dot.cpp", '#include "./High.h"\n', "", 1),
    ("a variable at namespace scope", "Global.cpp", "#include <atomic>\nstd::atomic<int> g_count{0};\n", "", 1),
    ("one in an anonymous namespace", "Hidden.cpp", "namespace {\nint* g_last = nullptr;\n}\n", "", 1),
    ("a static one at file scope", "Static.cpp", '#include <string>\nstatic std::string s_name = "x";\n', "", 1),
    ("an extern declaration", "Extern.h", "#pragma once\nextern int g_busy;\n", "", 1),
    ("a pointer that can be changed", "Pointer.h", "#pragma once\nextern const char* g_text;\n", "", 1),
    ("a class's static member, defined", "Member.cpp", "struct S { static int count; };\nint S::count = 0;\n", "", 1),
    ("a listed variable", "Listed.cpp", "int g_known = 0;\n", "src/high/Listed.cpp g_known\n", 0),
    ("constants, functions, types, locals and thread-locals", "Fine.cpp",
     "#include <array>\n#include <functional>\n#include <string>\n"
     "constexpr int kSize = 4;\n"
     "const char* const kNames[] = {\"a\", \"b\"};\n"
     "extern const unsigned char kIcon[];\n"
     "const std::array<int, 2> kPair = {1, 2};\n"
     "static const std::string kSlash = \"/\"; // int g_notInAComment = 0;\n"
     "namespace {\n"
     "const auto kTwice = [](int x) { int y = x; return y * 2; };\n"
     "struct Point { int x = 0; int y = 0; static int Count(); };\n"
     "enum Kind { kOne = 1, kTwo };\n"
     "thread_local int t_depth = 0;\n"
     "std::function<void()> Make() { static int calls = 0; return [] { ++calls; }; }\n"
     "}\n"
     "int Point::Count() { static int n = 0; return ++n; }\n"
     "template <typename T> T Same(T t) { return t; }\n"
     "int Use(int (*f)(int), int x) { return f(x); }\n"
     "using Callback = void (*)(int);\n"
     'const char* Text() { return "int g_no = 0;"; }\n',
     "", 0),
]


def tree(folder, name, text, listed):
    (folder / "src/low").mkdir(parents=True)
    (folder / "src/high").mkdir(parents=True)
    (folder / "scripts").mkdir()
    (folder / "src/low/Low.h").write_text("#pragma once\nint Low();\n")
    (folder / "src/high/High.h").write_text('#pragma once\n#include "low/Low.h"\n')
    (folder / "src/high" / name).write_text(text)
    (folder / "scripts/core_globals.txt").write_text(listed)
    (folder / "layers.txt").write_text("low: \nhigh: low\n")


failures = 0
for title, name, text, listed, wanted in CASES:
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        tree(folder, name, text, listed)
        run = subprocess.run([sys.executable, check, str(folder), str(folder / "layers.txt")],
                             capture_output=True, text=True)
        if run.returncode != wanted:
            failures += 1
            print(f"FAIL {title}: exit {run.returncode}, wanted {wanted}\n{run.stdout}{run.stderr}")
        else:
            print(f"ok   {title}")

# an include upwards: low may not see high
with tempfile.TemporaryDirectory() as scratch:
    folder = pathlib.Path(scratch)
    tree(folder, "Clean.cpp", "", "")
    (folder / "src/low/Up.cpp").write_text('#include "high/High.h"\n')
    run = subprocess.run([sys.executable, check, str(folder), str(folder / "layers.txt")], capture_output=True, text=True)
    if run.returncode != 1 or "low includes high/" not in run.stdout:
        failures += 1
        print(f"FAIL an include upwards: exit {run.returncode}\n{run.stdout}")
    else:
        print("ok   an include upwards")
sys.exit(1 if failures else 0)
