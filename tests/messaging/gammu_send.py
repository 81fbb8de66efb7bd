#!/usr/bin/python3
"""Sends a two-part message to three recipients through our sending loop (sms_send_peer, against
the virtual phone) and lets python3-gammu decode the six PDUs the phone received and link them back.

Usage: gammu_send.py <path of sms_send_peer>
Exit 0 when gammu reads every recipient's message whole, 1 otherwise, 77 when python3-gammu is missing.
"""
import subprocess
import sys

try:
    import gammu
except ImportError:
    print("python3-gammu is not installed: skipped")
    sys.exit(77)

NUMBERS = ["13800138000", "+8613912345678", "10086"]
RECIPIENTS = "13800138000 <Zhang San>; ;+8613912345678;10086"
TEXT = "短信测试：" + "这是一条很长的中文短消息，" * 7  # 96 characters: two UCS2 parts (67 + 29)


def main():
    out = subprocess.run([sys.argv[1], RECIPIENTS, TEXT.encode("utf-8").hex().upper()],
                         capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        print(out.stdout, out.stderr)
        return 1
    pdus = [line for line in out.stdout.split("\n") if line]
    failures = []
    if len(pdus) != 6:
        failures.append(f"{len(pdus)} PDUs sent, 6 expected")
    decoded = [gammu.DecodePDU(bytes.fromhex(p), SMSC=True) for p in pdus]
    references = {sms["UDH"]["ID8bit"] for sms in decoded}
    if len(references) != 1 or 0 in references:
        failures.append(f"references {references}: one, not 0, expected")
    linked = gammu.LinkSMS([[sms] for sms in decoded])
    if len(linked) != 3:
        failures.append(f"gammu links {len(linked)} messages, 3 expected")
    for message, number in zip(linked, NUMBERS):
        numbers = {sms["Number"] for sms in message}
        info = gammu.DecodeSMS(message)
        text = "".join(e["Buffer"] for e in info["Entries"]) if info else "".join(sms["Text"] for sms in message)
        if numbers != {number}:
            failures.append(f"parts to {numbers}, {number} expected")
        if text != TEXT:
            failures.append(f"{number}: gammu reads {text!r}")
        print(f"{number}: {len(message)} parts, linked text of {len(text)} characters")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
