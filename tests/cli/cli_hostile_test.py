#!/usr/bin/python3
"""calyxa-cli against a hostile virtual phone: names and messages carrying terminal controls, a
message text that XML cannot hold, cards and messages that try to become spreadsheet formulas; and
the files the command line keeps private (the profile it rewrites, the backup)."""
import csv
import json
import os
import stat
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli_test  # takes the program paths from the command line  # noqa: E402
from cli_test import CliCase, seed_state  # noqa: E402

import unittest  # noqa: E402


def semi_octets(digits):
    digits = digits + ("F" if len(digits) % 2 else "")
    return "".join(digits[i + 1] + digits[i] for i in range(0, len(digits), 2))


def ucs2_deliver(sender, text):
    """An SMS-DELIVER PDU (no service centre) from an international number with a UCS2 text."""
    body = text.encode("utf-16-be", "surrogatepass").hex().upper()
    return ("00" + "04" + "%02X" % len(sender) + "91" + semi_octets(sender) + "00" + "08" + "62210190512023"
            + "%02X" % (len(body) // 2) + body)


HOSTILE_TEXT = "\x1b]0;owned\x07\x1b[2Jcls \uffff\ufffe end"
FORMULA_TEXT = "=HYPERLINK(\"http://x.example/\",\"click\")"


def plant_messages(state):
    with open(os.path.join(state, "sms", "ME.txt"), "a") as f:
        f.write("90 1 %s\n" % ucs2_deliver("8613900000001", HOSTILE_TEXT))
        f.write("91 1 %s\n" % ucs2_deliver("8613900000002", FORMULA_TEXT))


def plant_cards(state):
    cards = {
        "900": ("=HYPERLINK(\"http://x.example/\",\"click\")", "+cmd|' /C calc'!A0"),
        "901": ("Quote\",\"=1+1\",\"", "@SUM(1+1)"),
    }
    for luid, (name, number) in cards.items():
        with open(os.path.join(state, "irmc", "pb", "records", luid + ".vcf"), "w", encoding="utf-8") as f:
            f.write("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:%s\r\nTEL;CELL:%s\r\nEND:VCARD\r\n"
                    % (name.replace(";", "\\;"), number))
    return cards


class Hostile(CliCase):
    def test_files_ls_and_progress_show_controls_escaped(self):
        self.start("--hostile-listing")
        out, _ = self.cli("files", "ls", "/")
        self.assertNotIn("\x1b", out)
        self.assertNotIn("\x01", out)
        self.assertIn("ctl\\x01\\x1b[2Jname\\x7f.txt", out)
        # --json keeps the exact name
        names = [e["name"] for e in json.loads(self.cli("--json", "files", "ls", "/")[0])]
        self.assertIn("ctl\x01\x1b[2Jname\x7f.txt", names)
        # the progress on standard error names the files it fetches
        _, err = self.cli("files", "get", "/", self.path("all"), expect=None)
        self.assertIn("ctl\\x01\\x1b[2Jname", err)
        self.assertNotIn("\x1b[2J", err)

    def test_sms_list_escapes_xml_export_parses(self):
        state = seed_state(self.work)
        plant_messages(state)
        self.start(state=state)
        out, _ = self.cli("sms", "list", "--storage", "ME")
        self.assertNotIn("\x1b", out)
        self.assertNotIn("\x07", out)
        self.assertIn("\\x1b]0;owned\\x07\\x1b[2Jcls", out)
        listed = json.loads(self.cli("--json", "sms", "list", "--storage", "ME")[0])
        self.assertIn(HOSTILE_TEXT, [m["text"] for m in listed])
        # One message XML cannot hold does not spoil the export: U+FFFD stands for what XML refuses.
        self.cli("sms", "export", self.path("m.xml"), "--storage", "ME")
        bodies = [e.get("body") for e in ET.parse(self.path("m.xml")).getroot()]
        self.assertIn("\ufffd]0;owned\ufffd\ufffd[2Jcls \ufffd\ufffd end", bodies)
        self.assertIn(FORMULA_TEXT, bodies)
        self.assertEqual(len(bodies), len(listed))
        # the CSV: a formula start is neutralised, quotes stay inside their cell
        self.cli("sms", "export", self.path("m.csv"), "--storage", "ME")
        with open(self.path("m.csv"), encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))
        self.assertTrue(all(len(r) == 6 for r in rows))
        self.assertIn("'" + FORMULA_TEXT, [r[5] for r in rows])

    def test_contact_csv_neutralises_formulas_and_reads_them_back(self):
        state = seed_state(self.work)
        cards = plant_cards(state)
        self.start(state=state)
        self.cli("contacts", "export", self.path("pb.csv"), "--format", "csv")
        with open(self.path("pb.csv"), encoding="gb18030", newline="") as f:
            rows = list(csv.reader(f))
        heading = rows[0]
        self.assertTrue(all(len(r) == len(heading) for r in rows), rows)
        cells = [c for r in rows[1:] for c in r if c]
        for value in [v for card in cards.values() for v in card]:
            self.assertIn("'" + value if value[0] in "=+-@" else value, cells)
        self.assertFalse([c for c in cells if c[0] in "=+-@" and not c[1:].isdigit()])
        # the phonebook's own import reads every value back
        other = self.path("other-docs")
        os.mkdir(other)
        self.cli("contacts", "import", self.path("pb.csv"), docs=other)
        self.cli("--json", "contacts", "export", self.path("back.csv"), "--from", "local", "--format", "csv", docs=other)
        with open(self.path("back.csv"), encoding="gb18030", newline="") as f:
            self.assertEqual(sorted(map(tuple, csv.reader(f))), sorted(map(tuple, rows)))

    def test_profile_keeps_its_mode(self):
        self.start()
        profile = os.path.join(self.work, "calyxa.conf")
        # a long message takes the next reference, which the profile keeps: the profile is rewritten
        for mode in (0o600, 0o640):
            with open(profile, "w") as f:
                f.write("[Settings]\nStoreKey=secret\n")
            os.chmod(profile, mode)
            self.cli("sms", "send", "10086", "--text", "长" * 80, "--no-archive")
            self.assertEqual(stat.S_IMODE(os.stat(profile).st_mode), mode)
            with open(profile) as f:
                text = f.read()
            self.assertIn("StoreKey=secret", text)
            self.assertIn("SmsReference=", text)
        os.unlink(profile)
        self.cli("sms", "send", "10086", "--text", "长" * 80, "--no-archive")
        self.assertEqual(stat.S_IMODE(os.stat(profile).st_mode), 0o600)

    def test_backup_is_private(self):
        self.start()
        os.umask(0o022)
        out, _ = self.cli("--json", "backup", self.path("bk"))
        folder = json.loads(out)["folder"]
        modes = {}
        for root, dirs, files in os.walk(folder):
            modes[root] = stat.S_IMODE(os.lstat(root).st_mode)
            for name in files:
                modes[os.path.join(root, name)] = stat.S_IMODE(os.lstat(os.path.join(root, name)).st_mode)
        self.assertGreater(len(modes), 10)
        for path, mode in modes.items():
            self.assertEqual(mode, 0o700 if os.path.isdir(path) else 0o600, path)


if __name__ == "__main__":
    unittest.main(verbosity=2)
