"""A small client of the Chrome DevTools protocol, over the pipe that Chromium opens with
--remote-debugging-pipe (it reads commands on descriptor 3 and writes answers and events on
descriptor 4, each message a JSON text ended by a NUL byte). No port and no WebSocket: the
browser is ours alone and ends with the client.
"""

import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


class DevToolsError(Exception):
    pass


# Input.dispatchKeyEvent modifier bits.
ALT = 1
CONTROL = 2

# The keys the tests press: KeyboardEvent.code, the key's value and its Windows key code.
KEYS = {
    "KeyW": ("w", 87),
    "KeyA": ("a", 65),
    "KeyD": ("d", 68),
    "KeyG": ("g", 71),
    "KeyH": ("h", 72),
    "KeyT": ("t", 84),
    "Space": (" ", 32),
    "Enter": ("Enter", 13),
    "AltLeft": ("Alt", 18),
    "Escape": ("Escape", 27),
}


def chromium_command(user_data_dir, extra=()):
    """Headless Chromium drawing WebGL 2 in software (SwiftShader), with nothing of its own
    talking to the network, and a profile of its own."""
    command = [
        shutil.which("chromium") or "chromium",
        "--headless=new",
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--no-default-browser-check",
        "--user-data-dir=" + user_data_dir,
        "--remote-debugging-pipe",
    ]
    # Chromium's sandbox needs user namespaces that root is not given in containers.
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return command + list(extra) + ["about:blank"]


class Browser:
    """One headless Chromium. Messages are read as they come; events are kept in arrival order
    for wait_for_event and drained by the callers that look at them."""

    def __init__(self, extra_args=(), log_path=None):
        self._profile = tempfile.mkdtemp(prefix="rollwisp-chromium-")
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()

        def hand_over_pipes():
            # Descriptors 3 and 4 in the child, whatever numbers the pipes got here.
            inbound = os.dup(to_browser_read)
            outbound = os.dup(from_browser_write)
            os.dup2(inbound, 3)
            os.dup2(outbound, 4)

        log = open(log_path, "wb") if log_path else subprocess.DEVNULL
        self._process = subprocess.Popen(
            chromium_command(self._profile, extra_args),
            preexec_fn=hand_over_pipes,
            close_fds=False,
            stdin=subprocess.DEVNULL,
            stdout=log,
            stderr=log,
        )
        if log_path:
            log.close()
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._out = to_browser_write
        self._in = from_browser_read
        self._buffer = b""
        self._next_id = 0
        self.events = []

    def close(self):
        try:
            self.send("Browser.close")
            self._process.wait(timeout=30)
        except (OSError, DevToolsError, subprocess.TimeoutExpired):
            self._process.kill()
            self._process.wait()
        finally:
            os.close(self._out)
            os.close(self._in)
            shutil.rmtree(self._profile, ignore_errors=True)

    def send(self, method, params=None, session=None):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session is not None:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            written = os.write(self._out, data)
            data = data[written:]
        return self._next_id

    def call(self, method, params=None, session=None, timeout=120):
        """Sends a command and returns its result; events that arrive meanwhile are kept."""
        waiting_for = self.send(method, params, session)
        deadline = time.monotonic() + timeout
        while True:
            message = self._read(deadline)
            if message is None:
                raise DevToolsError(f"{method}: no answer in {timeout} s")
            if message.get("id") == waiting_for:
                if "error" in message:
                    raise DevToolsError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def pump(self, seconds=0.0):
        """Keeps the events that arrive within the given time."""
        deadline = time.monotonic() + seconds
        while True:
            message = self._read(deadline)
            if message is None:
                return
            if "method" in message:
                self.events.append(message)

    def _read(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self._in], [], [], left)
            if not ready:
                return None
            chunk = os.read(self._in, 1 << 20)
            if not chunk:
                raise DevToolsError("the browser closed its pipe")
            self._buffer += chunk
        text, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(text)


