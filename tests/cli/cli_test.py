#!/usr/bin/python3
"""calyxa-cli against calyxa-phonesim over a pseudo-terminal: every command, the backup of the
default seed checked by independent readers (python3-vobject, python3-gammu, sha256), contact
round trips, and the virtual phone's faults (exit status 1, a message, no partial file)."""
import binascii
import csv
import glob
import hashlib
import io
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import xml.etree.ElementTree as ET
import zipfile

import gammu
import vobject

CLI, SIM, DATA = sys.argv[1], sys.argv[2], sys.argv[3]
del sys.argv[1:4]


class Phone:
    """One virtual phone on its own state folder; extra options are its faults."""

    def __init__(self, work, *options, state=None):
        self.state = state or os.path.join(work, "state")
        self.link = os.path.join(work, "tty-%d" % id(self))
        self.proc = subprocess.Popen([SIM, "--state", self.state, "--link", self.link, *options],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        line = self.proc.stdout.readline().decode()
        assert line.startswith("PTY "), line
        deadline = time.monotonic() + 10
        while not os.path.exists(self.link) and time.monotonic() < deadline:
            time.sleep(0.02)

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait(timeout=10)


def seed_state(work):
    """A state folder holding the default seed (the phone writes it on its first start)."""
    Phone(work).stop()
    return os.path.join(work, "state")


class CliCase(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="calyxa-cli-")
        self.docs = os.path.join(self.work, "docs")
        os.mkdir(self.docs)
        self.phone = None

    def tearDown(self):
        if self.phone:
            self.phone.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, *options, state=None):
        self.phone = Phone(self.work, *options, state=state)
        return self.phone

    def cli(self, *args, docs=None, expect=0, text_in=None):
        cmd = [CLI, "--profile", os.path.join(self.work, "calyxa.conf"), "--documents", docs or self.docs]
        if self.phone:
            cmd += ["--port", self.phone.link]
        run = subprocess.run(cmd + list(args), capture_output=True, timeout=240, cwd=self.work)
        out, err = run.stdout.decode(), run.stderr.decode()
        if expect is not None:
            self.assertEqual(run.returncode, expect, f"{args}: {out}\n{err}")
        return out, err

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def phone_sent(self):
        """The PDUs the phone was given to send, in order (hex)."""
        try:
            with open(os.path.join(self.phone.state, "sms", "sent.txt")) as f:
                return [line.split()[1] for line in f if line.strip()]
        except FileNotFoundError:
            return []


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def phone_messages(state):
    """The phone's messages by python3-gammu from the stored PDUs, long ones joined."""
    singles, long_parts = [], {}
    for storage in ("ME", "SM"):
        with open(f"{state}/sms/{storage}.txt") as f:
            for row in f:
                index, status, pdu = row.split()
                status = int(status)
                d = gammu.DecodePDU(binascii.unhexlify(pdu))
                udh = d.get("UDH", {})
                stamp = 0
                if status <= 1 and d.get("DateTime"):
                    stamp = int(time.mktime(d["DateTime"].timetuple())) * 1000
                entry = {"address": d["Number"], "body": d["Text"], "date": stamp,
                         "type": 1 if status <= 1 else (2 if status == 3 else 3), "read": 0 if status == 0 else 1}
                if udh.get("AllParts", 0) > 1:
                    key = (storage, d["Number"], udh.get("ID8bit", udh.get("ID16bit")))
                    long_parts.setdefault(key, []).append((udh["PartNumber"], entry))
                else:
                    singles.append(entry)
    for parts in long_parts.values():
        parts.sort(key=lambda p: p[0])
        joined = dict(parts[0][1])
        joined["body"] = "".join(p[1]["body"] for p in parts)
        singles.append(joined)
    return singles


def phone_cards(state):
    cards = []
    for path in glob.glob(f"{state}/irmc/pb/records/*.vcf"):
        with open(path) as f:
            cards.append(vobject.readOne(f.read(), allowQP=True))
    return cards


def card_key(card):
    n = card.n.value
    tels = sorted(t.value.strip() for t in card.contents.get("tel", []))
    return (n.family.strip(), n.given.strip(), tuple(tels))


