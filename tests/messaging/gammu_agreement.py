#!/usr/bin/python3
"""Checks our SMS PDU codec against python3-gammu, in both directions.

Usage: gammu_agreement.py <path of sms_pdu_peer>
Exit 0 when all cases agree, 1 on a disagreement, 77 when python3-gammu is missing.
"""
import datetime
import subprocess
import sys

try:
    import gammu
except ImportError:
    print("python3-gammu is not installed: skipped")
    sys.exit(77)

LETTERS = "".join(chr(ord("a") + i % 26) for i in range(400))

# (name, number, expected number as gammu shows it, text, class 0)
SUBMITS = [
    ("7bit-short", "+8613800138000", "+8613800138000", "Hello world, 1+1=2!", False),
    ("7bit-mapped", "13800138000", "13800138000", "a@b$c_d 100% (ok?)", False),
    ("7bit-160", "10086", "10086", LETTERS[:160], False),
    ("7bit-161", "008613912345678", "+8613912345678", LETTERS[:161], False),
    ("7bit-400", "+8613912345678", "+8613912345678", LETTERS, False),
    ("7bit-class0", "10086", "10086", "flash", True),
    ("ucs2-short", "+8613800138000", "+8613800138000", "中文短信测试", False),
    ("ucs2-mixed", "13800138000", "13800138000", "你好 world 123，再见", False),
    ("ucs2-70", "10086", "10086", "长" * 70, False),
    ("ucs2-71", "10086", "10086", "长" * 71, False),
    ("ucs2-200", "+8613912345678", "+8613912345678", "短信" * 100, False),
    ("coding-per-part", "13800138000", "13800138000", "汉" * 67 + "x" * 100, False),
]

# (name, originator, text, unicode, concatenation kind or None)
DELIVERS = [
    ("7bit", "+8613800138000", "Hello @ $ _ world", False, None),
    ("7bit-national", "10086", "Your balance is 12.50 yuan.", False, None),
    ("ucs2-chinese", "+8613912345678", "中文短信测试，你好！", True, None),
    ("ucs2-concat", "+8613912345678", "长" * 60 + "短信" * 10, True, "ConcatenatedTextLong"),
    ("7bit-concat", "13912345678", LETTERS[:300], False, "ConcatenatedTextLong"),
    ("7bit-concat16", "13912345678", LETTERS[:200], False, "ConcatenatedTextLong16bit"),
    ("ucs2-concat16", "10086", "测试" * 50, True, "ConcatenatedTextLong16bit"),
]

SMSC = {"Location": 0, "Number": "+8613800100500"}
STAMP = datetime.datetime(2026, 12, 13, 14, 50, 7)


class Peer:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, *fields):
        self.proc.stdin.write("\t".join(fields) + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().rstrip("\n")

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def hexutf8(text):
    return text.encode("utf-8").hex().upper()


def check_submits(peer, failures):
    for name, number, shown, text, class0 in SUBMITS:
        pdus = peer.ask("encode", number, "1" if class0 else "0", hexutf8(text)).split(",")
        parts = []
        for j, pdu in enumerate(pdus, 1):
            sms = gammu.DecodePDU(bytes.fromhex(pdu), SMSC=True)
            if sms["Type"] != "Submit" or sms["Number"] != shown:
                failures.append(f"submit {name} part {j}: {sms['Type']} to {sms['Number']!r}")
            if len(pdus) > 1:
                udh = sms["UDH"]
                if (udh["PartNumber"], udh["AllParts"]) != (j, len(pdus)):
                    failures.append(f"submit {name} part {j}: gammu sees part {udh['PartNumber']}/{udh['AllParts']}")
            elif sms["UDH"]["Type"] != "NoUDH":
                failures.append(f"submit {name}: unexpected header {sms['UDH']}")
            if class0 and sms["Class"] != 0:
                failures.append(f"submit {name}: class {sms['Class']}")
            parts.append(sms["Text"])
        if "".join(parts) != text:
            failures.append(f"submit {name}: gammu reads {''.join(parts)!r}")
        print(f"submit {name}: {len(pdus)} part(s)")


def deliver_pdus(number, text, unicode, kind):
    if kind:
        messages = gammu.EncodeSMS({"Class": -1, "Unicode": unicode, "Entries": [{"ID": kind, "Buffer": text}]})
    else:
        messages = [{"Text": text, "Coding": "Unicode_No_Compression" if unicode else "Default_No_Compression"}]
    pdus = []
    for m in messages:
        sms = dict(m)
        sms.update({"Type": "Deliver", "Folder": 1, "InboxFolder": 1, "Location": 0, "Memory": "", "State": "Read",
                    "Number": number, "SMSC": SMSC, "DateTime": STAMP})
        pdus.append((gammu.EncodePDU(sms, "Deliver").hex().upper(), m.get("UDH", {})))
    return pdus


def check_delivers(peer, failures):
    for name, number, text, unicode, kind in DELIVERS:
        pdus = deliver_pdus(number, text, unicode, kind)
        parts = []
        for j, (pdu, udh) in enumerate(pdus, 1):
            ok, address, got, stamp, ref, total, part = peer.ask("decode", pdu).split("\t")[:7]
            address = bytes.fromhex(address).decode("utf-8")
            got = bytes.fromhex(got).decode("utf-8")
            if ok != "ok" or address != number or stamp != STAMP.strftime("%Y-%m-%d %H:%M:%S"):
                failures.append(f"deliver {name} part {j}: {ok} from {address!r} at {stamp}")
            if kind:
                want_ref = udh["ID8bit"] if udh["ID8bit"] >= 0 else udh["ID16bit"]
                if (int(ref), int(total), int(part)) != (want_ref, len(pdus), j):
                    failures.append(f"deliver {name} part {j}: header {ref} {part}/{total}")
            parts.append(got)
        if "".join(parts) != text:
            failures.append(f"deliver {name}: we read {''.join(parts)!r}")
        print(f"deliver {name}: {len(pdus)} part(s)")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    peer = Peer(sys.argv[1])
    failures = []
    try:
        check_submits(peer, failures)
        check_delivers(peer, failures)
    finally:
        peer.close()
    for f in failures:
        print("DISAGREE:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