class Tab:
    """A page in the browser, attached through a session of its own. With network, the
    Network domain's events are kept too (the requests and whether the cache answered them)."""

    def __init__(self, browser, width, height, screen_width, screen_height, scale=1,
                 mobile=False, network=False):
        self.browser = browser
        self.target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call(
            "Target.attachToTarget", {"targetId": self.target, "flatten": True}
        )["sessionId"]
        for domain in ("Page", "Runtime", "Log") + (("Network",) if network else ()):
            self.call(domain + ".enable")
        # A headless page has no window that could take the focus; this one keeps it.
        self.call("Emulation.setFocusEmulationEnabled", {"enabled": True})
        self.set_viewport(width, height, screen_width, screen_height, scale, mobile)

    def set_viewport(self, width, height, screen_width, screen_height, scale=1, mobile=False):
        """The page's window in CSS pixels, its device pixel ratio and its screen, as a window
        resized, a phone turned or another screen would give them."""
        self.call(
            "Emulation.setDeviceMetricsOverride",
            {
                "width": width,
                "height": height,
                "deviceScaleFactor": scale,
                "mobile": mobile,
                "screenWidth": screen_width,
                "screenHeight": screen_height,
            },
        )

    def set_focus_kept(self, kept):
        """Whether the page keeps the focus whatever happens (the default here), or loses it as
        a page in a window of its own does when another takes it."""
        self.call("Emulation.setFocusEmulationEnabled", {"enabled": kept})

    def enable_touch(self):
        """A touch screen: the page is told it has one, and touches arrive as a finger's."""
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def touch(self, kind, points):
        """A touch event: kind is touchStart, touchMove, touchEnd or touchCancel; points are
        (x, y) in CSS pixels of the viewport, one per finger (none for touchEnd)."""
        self.call(
            "Input.dispatchTouchEvent",
            {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in
                                           enumerate(points)]},
        )

    def click(self, x, y):
        """A left mouse click at (x, y), CSS pixels of the viewport."""
        for kind in ("mousePressed", "mouseReleased"):
            self.call(
                "Input.dispatchMouseEvent",
                {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1},
            )

    def call(self, method, params=None, timeout=120):
        return self.browser.call(method, params, self.session, timeout)

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression):
        """The value of a JavaScript expression (a promise is awaited)."""
        result = self.call(
            "Runtime.evaluate",
            {"expression": expression, "returnByValue": True, "awaitPromise": True},
        )
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_until(self, expression, timeout=120, interval=0.1):
        """Evaluates the expression until it is true; its last value comes back either way."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value or time.monotonic() > deadline:
                return value
            self.browser.pump(interval)

    def screenshot(self, clip=None):
        """PNG bytes of what the page shows, of the clip (CSS pixels) when one is given."""
        params = {"format": "png", "captureBeyondViewport": False}
        if clip is not None:
            params["clip"] = dict(clip, scale=1)
        return base64.b64decode(self.call("Page.captureScreenshot", params)["data"])

    def key_down(self, code, modifiers=0):
        key, windows_code = KEYS[code]
        text = key if len(key) == 1 else ""
        self.call(
            "Input.dispatchKeyEvent",
            {
                "type": "keyDown" if text else "rawKeyDown",
                "code": code,
                "key": key,
                "text": text,
                "windowsVirtualKeyCode": windows_code,
                "modifiers": modifiers,
            },
        )

    def key_up(self, code, modifiers=0):
        key, windows_code = KEYS[code]
        self.call(
            "Input.dispatchKeyEvent",
            {
                "type": "keyUp",
                "code": code,
                "key": key,
                "windowsVirtualKeyCode": windows_code,
                "modifiers": modifiers,
            },
        )

    def responses(self):
        """(url, status, headers, from cache) of each response so far, the cache's answers
        included; headers with lower-case names."""
        found = []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                continue
            params = event.get("params", {})
            if event["method"] == "Network.responseReceived":
                response = params["response"]
                headers = {k.lower(): v for k, v in response.get("headers", {}).items()}
                cached = response.get("fromDiskCache") or response.get("fromMemoryCache") or \
                    response.get("fromPrefetchCache")
                found.append((response["url"], response["status"], headers, bool(cached)))
        return found

    def errors(self):
        """What the page reported as errors so far: console errors, uncaught exceptions and the
        browser's own error entries (a failed load, a WebGL error)."""
        found = []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                continue
            method = event["method"]
            params = event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                found.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                found.append(details.get("exception", {}).get("description", details.get("text", "")))
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
                found.append(params["entry"].get("text", ""))
        return found