def record_key(card):
    """What the local record keeps of a card: the name and the first number of each kind (a phone's
    card may hold more; those stay on the phone)."""
    firsts = {}
    for t in card.contents.get("tel", []):
        types = {x.upper() for x in t.params.get("TYPE", [])}
        kind = next((k for k in ("FAX", "CELL", "HOME", "WORK") if k in types), "OTHER")
        firsts.setdefault(kind, t.value.strip())
    n = card.n.value
    return (n.family.strip(), n.given.strip(), tuple(sorted(firsts.values())))


def record_file_key(path, whole_names=False):
    with open(path, encoding="utf-8") as f:
        keys = [record_key(c) for c in vobject.readComponents(f.read())]
    if whole_names:
        keys = [(" ".join(p for p in (k[1], k[0]) if p), k[2]) for k in keys]
    return sorted(keys)


def file_key(path, whole_names=False):
    with open(path, encoding="utf-8") as f:
        keys = [card_key(c) for c in vobject.readComponents(f.read())]
    if whole_names:
        # the page's CSV keeps one name field, trimmed: a family name alone comes back as the name
        keys = [(" ".join(p for p in (k[1], k[0]) if p), k[2]) for k in keys]
    return sorted(keys)


class Commands(CliCase):
    def test_usage_errors_exit_2(self):
        self.cli("bogus", expect=2)
        self.cli("contacts", "export", expect=2)
        self.cli("sms", "send", "10086", expect=2)
        self.cli("sms", "send", "12ab", "--text", "x", expect=2)
        self.cli("clock", "set", "--from-pc", "--server", "x", expect=2)
        self.cli("files", "rm", "/", expect=2)
        self.cli("backup", expect=2)
        for command in ("info", "clock", "contacts", "sms", "files", "ebook", "backup"):
            out, _ = self.cli(command, "--help")
            self.assertIn("usage: calyxa-cli " + command, out)

    def test_info_and_clock(self):
        self.start()
        out, _ = self.cli("--json", "info")
        info = json.loads(out)
        self.assertEqual(info["model"], "T610")
        out, _ = self.cli("clock", "set", "--from-pc")
        self.assertIn("phone clock set to", out)

        # a daytime server on this machine, then one that is not there
        server = socket.socket()
        server.bind(("127.0.0.1", 0))
        server.listen(1)
        port = server.getsockname()[1]

        def answer():
            conn, _ = server.accept()
            conn.sendall(b"\n61386 26-12-13 10:20:30 00 0 0 100.0 UTC(NIST) * \n")
            conn.close()
        threading.Thread(target=answer, daemon=True).start()
        out, _ = self.cli("clock", "set", "--server", f"127.0.0.1:{port}")
        self.assertIn("phone clock set to 2026-12-13", out)
        server.close()
        _, err = self.cli("clock", "set", "--server", f"127.0.0.1:{port}", expect=1)
        self.assertIn("连接Internet时间服务器失败。", err)

    def test_backup_of_the_default_seed(self):
        state = seed_state(self.work)
        expected_messages = phone_messages(state)
        expected_cards = sorted(card_key(c) for c in phone_cards(state))
        self.start(state=state)
        out, _ = self.cli("backup", self.path("bk"))
        folders = sorted(os.listdir(self.path("bk")))
        self.assertEqual(len(folders), 1)
        bk = self.path("bk", folders[0])
        self.assertIn(bk, out)

        # every card read by vobject, names and numbers as the phone's
        self.assertEqual(file_key(os.path.join(bk, "contacts.vcf")), expected_cards)
        self.assertTrue(any(k[0] == "张" for k in expected_cards))
        with open(os.path.join(bk, "contacts.csv"), encoding="gb18030") as f:
            self.assertEqual(len(list(csv.reader(f))), len(expected_cards) + 1)

        # one message per conversation message, the long one joined
        root = ET.parse(os.path.join(bk, "messages.xml")).getroot()
        self.assertEqual(root.tag, "smses")
        got = [{"address": s.get("address"), "body": s.get("body"), "date": int(s.get("date")),
                "type": int(s.get("type")), "read": int(s.get("read"))} for s in root]
        self.assertEqual(int(root.get("count")), len(got))
        self.assertTrue(all(s.get("protocol") == "0" and s.get("status") == "-1" for s in root))
        order = lambda m: (m["address"], m["body"])
        self.assertEqual(sorted(got, key=order), sorted(expected_messages, key=order))
        self.assertTrue(any(len(m["body"]) > 300 for m in got))
        with open(os.path.join(bk, "messages.csv"), encoding="utf-8") as f:
            self.assertEqual(len(list(csv.reader(f))), len(got) + 1)

        # notes and calendar as the phone gives them, device information
        self.assertIn("BEGIN:VNOTE", open(os.path.join(bk, "notes.vnt")).read())
        self.assertIn("BEGIN:VCALENDAR", open(os.path.join(bk, "calendar.vcs")).read())
        self.assertEqual(json.load(open(os.path.join(bk, "device.json")))["model"], "T610")

        # the files mirrored byte for byte
        phone_files = sorted(os.path.relpath(p, f"{state}/fs") for p in glob.glob(f"{state}/fs/**", recursive=True)
                             if os.path.isfile(p))
        mirrored = sorted(os.path.relpath(p, f"{bk}/files") for p in glob.glob(f"{bk}/files/**", recursive=True)
                          if os.path.isfile(p))
        self.assertEqual(mirrored, phone_files)
        for rel in phone_files:
            with open(f"{state}/fs/{rel}", "rb") as a, open(f"{bk}/files/{rel}", "rb") as b:
                self.assertEqual(a.read(), b.read(), rel)

        # the manifest's sums hold and name every file
        listed = {}
        for line in open(os.path.join(bk, "MANIFEST.sha256"), encoding="utf-8"):
            digest, name = line.rstrip("\n").split("  ", 1)
            listed[name] = digest
        every = {os.path.relpath(p, bk) for p in glob.glob(f"{bk}/**", recursive=True)
                 if os.path.isfile(p) and not p.endswith("MANIFEST.sha256")}
        self.assertEqual(set(listed), every)
        for name, digest in listed.items():
            self.assertEqual(hashlib.sha256(open(os.path.join(bk, name), "rb").read()).hexdigest(), digest, name)

        # a second backup is a second folder; the first is untouched
        before = open(os.path.join(bk, "MANIFEST.sha256"), "rb").read()
        self.cli("backup", self.path("bk"))
        self.assertEqual(len(os.listdir(self.path("bk"))), 2)
        self.assertEqual(open(os.path.join(bk, "MANIFEST.sha256"), "rb").read(), before)

    def test_contacts_round_trip_and_other_phones(self):
        self.start()
        self.cli("contacts", "export", self.path("phone.vcf"))
        self.cli("contacts", "export", self.path("phone.csv"), "--format", "csv")
        # export, import into an empty local store, export again: the same contacts
        self.cli("contacts", "import", self.path("phone.vcf"), "--to", "local")
        self.cli("contacts", "export", self.path("local.vcf"), "--from", "local")
        self.maxDiff = None
        self.assertEqual(record_file_key(self.path("local.vcf")), record_file_key(self.path("phone.vcf")))
        # the same file again adds nothing
        out, _ = self.cli("contacts", "import", self.path("phone.vcf"))
        self.assertIn(", 0 added", out)
        # the page's CSV into another empty store
        other = self.path("docs2")
        os.mkdir(other)
        self.cli("contacts", "import", self.path("phone.csv"), docs=other)
        self.cli("contacts", "export", self.path("csv.vcf"), "--from", "local", docs=other)
        self.assertEqual(record_file_key(self.path("csv.vcf"), True), record_file_key(self.path("phone.vcf"), True))

        # cards written by other phones: UTF-8, quoted-printable, folded lines, groups, lower case,
        # into the data folder of a documents folder named as a Chinese desktop names it
        third = self.path("文档")
        os.mkdir(third)
        self.cli("contacts", "import", os.path.join(DATA, "other-phones.vcf"), docs=third)
        self.cli("contacts", "export", self.path("other.vcf"), "--from", "local", docs=third)
        keys = file_key(self.path("other.vcf"))
        self.assertIn(("Müller", "Jürgen", ("+49 170 1234567", "+49 30 7654321")), keys)
        self.assertIn(("黄", "莉莉", ("010-88886666",)), keys)
        self.assertIn(("Doe", "Jane", ("+1 555 0100",)), keys)
        self.assertIn(("赵", "六", ("13912340000",)), keys)  # 2.1 in UTF-8 without CHARSET
        self.assertIn(("钱", "七", ("13700007777",)), keys)  # as the T610 writes names: UTF-7
        self.assertTrue(os.path.isfile(os.path.join(third, "Calyxa for T610", "pb.dat")))

        # onto the phone
        out, _ = self.cli("contacts", "import", os.path.join(DATA, "other-phones.vcf"), "--to", "phone")
        self.assertIn("5 added", out)
        self.cli("contacts", "export", self.path("after.vcf"))
        self.assertIn(("Doe", "Jane", ("+1 555 0100",)), file_key(self.path("after.vcf")))

    def test_contacts_sync(self):
        self.start()
        out, _ = self.cli("contacts", "sync", "--check")
        self.assertEqual(len(out.splitlines()), 32)
        self.assertTrue(all(l.startswith("only on the phone") for l in out.splitlines()))
        self.cli("contacts", "sync", "--to-local")
        out, _ = self.cli("contacts", "sync", "--check")
        self.assertIn("in step", out)
        self.cli("contacts", "export", self.path("phone.vcf"))
        self.cli("contacts", "export", self.path("local.vcf"), "--from", "local")
        self.assertEqual(record_file_key(self.path("local.vcf")), record_file_key(self.path("phone.vcf")))
        self.cli("contacts", "import", os.path.join(DATA, "other-phones.vcf"))
        out, _ = self.cli("contacts", "sync", "--to-phone")
        self.assertIn("5 contacts copied to the phone", out)
        self.cli("contacts", "export", self.path("after.vcf"))
        self.assertIn(("Doe", "Jane", ("+1 555 0100",)), file_key(self.path("after.vcf")))
        self.cli("contacts", "sync", expect=2)

    def test_sms_list_export_send(self):
        self.start()
        out, _ = self.cli("--json", "sms", "list", "--storage", "SM")
        listed = json.loads(out)
        self.assertEqual(len(listed), 3)
        self.assertTrue(all(m["storage"] == "SM" for m in listed))
        out, _ = self.cli("sms", "list")
        self.assertIn("明天下午三点开会", out)
        self.cli("sms", "export", self.path("m.csv"))
        self.assertEqual(open(self.path("m.csv"), encoding="utf-8").readline().strip(),
                         "storage,index,status,address,date,text")
        out, _ = self.cli("sms", "list", "--storage", "archive")
        self.assertEqual(out, "", "no archive yet is an empty one")
        out, _ = self.cli("sms", "send", "10086", "+8613901234567", "--text", "你好" * 50)
        self.assertIn("sent to +8613901234567 (2 parts)", out)
        # The phone got both parts for each number under one reference, new for this message.
        sent = [gammu.DecodePDU(bytes.fromhex(h), SMSC=True) for h in self.phone_sent()]
        self.assertEqual(len(sent), 4)
        refs = {(m["Number"], m["UDH"]["ID8bit"]) for m in sent}
        self.assertEqual(len(refs), 2)
        self.assertEqual(len({r for _, r in refs}), 1)
        self.assertNotEqual(next(iter(refs))[1], 0)
        # Every part is kept in the desktop program's archive, shown joined as one sent message.
        out, _ = self.cli("--json", "sms", "list", "--storage", "archive")
        archived = json.loads(out)
        self.assertEqual([(m["address"], m["status"], m["text"], m["parts"], m["partsFound"]) for m in archived],
                         [("10086", "sent", "你好" * 50, 2, 2), ("+8613901234567", "sent", "你好" * 50, 2, 2)])
        self.cli("sms", "export", self.path("archive.xml"), "--storage", "archive")
        root = ET.parse(self.path("archive.xml")).getroot()
        self.assertEqual([(e.get("address"), e.get("type"), e.get("body")) for e in root],
                         [("10086", "2", "你好" * 50), ("+8613901234567", "2", "你好" * 50)])
        # A second long message takes the next reference.
        self.cli("sms", "send", "10086", "--text", "再见" * 50, "--no-archive", "--validity", "1d")
        later = [gammu.DecodePDU(bytes.fromhex(h), SMSC=True) for h in self.phone_sent()][4:]
        self.assertEqual(len(later), 2)
        self.assertNotIn(later[0]["UDH"]["ID8bit"], {r for _, r in refs})
        self.assertEqual(len(json.loads(self.cli("--json", "sms", "list", "--storage", "archive")[0])), 2)
        self.cli("sms", "send", "10086", "--text", "x", "--validity", "2d", expect=2)

    def test_files(self):
        state = seed_state(self.work)
        # a name the phone lists that must never become a local path
        os.makedirs(f"{state}/fs/Other", exist_ok=True)
        with open(f"{state}/fs/Other/bad\x01name", "wb") as f:
            f.write(b"x")
        self.start(state=state)
        out, _ = self.cli("--json", "files", "ls", "/Pictures")
        names = {e["name"] for e in json.loads(out)}
        self.assertIn("海滩.jpg", names)
        self.cli("files", "get", "/Pictures/海滩.jpg", self.path("one.jpg"))
        self.assertEqual(open(self.path("one.jpg"), "rb").read(), open(f"{state}/fs/Pictures/海滩.jpg", "rb").read())
        self.cli("files", "get", "/Sounds", self.path("sounds"))
        self.assertEqual(sorted(os.listdir(self.path("sounds"))), sorted(os.listdir(f"{state}/fs/Sounds")))
        # A control character in a phone name becomes "_", as the file manager names it.
        self.cli("files", "get", "/Other", self.path("other"))
        self.assertEqual(os.listdir(self.path("other")), ["bad_name"])
        # Into an existing folder under its own name; never over something that is there.
        os.mkdir(self.path("into"))
        out, _ = self.cli("--json", "files", "get", "/Pictures/海滩.jpg", self.path("into"))
        self.assertEqual(json.loads(out)["local"], self.path("into", "海滩.jpg"))
        self.assertEqual(file_bytes(self.path("into", "海滩.jpg")), file_bytes(f"{state}/fs/Pictures/海滩.jpg"))
        _, err = self.cli("files", "get", "/Pictures/海滩.jpg", self.path("into"), expect=1)
        self.assertIn("exists already", err)
        self.cli("files", "get", "/Sounds", self.path("one.jpg"), expect=1)
        # The whole phone.
        self.cli("files", "get", "/", self.path("all"))
        self.assertEqual(sorted(os.listdir(self.path("all"))), sorted(os.listdir(f"{state}/fs")))
        self.assertEqual([n for n in os.listdir(self.work) if n.startswith(".calyxa")], [])
        # a folder with a sub-folder onto the phone, then removed
        os.makedirs(self.path("up", "inner"))
        open(self.path("up", "a.txt"), "wb").write(b"alpha")
        open(self.path("up", "inner", "b.bin"), "wb").write(bytes(range(256)) * 10)
        self.cli("files", "put", "/Other", self.path("up"))
        self.assertEqual(open(f"{state}/fs/Other/up/inner/b.bin", "rb").read(), bytes(range(256)) * 10)
        self.cli("files", "rm", "/Other/up")
        self.assertFalse(os.path.exists(f"{state}/fs/Other/up"))
        self.cli("files", "get", "/NoSuch", expect=1)

    def test_files_put_on_a_full_phone(self):
        state = seed_state(self.work)
        used = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(f"{state}/fs") for f in fs)
        self.start("--storage-bytes", str(used + 3000), state=state)
        for name, size in (("1.bin", 2000), ("2.bin", 2000), ("3.bin", 500), ("4.bin", 2000), ("5.bin", 500)):
            open(self.path(name), "wb").write(b"x" * size)
        # a failed file ends the transfer there
        _, err = self.cli("files", "put", "/Other", self.path("1.bin"), self.path("2.bin"), self.path("3.bin"), expect=1)
        self.assertIn("answered abort", err)
        self.assertEqual(sorted(os.listdir(f"{state}/fs/Other")), ["1.bin"])
        # --skip-failed copies the rest, and the status still says that something failed
        _, err = self.cli("files", "put", "/Other", "--skip-failed", self.path("4.bin"), self.path("5.bin"), expect=1)
        self.assertIn("answered ignore", err)
        self.assertEqual(sorted(os.listdir(f"{state}/fs/Other")), ["1.bin", "5.bin"])
        self.cli("files", "ls", "--skip-failed", expect=2)

    def test_ebook(self):
        self.start()
        book = self.path("书.txt")
        open(book, "w", encoding="utf-8").write("第一章\r\n" + "春眠不觉晓，处处闻啼鸟。\r\n" * 400)
        out, _ = self.cli("--json", "ebook", book, "-o", self.path("book.jar"), "--upload")
        result = json.loads(out)
        with zipfile.ZipFile(self.path("book.jar")) as z:
            self.assertIsNone(z.testzip())
            self.assertIn("META-INF/MANIFEST.MF", z.namelist())
            text = z.read("0").decode("utf-16-le")
            self.assertIn("春眠不觉晓", text)
        out, _ = self.cli("--json", "files", "ls", "/")
        self.assertIn(result["uploadedAs"], {e["name"] for e in json.loads(out)})


