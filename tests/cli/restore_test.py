#!/usr/bin/python3
"""Moving on from a phone with calyxa-cli against calyxa-phonesim: the calendar as iCalendar read
by python3-icalendar, restore of contacts (local phonebook, a reset phone) and of messages (twice:
nothing doubled), and sms export --move with the line dropped halfway through the deletes."""
import datetime
import glob
import json
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli_test  # noqa: E402  (takes the program paths from the command line)
from cli_test import CliCase, Phone, card_key, record_file_key, phone_cards, phone_messages, seed_state  # noqa: E402

import icalendar  # noqa: E402


def phone_calendar(state):
    """The phone's calendar records as (kind, {property: value}) from its own vCalendar text."""
    entries = []
    for path in sorted(glob.glob(f"{state}/irmc/cal/records/*.vcs")):
        text = open(path, encoding="utf-8").read()
        kind = "VTODO" if "BEGIN:VTODO" in text else "VEVENT"
        props = {}
        for line in text.splitlines():
            name, _, value = line.partition(":")
            props[name.split(";")[0]] = value
        entries.append((kind, props))
    return entries


def vcal_time(text):
    """A vCalendar time as python gives iCalendar's: aware in UTC, naive when local."""
    t = datetime.datetime.strptime(text.rstrip("Z"), "%Y%m%dT%H%M%S")
    return t.replace(tzinfo=datetime.timezone.utc) if text.endswith("Z") else t


def reset_phone(state):
    """The phone after a reset: the phonebook empty, its change counter from 0."""
    for path in glob.glob(f"{state}/irmc/pb/records/*"):
        os.remove(path)
    if os.path.exists(f"{state}/irmc/pb/log"):
        os.remove(f"{state}/irmc/pb/log")
    meta = open(f"{state}/irmc/pb/meta").read()
    meta = re.sub(r"cc=\d+", "cc=0", re.sub(r"next=\d+", "next=1", meta))
    open(f"{state}/irmc/pb/meta", "w").write(meta)


def export_bodies(path):
    return sorted((s.get("address"), s.get("body")) for s in ET.parse(path).getroot())


class Calendar(CliCase):
    def test_calendar_ics_of_the_seed(self):
        state = seed_state(self.work)
        phone = phone_calendar(state)
        self.start(state=state)
        out, _ = self.cli("calendar", "export", self.path("cal.ics"))
        self.assertIn("5 calendar entries and 1 tasks", out)
        self.assertIn("BEGIN:VCALENDAR", open(self.path("cal.vcs")).read())
        cal = icalendar.Calendar.from_ical(open(self.path("cal.ics"), "rb").read())
        self.assertEqual(str(cal["VERSION"]), "2.0")
        got = [c for c in cal.walk() if c.name in ("VEVENT", "VTODO")]
        self.assertEqual(len(got), len(phone))
        by_summary = {str(c["SUMMARY"]): c for c in got}
        for kind, props in phone:
            # the seed's entries start (tasks: are due) at different times
            anchor = "DUE" if kind == "VTODO" else "DTSTART"
            when = vcal_time(props[anchor])
            entry = next(c for c in got if c.name == kind and c[anchor].dt in (when, when.date()))
            if kind == "VTODO":
                self.assertEqual(entry["DUE"].dt, vcal_time(props["DUE"]))
                self.assertEqual(str(entry["STATUS"]), "NEEDS-ACTION")
            elif props["DTSTART"].endswith("T000000") and props["DTEND"].endswith("T235900"):
                # the phone's whole day: a date, to the next day
                start = vcal_time(props["DTSTART"]).date()
                self.assertEqual(entry["DTSTART"].dt, start)
                self.assertEqual(entry["DTEND"].dt, start + datetime.timedelta(days=1))
            else:
                self.assertEqual(entry["DTSTART"].dt, vcal_time(props["DTSTART"]))
                self.assertEqual(entry["DTEND"].dt, vcal_time(props["DTEND"]))
            alarm = props.get("AALARM") or props.get("DALARM")
            if alarm:
                valarm = [s for s in entry.subcomponents if s.name == "VALARM"]
                self.assertEqual(len(valarm), 1)
                anchor = entry["DUE"].dt if kind == "VTODO" else entry["DTSTART"].dt
                self.assertEqual(anchor + valarm[0]["TRIGGER"].dt, vcal_time(alarm.split(";")[0]))
        meeting = by_summary["部门例会"]
        self.assertEqual(meeting["RRULE"]["FREQ"], ["WEEKLY"])
        self.assertEqual(meeting["RRULE"]["BYDAY"], ["TU"])
        self.assertEqual(meeting["DTSTART"].dt.utcoffset(), datetime.timedelta(0))
        self.assertIsInstance(by_summary["圣诞节"]["DTSTART"].dt, datetime.date)
        self.assertEqual(len({str(c["UID"]) for c in got}), len(got))

    def test_backup_holds_the_calendar_and_counts(self):
        self.start()
        out, _ = self.cli("--json", "backup", self.path("bk"))
        made = json.loads(out)
        self.assertEqual((made["contacts"], made["messages"], made["files"], made["events"], made["tasks"]),
                         (32, 11, 8, 5, 1))
        for name in ("calendar.ics", "calendar.vcs", "phonebook.vcf", "messages.sml"):
            self.assertTrue(os.path.isfile(os.path.join(made["folder"], name)), name)


