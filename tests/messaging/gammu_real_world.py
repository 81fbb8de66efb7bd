#!/usr/bin/python3
"""Real-world messages decoded by our codec and by python3-gammu, and our encodings of every GSM
extension character, "£", emoji and Chinese decoded by python3-gammu with its part counts.

Usage: gammu_real_world.py <path of sms_pdu_peer> <real-world.tsv>
Exit 0 when all cases agree (or the peer's known faults are shown against the standard), 1 on a
disagreement, 77 when python3-gammu is missing.

Where python3-gammu (1.42) is wrong, the check shows why and holds us to the standard instead:
- 7-bit text with extension characters: gammu sizes the decoded text by the septet count, so each
  escape pair leaves one extra character after a NUL at the end (TS 23.038 6.2.1.1: the escape and
  its septet are one character). We compare the text before that NUL and count the extra characters.
- UCS2 text with "~" (U+007E): gammu's string escaping doubles it and loses the character after
  the next one; TS 23.038 6.2.3 makes UCS2 plain UTF-16 (ISO/IEC 10646), so 007E is a tilde. We let
  gammu decode the same PDU with 007E replaced by 002D and compare with that.
- Compressed text and reserved codings: gammu shows the raw octets as 8-bit data; TS 23.038 4 says
  compressed text (TS 23.042) and reserved alphabets cannot be read as such, so we list no text.
"""
import subprocess
import sys

try:
    import gammu
except ImportError:
    print("python3-gammu is not installed: skipped")
    sys.exit(77)

EXTENSION = set("\f^{}\\[~]|€")

# (name, text, number) encoded by us; gammu must read the same text and count the same parts.
ENCODED = [
    ("every-extension", "Prices: €5 [a] {b} ^c ~d \\e |f", "+8613800138000"),
    ("euro-80", "€" * 80, "10086"),
    ("euro-81", "€" * 81, "10086"),
    ("escape-at-boundary", "a" * 152 + "{" + "b" * 10, "10086"),
    ("pound-and-latin", "£12 ¥ è é ù ì ò Ç Ø ø Å å Δ Φ Γ Λ Ω Π Ψ Σ Θ Ξ Æ æ ß É ¤ ¡ Ä Ö Ñ Ü § ¿ ä ö ñ ü à", "10086"),
    ("pound-160", "£" * 160, "10086"),
    ("pound-161", "£" * 161, "10086"),
    ("chinese-and-euro", "价格€5，欢迎光临", "+8613912345678"),
    ("emoji", "生日快乐😀🎂", "+8613912345678"),
    ("emoji-35", "😀" * 35, "10086"),
    ("emoji-36", "😀" * 36, "10086"),
    ("emoji-at-boundary", "中" * 66 + "😀" * 3, "10086"),
    ("rare-cjk", "𠀀𪚥" * 40, "10086"),
    ("chinese-long", "短信测试" * 50, "10086"),
]

SMSC = {"Location": 0, "Number": "+8613800100500"}


