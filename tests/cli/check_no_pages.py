#!/usr/bin/python3
"""calyxa-cli links no page module and no page item: its symbols (nm -C) hold no vtable or type
information of a page module (C...Page, CPageModule) or of a list item (CListItem), and none of
the page framework's tasks. Usage: check_no_pages.py CALYXA-CLI"""
import re
import subprocess
import sys

FORBIDDEN = [
    re.compile(r"^(vtable|typeinfo) for C\w*Page$"),
    re.compile(r"^(vtable|typeinfo) for CPageModule$"),
    re.compile(r"^(vtable|typeinfo) for CListItem$"),
    re.compile(r"\bRunPageTask\("),
]


def offending(symbols):
    return sorted({s for s in symbols for p in FORBIDDEN if p.search(s)})


def main():
    # the check must be able to fail: a made-up symbol table with a page in it is caught
    assert offending(["vtable for CCardPage", "vtable for CSyncService"]) == ["vtable for CCardPage"]
    assert offending(["typeinfo for CListItem"]) and not offending(["vtable for CProgressDlg"])
    out = subprocess.run(["nm", "-C", "--defined-only", sys.argv[1]], check=True, capture_output=True, text=True).stdout
    symbols = [line.split(" ", 2)[2] for line in out.splitlines() if line.count(" ") >= 2]
    bad = offending(symbols)
    for s in bad:
        print("calyxa-cli links page code:", s)
    print(f"{len(symbols)} symbols checked")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