class Restore(CliCase):
    def backup(self):
        out, _ = self.cli("--json", "backup", self.path("bk"))
        return json.loads(out)["folder"]

    def test_contacts_to_an_empty_local_phonebook_and_a_reset_phone(self):
        state = seed_state(self.work)
        expected = sorted(card_key(c) for c in phone_cards(state))
        self.start(state=state)
        bk = self.backup()

        out, _ = self.cli("restore", bk, "--contacts", "--to", "local")
        self.assertIn("32 to add, 0 there already", out)
        self.cli("contacts", "export", self.path("local.vcf"), "--from", "local")
        # the local record keeps the name and the first number of each kind; the phone keeps the rest
        self.assertEqual(record_file_key(self.path("local.vcf")), record_file_key(os.path.join(bk, "contacts.vcf")))

        self.phone.stop()
        reset_phone(state)
        self.start(state=state)
        out, _ = self.cli("restore", bk, "--contacts", "--dry-run")
        self.assertIn("contacts to the phone: 32 to add, 0 to update, 0 there already", out)
        self.assertEqual(phone_cards(state), [], "a dry run changes nothing")
        self.cli("restore", bk, "--contacts")
        self.assertEqual(sorted(card_key(c) for c in phone_cards(state)), expected)
        out, _ = self.cli("restore", bk, "--contacts")
        self.assertIn("0 to add, 0 to update, 32 there already", out)

    def test_changed_contact_is_updated_by_luid_on_the_same_phone(self):
        state = seed_state(self.work)
        self.start(state=state)
        bk = self.backup()
        # the phone's card 1 edited after the backup: the restore puts the backup's back in its place
        path = f"{state}/irmc/pb/records/1.vcf"
        self.phone.stop()
        text = open(path, encoding="utf-8").read()
        open(path, "w", encoding="utf-8").write(re.sub(r"TEL;CELL:[^\r\n]*", "TEL;CELL:+8610000000000", text))
        self.start(state=state)
        out, _ = self.cli("restore", bk, "--contacts")
        self.assertIn("0 to add, 1 to update, 31 there already", out)
        self.assertEqual(len(phone_cards(state)), 32)
        self.assertNotIn("+8610000000000", open(path, encoding="utf-8").read())

    def test_second_restore_of_messages_adds_nothing(self):
        self.start()
        bk = self.backup()
        first = json.loads(self.cli("--json", "restore", bk, "--messages")[0])
        self.assertEqual((first["messagesAdd"], first["messagesPresent"]), (13, 0))  # every part of 11 messages
        archived = json.loads(self.cli("--json", "sms", "list", "--storage", "archive")[0])
        self.assertEqual(len(archived), 11)
        self.assertTrue(all(m["parts"] == m["partsFound"] for m in archived))
        second = json.loads(self.cli("--json", "restore", bk, "--messages")[0])
        self.assertEqual((second["messagesAdd"], second["messagesPresent"]), (0, 13))
        self.assertEqual(len(json.loads(self.cli("--json", "sms", "list", "--storage", "archive")[0])), 11)

    def test_files_go_back_to_the_phone(self):
        state = seed_state(self.work)
        self.start(state=state)
        bk = self.backup()
        gone = glob.glob(f"{state}/fs/Pictures/*")[0]
        kept = open(gone, "rb").read()
        os.remove(gone)
        out, _ = self.cli("restore", bk, "--files")
        self.assertIn("files to the phone: 1 to add, 0 to replace, 7 there already", out)
        self.assertEqual(open(gone, "rb").read(), kept)

    def test_a_damaged_backup_is_refused(self):
        self.start()
        bk = self.backup()
        with open(os.path.join(bk, "messages.sml"), "r+b") as f:
            f.seek(100)
            f.write(b"X")
        _, err = self.cli("restore", bk, expect=1)
        self.assertIn("messages.sml", err)


class Move(CliCase):
    def test_move_deletes_what_the_export_holds(self):
        state = seed_state(self.work)
        before = sorted((m["address"], m["body"]) for m in phone_messages(state))
        self.start(state=state)
        out, _ = self.cli("sms", "export", self.path("m.xml"), "--move")
        self.assertIn("11 messages written", out)
        self.assertEqual(export_bodies(self.path("m.xml")), before)
        self.assertEqual(phone_messages(state), [])

    def test_line_dropped_after_half_the_deletes(self):
        state = seed_state(self.work)
        before = phone_messages(state)
        parts = sum(1 for s in ("ME", "SM") for line in open(f"{state}/sms/{s}.txt") if line.strip())
        self.start("--drop-line-after-deletes", str(parts // 2), state=state)
        self.cli("sms", "export", self.path("m.xml"), "--move", expect=1)
        exported = export_bodies(self.path("m.xml"))
        left = [(m["address"], m["body"]) for m in phone_messages(state)]
        self.assertTrue(left, "the deletes stopped halfway")
        self.assertLess(len(left), len(before))
        for m in before:
            key = (m["address"], m["body"])
            self.assertTrue(key in exported or key in left, f"lost: {key}")
        # what is gone from the phone is whole in the export
        for key in set((m["address"], m["body"]) for m in before) - set(left):
            self.assertIn(key, exported)

    def test_nothing_is_deleted_when_the_file_cannot_be_written(self):
        state = seed_state(self.work)
        before = phone_messages(state)
        self.start(state=state)
        self.cli("sms", "export", self.path("missing", "m.xml"), "--move", expect=1)
        self.assertEqual(len(phone_messages(state)), len(before))
        self.cli("sms", "export", self.path("a.xml"), "--move", "--storage", "archive", expect=2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