class Devices(CliCase):
    """`devices` and --port bluetooth:ADDRESS with BlueZ on a private bus (python3-dbusmock)."""

    def setUp(self):
        super().setUp()
        import dbusmock
        from dbusmock.templates import bluez5
        dbusmock.DBusTestCase.start_system_bus()
        self.addCleanup(dbusmock.DBusTestCase.tearDownClass)
        self.bluez, obj = dbusmock.DBusTestCase.spawn_server_template("bluez5", {}, stdout=subprocess.DEVNULL)
        self.addCleanup(self.bluez.wait)
        self.addCleanup(self.bluez.terminate)
        self.mock = lambda name, *args: getattr(obj, name)(*args, dbus_interface=bluez5.BLUEZ_MOCK_IFACE)

    def test_paired_phones_listed_and_each_failure_worded(self):
        out, _ = self.cli("devices")
        self.assertIn("Paired phones (Bluetooth):\n  none", out)
        _, err = self.cli("--port", "bluetooth:00:1A:2B:3C:4D:5E", "info", expect=1)
        self.assertIn("找不到蓝牙适配器", err)
        self.mock("AddAdapter", "hci0", "pc")
        self.mock("AddDevice", "hci0", "00:1A:2B:3C:4D:5E", "T610")
        self.mock("PairDevice", "hci0", "00:1A:2B:3C:4D:5E", 524)
        out, _ = self.cli("devices")
        self.assertRegex(out, r"T610 +00:1A:2B:3C:4D:5E +--port bluetooth:00:1A:2B:3C:4D:5E")
        self.assertIn("COM3   /dev/rfcomm0", out)
        data = json.loads(self.cli("--json", "devices")[0])
        self.assertEqual(data["bluetooth"], [{"name": "T610", "address": "00:1A:2B:3C:4D:5E", "connected": False}])
        self.assertEqual(data["ports"][0]["name"], "COM3")
        _, err = self.cli("--port", "bluetooth:00:0e:07:99:99:99", "info", expect=1)
        self.assertIn("尚未与这台电脑配对", err)
        self.cli("--port", "bluetooth:00:1A:2B:3C:4D", "info", expect=2)


