#!/usr/bin/python3
"""The default seed read by independent decoders: every stored PDU by python3-gammu, every card of
the phonebook by python3-vobject."""
import binascii
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gammu
import vobject

work = tempfile.mkdtemp(prefix="calyxa-peer-")
try:
    phone = subprocess.Popen([sys.argv[1], "--state", work + "/state"], stdout=subprocess.PIPE)
    line = phone.stdout.readline().decode()
    assert line.startswith("PTY "), line
    phone.send_signal(signal.SIGTERM)
    phone.wait(timeout=10)

    messages = 0
    for storage in ("ME", "SM"):
        with open(f"{work}/state/sms/{storage}.txt") as f:
            for row in f:
                index, status, pdu = row.split()
                decoded = gammu.DecodePDU(binascii.unhexlify(pdu))
                assert decoded["Number"], row
                messages += 1
    assert messages == 13, messages

    names = []
    for path in sorted(glob.glob(f"{work}/state/irmc/pb/records/*.vcf")):
        with open(path) as f:
            card = vobject.readOne(f.read(), allowQP=True)
        names.append(str(card.n.value).strip())
    assert len(names) == 32, len(names)
    assert any("张" in n for n in names), names
    assert any("Smith" in n for n in names), names
    print("python peers: all passed")
finally:
    shutil.rmtree(work, ignore_errors=True)