class Peer:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, *fields):
        self.proc.stdin.write("\t".join(fields) + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().rstrip("\n").split("\t")

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def hexutf8(text):
    return text.encode("utf-8").hex().upper()


def unhex(text):
    return bytes.fromhex(text).decode("utf-8")


def gammu_text(sms, failures, name, ours_text, sevenbit):
    """gammu's text, with its known faults shown and taken away."""
    text = sms["Text"]
    if isinstance(text, bytes):
        return text.decode("latin-1")
    extra = sum(1 for c in ours_text if c in EXTENSION) if sevenbit else 0
    if extra and "\x00" in text:
        head, tail = text.split("\x00", 1)
        if len(tail) + 1 != extra:
            failures.append(f"{name}: gammu left {len(tail) + 1} extra characters for {extra} escapes")
        print(f"  {name}: gammu pads {extra} escape pair(s) after a NUL (its fault, TS 23.038 6.2.1.1)")
        return head
    return text


def udh_of(sms):
    udh = sms["UDH"]
    if udh["Type"] == "NoUDH":
        return 0, 0, 0
    ref = udh["ID16bit"] if udh["ID16bit"] >= 0 and udh["Type"].endswith("16bit") else udh["ID8bit"]
    return ref, udh["AllParts"], udh["PartNumber"]


def check_table(peer, table, failures):
    for line in open(table, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        name, pdu, sender, text, stamp, ref, total, part, kind = line.rstrip("\n").split("\t")
        text = unhex(text)
        ours = peer.ask("decode", pdu)
        ok, o_sender, o_text, o_time, o_ref, o_total, o_part, o_kind, o_delivered, o_dtime, o_readable = ours
        o_sender, o_text = unhex(o_sender), unhex(o_text)
        if ok != "ok":
            failures.append(f"{name}: we fail to decode")
        raw = bytes.fromhex(pdu)
        sms = gammu.DecodePDU(raw, SMSC=True)
        g_time = sms["DateTime"].strftime("%Y-%m-%d %H:%M:%S") if sms["DateTime"] else ""
        if sms["Number"] != o_sender or o_sender != sender:
            failures.append(f"{name}: sender gammu {sms['Number']!r}, ours {o_sender!r}, table {sender!r}")
        if g_time != o_time or o_time != stamp:
            failures.append(f"{name}: time gammu {g_time}, ours {o_time}, table {stamp}")
        if kind.startswith(("delivered", "failed")):
            delivered = sms["Text"] == "Delivered"
            if sms["Type"] != "Status_Report" or o_kind != "report" or delivered != (o_delivered == "1"):
                failures.append(f"{name}: report gammu {sms['Type']} {sms['Text']}, ours {o_kind} {o_delivered}")
            g_dtime = sms["SMSCDateTime"].strftime("%Y-%m-%d %H:%M:%S")
            if g_dtime != o_dtime or kind.split(" ", 1)[1] != o_dtime:
                failures.append(f"{name}: delivery time gammu {g_dtime}, ours {o_dtime}")
            print(f"{name}: report to {o_sender}, {'delivered' if delivered else 'not delivered'} at {o_dtime}")
            continue
        if kind == "unreadable":
            if o_readable != "0" or o_text != "" or sms["Coding"] != "8bit":
                failures.append(f"{name}: ours readable={o_readable} {o_text!r}, gammu {sms['Coding']}")
            print(f"{name}: no text (gammu shows {len(sms['Text'])} raw octets as 8-bit data, TS 23.038 4)")
            continue
        sevenbit = sms["Coding"].startswith("Default")
        if sms["Coding"].startswith("Unicode") and "~" in text:
            # gammu decodes the same PDU with every tilde (00 7E) made a hyphen (00 2D)
            swapped = gammu.DecodePDU(raw.replace(b"\x00\x7e", b"\x00\x2d"), SMSC=True)["Text"]
            wrong = sms["Text"]
            if swapped != text.replace("~", "-") or o_text != text:
                failures.append(f"{name}: ours {o_text!r}, gammu without tildes {swapped!r}")
            print(f"{name}: gammu reads {wrong!r} for {text!r} (its fault with U+007E, TS 23.038 6.2.3); "
                  f"with hyphens it agrees")
            continue
        g_text = gammu_text(sms, failures, name, o_text, sevenbit)
        if g_text != o_text or o_text != text:
            failures.append(f"{name}: text gammu {g_text!r}, ours {o_text!r}, table {text!r}")
        g_udh = udh_of(sms)
        if g_udh != (int(o_ref), int(o_total), int(o_part)) or (int(ref), int(total), int(part)) != g_udh:
            failures.append(f"{name}: concatenation gammu {g_udh}, ours {(o_ref, o_total, o_part)}")
        print(f"{name}: agree ({sms['Coding']}, from {o_sender!r})")


def check_encoded(peer, failures):
    for name, text, number in ENCODED:
        parts, size, length, coding = peer.ask("count", hexutf8(text))
        pdus = peer.ask("encode", number, "0", hexutf8(text))[0].split(",")
        if int(parts) != len(pdus):
            failures.append(f"encode {name}: counted {parts}, encoded {len(pdus)}")
        got = []
        for j, pdu in enumerate(pdus, 1):
            sms = gammu.DecodePDU(bytes.fromhex(pdu), SMSC=True)
            want = "Default_No_Compression" if coding == "7bit" else "Unicode_No_Compression"
            if sms["Coding"] != want:
                failures.append(f"encode {name} part {j}: gammu sees {sms['Coding']}")
            if len(pdus) > 1 and (sms["UDH"]["PartNumber"], sms["UDH"]["AllParts"]) != (j, len(pdus)):
                failures.append(f"encode {name} part {j}: gammu sees part {sms['UDH']['PartNumber']}")
            part_text = unhex(peer.ask("decode", pdu)[2])
            got.append(gammu_text(sms, failures, f"encode {name} part {j}", part_text, coding == "7bit"))
        if "".join(got) != text:
            failures.append(f"encode {name}: gammu reads {''.join(got)!r}")
        # gammu's own split of the same text
        own = gammu.EncodeSMS({"Class": -1, "Unicode": coding == "ucs2",
                               "Entries": [{"ID": "ConcatenatedTextLong", "Buffer": text}]})
        if len(own) != int(parts):
            failures.append(f"encode {name}: gammu splits into {len(own)}, we into {parts}")
        print(f"encode {name}: {coding}, {length} of {size} per part, {parts} part(s), gammu agrees")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    peer = Peer(sys.argv[1])
    failures = []
    try:
        check_table(peer, sys.argv[2], failures)
        check_encoded(peer, failures)
    finally:
        peer.close()
    for f in failures:
        print("DISAGREE:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
