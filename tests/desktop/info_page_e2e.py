#!/usr/bin/env python3
"""The information page end to end: the real application with the virtual phone on a
pseudo-terminal (COM3) and a daytime server on the loopback interface. Drives the main view through
the web engine's remote debugging port, shows the four sub-pages (a screenshot of each), sets the
phone's clock from the internet time (mode 1) and from the PC's clock (mode 3), and checks that the
virtual phone's clock followed. Run under Xvfb:
  xvfb-run -a python3 info_page_e2e.py --calyxa <calyxa> --phonesim <calyxa-phonesim> --screenshots <dir>
"""
import argparse
import calendar
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp_client  # noqa: E402

# The daytime server's universal time: 2009-07-01 08:30:00.
SERVER_TIME = (2009, 7, 1, 8, 30, 0)


class DaytimeServer(threading.Thread):
    """Answers every connection with one NIST reply line and closes, as a daytime server does."""

    def __init__(self):
        super().__init__(daemon=True)
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.connections = 0

    def run(self):
        y, mo, d, h, mi, s = SERVER_TIME
        text = "\n54978 %02d-%02d-%02d %02d:%02d:%02d 50 0 0 345.6 UTC(NIST) * \n" % (y % 100, mo, d, h, mi, s)
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            self.connections += 1
            conn.sendall(text.encode("ascii"))
            conn.close()


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def read_phone_conf(state):
    values = {}
    with open(os.path.join(state, "phone.conf"), encoding="utf-8") as f:
        for line in f:
            if "=" in line:
                k, v = line.rstrip("\n").split("=", 1)
                values[k.strip()] = v.strip()
    return values


def phone_clock_seconds(state):
    """The phone's clock as naive seconds (its own zone's local time), as the phone computes it."""
    conf = read_phone_conf(state)
    return int(time.time()) + int(conf.get("time-zone", "0")) * 900 + int(conf.get("clock-offset", "0"))


