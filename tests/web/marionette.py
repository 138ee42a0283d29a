"""A small client of Firefox's Marionette protocol, which Firefox serves when started with
--marionette: a TCP connection on the loopback address carrying JSON messages, each preceded by
its length in bytes and a colon; a command is [0, id, name, parameters] and its answer
[1, id, error, result]. The port is one Firefox picks and writes into its profile
(MarionetteActivePort). The browser runs on the X display that DISPLAY names, with a profile of
its own that keeps it off the network, and ends with the client.
"""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

# A browser that asks nothing, shows no first-run pages and reaches for no server of its own.
QUIET_PREFERENCES = {
    "marionette.port": 0,
    "app.update.disabledForTesting": True,
    "browser.aboutwelcome.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "extensions.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    # Mesa's software rasteriser under Xvfb is a driver Firefox would rather not trust.
    "webgl.force-enabled": True,
}

# WebDriver's key values for the keys that are not characters.
ESCAPE = "\ue00c"
ALT = "\ue00a"
ENTER = "\ue007"


class MarionetteError(Exception):
    pass


def firefox_path():
    return shutil.which("firefox-esr") or shutil.which("firefox")


class Firefox:
    """One Firefox with one WebDriver session; preferences are added to the quiet ones."""

    def __init__(self, preferences=None, log_path=None, timeout=120):
        self._profile = tempfile.mkdtemp(prefix="rollwisp-firefox-")
        with open(os.path.join(self._profile, "user.js"), "w", encoding="utf-8") as file:
            for name, value in dict(QUIET_PREFERENCES, **(preferences or {})).items():
                file.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        log = open(log_path, "wb") if log_path else subprocess.DEVNULL
        self._process = subprocess.Popen(
            [firefox_path(), "--marionette", "--no-remote", "--new-instance", "--profile",
             self._profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
        )
        if log_path:
            log.close()
        self._socket = None
        self._buffer = b""
        self._next_id = 0
        try:
            self._connect(timeout)
            self.call("WebDriver:NewSession", {"capabilities": {}})
        except Exception:
            self.close()
            raise

    def _connect(self, timeout):
        port_file = os.path.join(self._profile, "MarionetteActivePort")
        deadline = time.monotonic() + timeout
        while True:
            if self._process.poll() is not None:
                raise MarionetteError(f"Firefox ended with code {self._process.returncode}")
            try:
                with open(port_file, encoding="utf-8") as file:
                    port = int(file.read().strip())
                break
            except (OSError, ValueError):
                if time.monotonic() > deadline:
                    raise MarionetteError("Firefox served no Marionette port in time")
                time.sleep(0.1)
        self._socket = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        greeting = self._read()
        if greeting.get("marionetteProtocol") != 3:
            raise MarionetteError(f"not Marionette protocol 3: {greeting}")

    def close(self):
        try:
            if self._socket is not None:
                try:
                    self.call("Marionette:Quit", {}, timeout=30)
                except (OSError, MarionetteError):
                    pass
                self._socket.close()
            self._process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        finally:
            shutil.rmtree(self._profile, ignore_errors=True)

    def call(self, name, parameters=None, timeout=120):
        self._next_id += 1
        data = json.dumps([0, self._next_id, name, parameters or {}]).encode()
        self._socket.settimeout(timeout)
        self._socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            message = self._read()
            if isinstance(message, list) and message[0] == 1 and message[1] == self._next_id:
                if message[2]:
                    raise MarionetteError(f"{name}: {message[2]}")
                return message[3]

    def _read(self):
        while b":" not in self._buffer:
            self._receive()
        length, rest = self._buffer.split(b":", 1)
        length = int(length)
        self._buffer = rest
        while len(self._buffer) < length:
            self._receive()
        text, self._buffer = self._buffer[:length], self._buffer[length:]
        return json.loads(text)

    def _receive(self):
        chunk = self._socket.recv(1 << 20)
        if not chunk:
            raise MarionetteError("Firefox closed the connection")
        self._buffer += chunk

    # --- What the tests do with the page.

    def navigate(self, url):
        self.call("WebDriver:Navigate", {"url": url})

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page."""
        return self.call("WebDriver:ExecuteScript",
                         {"script": f"return ({expression});", "args": []})["value"]

    def screenshot(self):
        """PNG bytes of the viewport as it shows now, at device pixels."""
        return base64.b64decode(self.call("WebDriver:TakeScreenshot", {"full": False})["value"])

    def set_window_size(self, width, height):
        self.call("WebDriver:SetWindowRect", {"width": width, "height": height})

    def keys(self, *actions):
        """Key actions in order: ("down", value) or ("up", value); a key down stays down until
        an action lets it up."""
        self.call("WebDriver:PerformActions", {"actions": [{
            "type": "key", "id": "keyboard",
            "actions": [{"type": "keyDown" if kind == "down" else "keyUp", "value": value}
                        for kind, value in actions]}]})

    def click(self, x, y):
        """A left click at (x, y), CSS pixels of the viewport."""
        self.call("WebDriver:PerformActions", {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}]})

    def touch(self, *actions):
        """One finger's actions in order: ("down", x, y), ("move", x, y) or ("up",), CSS pixels
        of the viewport. A finger down stays down, between calls too, until an action lifts it."""
        steps = []
        for kind, *point in actions:
            if kind == "up":
                steps.append({"type": "pointerUp", "button": 0})
                continue
            steps.append({"type": "pointerMove", "x": round(point[0]), "y": round(point[1])})
            if kind == "down":
                steps.append({"type": "pointerDown", "button": 0})
        self.call("WebDriver:PerformActions", {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
            "actions": steps}]})

    def open_window(self):
        """A new window, which takes the focus; its handle comes back, and commands stay with
        the window they went to before."""
        before = self.call("WebDriver:GetWindowHandle")["value"]
        handle = self.call("WebDriver:NewWindow", {"type": "window", "focus": True})["handle"]
        self.call("WebDriver:SwitchToWindow", {"handle": handle, "focus": True})
        self.call("WebDriver:SwitchToWindow", {"handle": before, "focus": False})
        return handle

    def close_window(self, handle):
        """Closes the window of that handle; commands go on to the window they went to."""
        before = self.call("WebDriver:GetWindowHandle")["value"]
        self.call("WebDriver:SwitchToWindow", {"handle": handle, "focus": False})
        self.call("WebDriver:CloseWindow")
        self.call("WebDriver:SwitchToWindow", {"handle": before, "focus": False})
