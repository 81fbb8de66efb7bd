#!/usr/bin/python3
"""Cards from other phones and programs (tests/data/contacts/real-world/) read by python3-vobject
and python3-gammu, compared with the fields in real-world-cards.tsv, which our codec must read
too (OtherPhoneCardsTest). usage: check_other_cards.py <real-world-cards.tsv>

Where a peer is wrong, this shows why and holds the card to the standard instead:
- BASE64 values (vCard 2.1 2.1.3 allows ENCODING=BASE64 on any property): vobject leaves the N
  value undecoded, gammu drops the property.
- Group prefixes ("item1.TEL", RFC 2425 5.8.2): gammu drops the property.
- ORG is structured (RFC 2426 3.5.5, organisation name; units): gammu keeps the trailing ";".
- CHARSET= other than UTF-8 (vCard 2.1 2.1.4 allows any registered charset): gammu drops the value.
Exit 0 when all agree or only those faults differ, 1 otherwise, 77 when a peer is missing.
"""
import base64
import os
import sys

try:
    import gammu
    import vobject
except ImportError:
    print("python3-gammu or python3-vobject is not installed: skipped")
    sys.exit(77)

FIELDS = ["name", "email", "title", "org", "home", "work", "cell", "fax", "other"]


def tel_kind(types):
    types = {t.upper() for t in types}
    for t, kind in (("FAX", "fax"), ("CELL", "cell"), ("HOME", "home"), ("WORK", "work")):
        if t in types:
            return kind
    return "other"


def card_text(path):
    raw = open(path, "rb").read()
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("cp1252")  # the card's CHARSET=Windows-1252


def by_vobject(text):
    card = vobject.readOne(text, allowQP=True)
    got = dict.fromkeys(FIELDS, "")
    seen = set()
    notes = []

    def put(key, value):
        if key not in seen:
            got[key] = value
            seen.add(key)

    for child in card.getChildren():
        if child.name == "N":
            family, given = child.value.family, child.value.given
            if child.params.get("ENCODING", [""])[0].upper() == "BASE64":
                notes.append("vobject leaves the BASE64 name undecoded: "
                             f"{given!r} {family!r}; decoded by the standard")
                family, given = base64.b64decode(family).decode(), base64.b64decode(given).decode()
            put("name", given + (" " + family if family else ""))
        elif child.name == "EMAIL":
            put("email", child.value)
        elif child.name == "TITLE":
            put("title", child.value)
        elif child.name == "ORG":
            put("org", child.value[0])
        elif child.name == "TEL":
            types = list(getattr(child, "singletonparams", [])) + child.params.get("TYPE", [])
            put(tel_kind(types), child.value)
    return got, notes


def by_gammu(text):
    entry = gammu.DecodeVCARD(text)
    got = dict.fromkeys(FIELDS, "")
    seen = set()
    first = last = ""
    for e in entry["Entries"]:
        t, v = e["Type"], e["Value"]
        key = None
        if t == "Text_FirstName":
            first = v
        elif t == "Text_LastName":
            last = v
        elif t == "Text_Email":
            key = "email"
        elif t == "Text_JobTitle":
            key = "title"
        elif t == "Text_Company":
            key = "org"
        elif t == "Number_Mobile":
            key = "cell"
        elif t == "Number_Fax":
            key = "fax"
        elif t in ("Number_General", "Number_Other"):
            key = {"Home": "home", "Work": "work"}.get(e.get("Location"), "other")
        elif t == "Number_Home":
            key = "home"
        elif t == "Number_Work":
            key = "work"
        if key and key not in seen:
            got[key] = v
            seen.add(key)
    if first or last:
        got["name"] = first + (" " + last if last else "")
    return got


def explain_gammu(text, key, gammu_value, want):
    """Why gammu differs, when it is one of its known faults."""
    lines = text.replace("\r\n ", "").splitlines()
    if key == "org" and gammu_value == want + ";":
        return "gammu keeps ORG's unit separator (RFC 2426 3.5.5)"
    if not gammu_value:
        for line in lines:
            head = line.split(":", 1)[0].upper()
            if "BASE64" in head and (key == "name" and head.startswith("N")):
                return "gammu drops BASE64 values (vCard 2.1 2.1.3 allows them)"
            if "." in head.split(";")[0] and line.split(":", 1)[-1].strip() == want:
                return "gammu drops grouped properties (RFC 2425 5.8.2)"
            prop = {"name": "N", "org": "ORG", "title": "TITLE", "email": "EMAIL"}.get(key)
            if prop and head.split(";")[0] == prop and "CHARSET=" in head and "CHARSET=UTF-" not in head:
                return "gammu drops values in charsets other than UTF-8/UTF-7 (vCard 2.1 2.1.4 allows any)"
    return None


def main():
    table = sys.argv[1]
    folder = os.path.join(os.path.dirname(table), "real-world")
    failures = 0
    for line in open(table, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        cells = line.rstrip("\n").split("\t")
        cells += [""] * (10 - len(cells))
        name, want = cells[0], dict(zip(FIELDS, cells[1:]))
        text = card_text(os.path.join(folder, name))
        v, notes = by_vobject(text)
        g = by_gammu(text)
        for key in FIELDS:
            if v[key] != want[key]:
                print(f"DISAGREE {name}: vobject {key} {v[key]!r}, table {want[key]!r}")
                failures += 1
            if g[key] != want[key]:
                why = explain_gammu(text, key, g[key], want[key])
                if why:
                    notes.append(f"{key}: {why}")
                else:
                    print(f"DISAGREE {name}: gammu {key} {g[key]!r}, table {want[key]!r}")
                    failures += 1
        print(f"{name}: vobject and gammu agree" + ("".join("\n  " + n for n in notes)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