class Run:
    def __init__(self, args):
        self.args = args
        self.root = tempfile.mkdtemp(prefix="calyxa-info-e2e-")
        self.home = os.path.join(self.root, "home")
        self.state = os.path.join(self.root, "phone")
        self.link = os.path.join(self.root, "phone-link")
        os.makedirs(os.path.join(self.home, "Documents"))
        os.makedirs(self.state)
        self.phone = None
        self.app = None
        self.page = None
        self.server = DaytimeServer()
        self.server.start()
        os.makedirs(args.screenshots, exist_ok=True)

    def start(self):
        self.phone = subprocess.Popen([self.args.phonesim, "--state", self.state, "--link", self.link],
                                      stdout=subprocess.PIPE, text=True)
        line = self.phone.stdout.readline()
        assert line.startswith("PTY "), "the virtual phone did not announce its line: %r" % line
        config = os.path.join(self.home, ".config", "Orvelle")
        os.makedirs(config)
        with open(os.path.join(config, "Calyxa.conf"), "w") as f:
            f.write("[Settings]\nDevice=3\nTimeServer=127.0.0.1\nTimePort=%d\n\n[Ports]\nCOM3=%s\n"
                    % (self.server.port, self.link))
        self.debug_port = free_port()
        env = dict(os.environ)
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DOCUMENTS_DIR": os.path.join(self.home, "Documents"),
            "TZ": "UTC",
            "QTWEBENGINE_REMOTE_DEBUGGING": "127.0.0.1:%d" % self.debug_port,
            "QTWEBENGINE_DISABLE_SANDBOX": "1",
            "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu",
        })
        self.app = subprocess.Popen([self.args.calyxa], env=env)
        end = time.time() + 60
        target = None
        while time.time() < end and target is None:
            assert self.app.poll() is None, "calyxa ended early with %s" % self.app.returncode
            try:
                for t in cdp_client.targets(self.debug_port):
                    if t.get("type") == "page" and t.get("url", "").endswith("/300"):
                        target = t
            except OSError:
                pass
            time.sleep(0.3)
        assert target, "the main view never showed the frameset 300"
        self.page = cdp_client.Page(target["webSocketDebuggerUrl"])
        self.wait_view_ready()

    # ---- the content frame "view" of the main view ----
    VIEW = "window.frames['view']"

    def view_eval(self, expression):
        return self.page.evaluate("(function(){var w=%s; var d=w.document; return (%s);})()" % (self.VIEW, expression))

    def wait_view_ready(self, what="the content page"):
        self.page.wait_for("(function(){var w=%s; return w && w.document && w.document.readyState=='complete' &&"
                           " !!w.document.getElementById('b0');})()" % self.VIEW, 60, what)

    def click_and_reload(self, selector, timeout=60):
        """Clicks a link of the content page and waits for the page to be rendered anew."""
        self.page.evaluate("%s.__stale = 1" % self.VIEW)
        ok = self.view_eval("(function(){var a=d.querySelector(%r); if(!a) return false; a.click(); return true;})()"
                            % selector)
        assert ok, "no element %s on the page" % selector
        self.page.wait_for("(function(){var w=%s; return w && !w.__stale && w.document.readyState=='complete' &&"
                           " !!w.document.getElementById('b0');})()" % self.VIEW, timeout, "the page after " + selector)

    def body_text(self):
        # the module's texts come escaped: spaces as &nbsp;
        return self.view_eval("d.getElementById('b0').innerText").replace("\xa0", " ")

    def body_html(self):
        return self.view_eval("d.getElementById('b0').innerHTML")

    def shot(self, name):
        time.sleep(0.5)
        path = os.path.join(self.args.screenshots, name)
        self.page.screenshot(path)
        print("screenshot", path)

    def stop(self):
        if self.page:
            self.page.close()
        for p in (self.app, self.phone):
            if p and p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.root, ignore_errors=True)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calyxa", required=True)
    parser.add_argument("--phonesim", required=True)
    parser.add_argument("--screenshots", required=True)
    args = parser.parse_args()
    run = Run(args)
    try:
        run.start()
        # The profile names a device, so the page opens on the basic information; "连接手机并读取"
        # connects and reads it.
        check(run.view_eval("d.title") == "手机信息" or "手机信息" in run.view_eval("d.body.innerText"),
              "the information page is not shown")
        run.click_and_reload("a#connect")
        text = run.body_text()
        for expected in ("SONY ERICSSON", "460001234567890", "+8613800100500", "/512", "/380", "dBm"):
            check(expected in text, "sub-page 0 lacks %r: %s" % (expected, text))
        html = run.body_html()
        check("src=\"38" in html or "src=38" in html, "no battery picture on sub-page 0")
        check(run.view_eval("d.querySelector('#v6 img') && d.querySelector('#v6 img').naturalWidth") == 23,
              "the battery picture did not load")
        run.shot("info-0-basic.png")

        run.click_and_reload("a.tab[href$='index=1']")
        text = run.body_text()
        check("mV" in text and "&deg;" not in text,
              "sub-page 1 shows no battery report: %s" % text)
        run.shot("info-1-battery.png")

        run.click_and_reload("a.tab[href$='index=2']")
        check(run.view_eval("d.getElementById('c1').innerText.indexOf('-') > 0"), "no phone clock on sub-page 2")
        # mode 1: the phone's clock from the internet time
        run.view_eval("(d.getElementById('mode1').checked = true)")
        run.click_and_reload("a#sync")
        check(run.server.connections >= 1, "the daytime server was not asked")
        expected = calendar.timegm(SERVER_TIME + (0, 0, 0))  # naive local time of the PC (TZ=UTC)
        drift = phone_clock_seconds(run.state) - expected
        check(0 <= drift <= 20, "the phone clock is %d s away from the internet time" % drift)
        shown = run.view_eval("d.getElementById('c1').innerText")
        check(shown.startswith("2009-07-01 08:3"), "the phone clock shows %r" % shown)
        check(run.view_eval("d.getElementById('c2').innerText").startswith("2009-07-01"), "no internet clock")
        run.shot("info-2-time-mode1.png")
        # mode 3: the phone's clock from the PC's
        run.view_eval("(d.getElementById('mode3').checked = true)")
        run.click_and_reload("a#sync")
        drift = phone_clock_seconds(run.state) - int(time.time())
        check(abs(drift) <= 5, "after mode 3 the phone clock is %d s away from the PC's" % drift)
        shown = run.view_eval("d.getElementById('c1').innerText")
        check(shown.startswith(time.strftime("%Y-", time.gmtime())), "the phone clock shows %r" % shown)
        run.shot("info-2-time-mode3.png")

        run.click_and_reload("a.tab[href$='index=3']")
        text = run.body_text()
        check("COM3" in text and "COM10" in text, "sub-page 3 lists no ports: %s" % text)
        check(run.view_eval("d.getElementById('com3').checked"), "COM3 is not the chosen device")
        check(run.view_eval("d.querySelector('input[name=port3]').value") == run.link, "COM3's path is not shown")
        check("虚拟手机" in text, "the virtual phone is not named")
        run.shot("info-3-device.png")
        print("info page end to end: passed")
        return 0
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(main())
