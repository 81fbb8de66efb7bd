#!/usr/bin/python3
"""calyxa-cli links no page module, no page item and no message box: its symbols (nm -C) hold no
vtable or type information of a page module (C...Page, CPageModule) or of a list item (CListItem),
none of the page framework's tasks, and none of the message-box helpers that shell/MessageBoxes.h
declares (a job tells whoever started it; only a page shows a box).
Usage: check_no_pages.py CALYXA-CLI [--boxes MESSAGEBOXES.H] [--allow NAME]...
(--allow: a page item type still linked through another folder's code, named until it goes)"""
import re
import subprocess
import sys

FORBIDDEN = [
    re.compile(r"^(vtable|typeinfo) for C\w*Page$"),
    re.compile(r"^(vtable|typeinfo) for CPageModule$"),
    re.compile(r"^(vtable|typeinfo) for C\w*Item$"),
    re.compile(r"\bRunPageTask\("),
]

# The box helpers known today; the header given adds every function it declares.
BOX_HELPERS = {"ShowWarning", "ShowNotSupported"}


def box_helpers(header):
    names = set(BOX_HELPERS)
    if header:
        with open(header, encoding="utf-8") as f:  # a header that moved fails here, loudly
            names |= set(re.findall(r"^[\w:<>&* ]*?\b(\w+)\s*\(", f.read(), re.M))
    return names


def box_patterns(names):
    return [re.compile(r"^" + re.escape(n) + r"\(") for n in sorted(names)]


def offending(symbols, allowed=(), boxes=BOX_HELPERS):
    patterns = FORBIDDEN + box_patterns(boxes)
    return sorted({s for s in symbols for p in patterns if p.search(s) and s.split(" for ")[-1] not in allowed})


def main():
    # the check must be able to fail: a made-up symbol table with a page in it is caught
    assert offending(["vtable for CCardPage", "vtable for CSyncService"]) == ["vtable for CCardPage"]
    assert offending(["typeinfo for CListItem"]) and not offending(["vtable for CProgressDlg"])
    assert not offending(["typeinfo for CListItem"], ["CListItem"])
    # and so is a message box, by any helper of the header, but not a name that only starts alike
    assert offending(["ShowWarning(std::string const&)", "ShowNotSupported()"]) == [
        "ShowNotSupported()", "ShowWarning(std::string const&)"]
    assert offending(["ShowQuestion(char const*)"], boxes={"ShowQuestion"})
    assert not offending(["ShowWarningCount()", "CliTransferQuestions::Warn(std::string const&)"])
    args = sys.argv[2:]
    allowed = [args[i + 1] for i in range(len(args) - 1) if args[i] == "--allow"]
    header = next((args[i + 1] for i in range(len(args) - 1) if args[i] == "--boxes"), None)
    boxes = box_helpers(header)
    out = subprocess.run(["nm", "-C", "--defined-only", sys.argv[1]], check=True, capture_output=True, text=True).stdout
    symbols = [line.split(" ", 2)[2] for line in out.splitlines() if line.count(" ") >= 2]
    bad = offending(symbols, allowed, boxes)
    for s in bad:
        print("calyxa-cli links page code:", s)
    print(f"{len(symbols)} symbols checked against {len(boxes)} message-box helpers: {', '.join(sorted(boxes))}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