class Faults(CliCase):
    """Each fault: exit status 1, a clear message on standard error, no output file."""

    def check_no_output(self, *names):
        for name in names:
            self.assertFalse(os.path.exists(self.path(name)), name)
        self.assertEqual([n for n in os.listdir(self.work) if n.endswith(".partial") or n.startswith(".calyxa")], [])

    def test_error_to_a_command(self):
        self.start("--error-command", "+CMGL")
        _, err = self.cli("sms", "export", self.path("m.xml"), expect=1)
        self.assertIn("读取短信失败。", err)
        self.check_no_output("m.xml")
        self.cli("backup", self.path("bk"), expect=1)
        self.assertEqual(os.listdir(self.path("bk")), [])

    def test_exit_status_follows_the_error_not_its_words(self):
        # The same refusal worded by the phone in different ways: the message names each cause (or
        # none), and the exit status is the failure's every time.
        cases = [
            (("sms", "list"), "+CMGL=CMS:314", "读取短信失败。", "SIM卡忙"),
            (("sms", "list"), "+CMGL=CMS:322", "读取短信失败。", "存储器已满"),
            (("sms", "list", "--storage", "SM"), "+CPMS=CMS:310", "读取短信失败。", "没有插入SIM卡"),
            (("sms", "list"), "+CMGL=CMS:500", "读取短信失败。", None),
            (("clock", "set", "--from-pc"), "+CCLK=CME:3", "同步手机时间失败。", "手机不允许此操作"),
            (("clock", "set", "--from-pc"), "+CCLK=CME:100", "同步手机时间失败。", None),
            (("sms", "send", "10086", "--text", "x", "--no-archive"), "+CMGS=CMS:331", "发送短消息到失败",
             "网络错误或没有网络服务"),
            (("backup", "bk"), "+CMGL=CMS:314", "读取短信失败。", "SIM卡忙"),
        ]
        for args, refusal, failure, cause in cases:
            with self.subTest(args=args, refusal=refusal):
                self.start("--refuse-command", refusal)
                _, err = self.cli(*args, expect=1)
                self.assertIn(failure, err)
                if cause:
                    self.assertIn("原因：" + cause, err)
                else:
                    self.assertNotIn("原因", err)
                self.phone.stop()
                self.phone = None
        # a silent phone: the information names no value and fails
        self.start("--silent-after-requests", "6")
        _, err = self.cli("info", expect=1)
        self.assertIn("读取手机信息失败。", err)
        self.assertIn("原因：手机没有应答", err)

    def test_refused_send_is_kept_unsent(self):
        self.start("--error-command", "+CMGS")
        _, err = self.cli("sms", "send", "10086", "--text", "回头再发", "--no-archive", expect=1)
        self.assertIn("10086", err)
        out, _ = self.cli("--json", "sms", "list", "--storage", "archive")
        self.assertEqual([(m["address"], m["status"], m["text"]) for m in json.loads(out)],
                         [("10086", "unsent", "回头再发")])

    def test_silent_line(self):
        self.start("--silent-after-requests", "4")
        _, err = self.cli("sms", "export", self.path("m.xml"), expect=1)
        self.assertTrue(err.strip(), "no message")
        self.check_no_output("m.xml")

    def test_dropped_line(self):
        # The export takes ten requests with replies of the negotiated size: the line drops in the
        # middle of the phonebook's GET.
        self.start("--drop-line-after", "8")
        _, err = self.cli("contacts", "export", self.path("c.vcf"), expect=1)
        self.assertIn("读取手机通讯录失败。", err)
        self.check_no_output("c.vcf")

    def test_interrupt_during_a_transfer(self):
        state = seed_state(self.work)
        os.makedirs(f"{state}/fs/Other", exist_ok=True)
        with open(f"{state}/fs/Other/big.bin", "wb") as f:
            f.write(os.urandom(300000))
        self.start("--bytes-per-second", "20000", state=state)
        cmd = [CLI, "--profile", self.path("calyxa.conf"), "--documents", self.docs, "--port", self.phone.link,
               "files", "get", "/Other/big.bin", self.path("big.bin")]
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=self.work)
        def arriving():
            return [p for p in glob.glob(self.path(".calyxa-get-*", ".calyxa-part-*")) if os.path.getsize(p) > 0]
        deadline = time.monotonic() + 60
        while not arriving() and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertTrue(arriving(), "the transfer never started")
        proc.send_signal(signal.SIGINT)
        out, err = proc.communicate(timeout=120)
        self.assertEqual(proc.returncode, 1, err.decode())
        self.assertIn("interrupted", err.decode())
        self.check_no_output("big.bin")

    def test_no_documents_folder(self):
        # nowhere to keep the data: said once at the start, the usual failure, nothing made here
        before = sorted(os.listdir(self.work))
        blocked = self.path("not-a-folder")
        with open(blocked, "w") as f:
            f.write("x")
        _, err = self.cli("sms", "list", "--storage", "archive", docs=os.path.join(blocked, "docs"), expect=1)
        self.assertIn("程序碰到异常错误！", err)
        self.assertIn("--documents", err)
        self.assertEqual(sorted(os.listdir(self.work)), sorted(before + ["not-a-folder"]))

    def test_dropped_line_during_backup(self):
        self.start("--drop-line-after", "40")
        _, err = self.cli("backup", self.path("bk"), expect=1)
        self.assertIn("the backup failed", err)
        self.assertEqual(os.listdir(self.path("bk")), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
