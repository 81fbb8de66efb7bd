#!/usr/bin/python3
"""calyxa-cli links no page module and no page item: its symbols (nm -C) hold no vtable or type
information of a page module (C...Page, CPageModule) or of a list item (CListItem), and none of
the page framework's tasks. Usage: check_no_pages.py CALYXA-CLI [--allow NAME]...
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


def offending(symbols, allowed=()):
    return sorted({s for s in symbols for p in FORBIDDEN if p.search(s) and s.split(" for ")[-1] not in allowed})


def main():
    # the check must be able to fail: a made-up symbol table with a page in it is caught
    assert offending(["vtable for CCardPage", "vtable for CSyncService"]) == ["vtable for CCardPage"]
    assert offending(["typeinfo for CListItem"]) and not offending(["vtable for CProgressDlg"])
    assert not offending(["typeinfo for CListItem"], ["CListItem"])
    allowed = [sys.argv[i + 1] for i in range(2, len(sys.argv) - 1) if sys.argv[i] == "--allow"]
    out = subprocess.run(["nm", "-C", "--defined-only", sys.argv[1]], check=True, capture_output=True, text=True).stdout
    symbols = [line.split(" ", 2)[2] for line in out.splitlines() if line.count(" ") >= 2]
    bad = offending(symbols, allowed)
    for s in bad:
        print("calyxa-cli links page code:", s)
    print(f"{len(symbols)} symbols checked")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
