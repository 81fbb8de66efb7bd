#!/usr/bin/env python3
"""Fails when code under src/ names a profile entry anywhere but in src/host/Settings.cpp.

usage: check_settings_keys.py <source dir>
       check_settings_keys.py --self-test   (shows the check finds what it is meant to find)

Settings.cpp owns every profile entry. Outside it:
- nobody calls the host's profile functions (GetProfileInt, GetProfileString, WriteProfileInt,
  WriteProfileString) except the hosts that implement them;
- no string literal is a section name, a name of an entry of the Settings section, or a
  "Section/Entry" path (the form QSettings takes).
The names are read from Settings.cpp itself, so a new entry is covered as soon as it is declared.
"""
import pathlib
import re
import sys
import tempfile

OWNER = "src/host/Settings.cpp"
# the seam's declaration and the hosts that implement it
IMPLEMENTERS = {"src/host/Host.h", "src/desktop/QtHost.h", "src/desktop/QtHost.cpp", "src/cli/CliHost.h",
                "src/cli/CliHost.cpp"}
PROFILE_CALL = re.compile(r"\b(?:Get|Write)Profile(?:Int|String)\s*\(")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
SECTION_NAME = re.compile(r'constexpr const char\* k\w*Section(?:s)? = "([A-Za-z]+)";|constexpr const char\* kSettings = "([A-Za-z]+)";')
SETTINGS_ENTRY = re.compile(r'\{kSettings, "([A-Za-z]+)"')


def names(owner_text):
    sections = {a or b for a, b in SECTION_NAME.findall(owner_text)}
    entries = set(SETTINGS_ENTRY.findall(owner_text))
    return sections, entries


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def check(source):
    owner = source / OWNER
    if not owner.is_file():
        return [f"{OWNER} is missing"]
    sections, entries = names(owner.read_text(encoding="utf-8", errors="replace"))
    if not sections or not entries:
        return [f"{OWNER}: no sections or entries found; the check must learn its new form"]
    faults = []
    for path in sorted((source / "src").rglob("*")):
        if path.suffix not in {".cpp", ".h"}:
            continue
        rel = path.relative_to(source).as_posix()
        if rel == OWNER:
            continue
        text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
        for number, line in enumerate(text.splitlines(), 1):
            if rel not in IMPLEMENTERS and PROFILE_CALL.search(line):
                faults.append(f"{rel}:{number}: reads or writes the profile itself; ask Settings")
            for literal in LITERAL.findall(line):
                head, _, tail = literal.partition("/")
                if literal in sections or literal in entries:
                    faults.append(f'{rel}:{number}: "{literal}" names a profile entry; ask Settings')
                elif tail and head in sections and re.fullmatch(r"[A-Za-z0-9]+", tail):
                    faults.append(f'{rel}:{number}: "{literal}" names a profile entry; ask Settings')
    return faults


def self_test():
    owner = '''constexpr const char* kSettings = "Settings";
constexpr IntEntry kDevice{kSettings, "Device", 0};
constexpr const char* kPortsSection = "Ports";
'''
    bad = {
        "src/link/A.cpp": 'int d = TheHost().GetProfileInt(s, e, 0);\n',
        "src/desktop/B.cpp": 'profile.setValue(QStringLiteral("Ports/COM3"), path);\n',
        "src/cli/C.cpp": 'out.push_back({"Settings", x});\n',
        "src/media/D.h": 'constexpr const char* kEntry = "Device";\n',
    }
    good = {
        "src/link/E.cpp": '// GetProfileInt("Settings", "Device") in a comment\nint d = Settings::Device();\n',
        "src/cli/F.cpp": 'const char* help = "the profile\'s Settings/Device entry, Ports and COM3";\n',
        "src/cli/CliHost.cpp": 'int CliHost::GetProfileInt(const std::string& s, const std::string& e, int d)\n',
    }
    with tempfile.TemporaryDirectory() as root:
        base = pathlib.Path(root)
        (base / OWNER).parent.mkdir(parents=True)
        (base / OWNER).write_text(owner)
        for rel, text in good.items():
            (base / rel).parent.mkdir(parents=True, exist_ok=True)
            (base / rel).write_text(text)
        clean = check(base)
        if clean:
            print("self-test: clean files were reported:", *clean, sep="\n  ")
            return 1
        for rel, text in bad.items():
            (base / rel).parent.mkdir(parents=True, exist_ok=True)
            (base / rel).write_text(text)
        found = {fault.split(":")[0] for fault in check(base)}
        missed = sorted(set(bad) - found)
        if missed:
            print("self-test: faults not found in", *missed)
            return 1
    print("self-test: the check finds every planted fault and passes clean code")
    return 0


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    faults = check(pathlib.Path(sys.argv[1]))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} profile names outside {OWNER}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
