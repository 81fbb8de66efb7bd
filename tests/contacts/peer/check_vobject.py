#!/usr/bin/python3
"""Reads the cards our writer makes with python3-vobject and checks every field against the
table they were made from.  usage: check_vobject.py <contacts_card_writer> <cards.tsv>"""
import subprocess
import sys

import vobject

FIELDS = ["name", "email", "title", "org", "home", "work", "cell", "fax", "other"]
TEL_TYPES = {"HOME": "home", "WORK": "work", "CELL": "cell", "FAX": "fax"}


def expected_rows(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                cells = line.split("\t")
                yield dict(zip(FIELDS, cells + [""] * (len(FIELDS) - len(cells))))


def fields_of(card):
    got = {k: "" for k in FIELDS}
    family, given = card.n.value.family, card.n.value.given
    got["name"] = given + (" " + family if family else "")
    for child in card.getChildren():
        kinds = [p.upper() for p in getattr(child, "singletonparams", [])]
        if child.name == "EMAIL" and "INTERNET" in kinds:
            got["email"] = child.value
        elif child.name == "TITLE":
            got["title"] = child.value
        elif child.name == "ORG":
            got["org"] = child.value[0]
        elif child.name == "TEL":
            kind = next((TEL_TYPES[k] for k in kinds if k in TEL_TYPES), "other")
            got[kind] = child.value
    return got


def main():
    writer, table = sys.argv[1], sys.argv[2]
    text = subprocess.run([writer, table], check=True, capture_output=True).stdout.decode("ascii")
    cards = list(vobject.readComponents(text, allowQP=True))
    rows = list(expected_rows(table))
    failures = 0
    if len(cards) != len(rows):
        print(f"{len(cards)} cards read, {len(rows)} written")
        return 1
    for row, card in zip(rows, cards):
        if card.version.value != "2.1":
            print("version", card.version.value)
            failures += 1
        got = fields_of(card)
        for key in FIELDS:
            if got[key] != row[key]:
                print(f"{row['name']!r}: {key} read as {got[key]!r}, written {row[key]!r}")
                failures += 1
    print(f"{len(cards)} cards checked, {failures} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
