"""What the browser tests share: the page of build-web/ served from a local server into a tab
of headless Chromium (SwiftShader's WebGL 2), the screen and canvas sizes they use, pictures of
the canvas as a person sees it, waits on conditions, and the desktop program's picture of the
same scene to compare with.

Pictures a person may look at are kept in ROLLWISP_WEB_SHOTS (default build-web/shots).
"""

import os
import signal
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

import images  # noqa: E402
from devtools import Browser, Tab  # noqa: E402
from page_server import PageServer  # noqa: E402

BUILD = os.environ.get("ROLLWISP_WEB_BUILD", os.path.join(ROOT, "build-web"))
SHOTS = os.environ.get("ROLLWISP_WEB_SHOTS", os.path.join(BUILD, "shots"))
DESKTOP = os.environ.get("ROLLWISP_DESKTOP_PROGRAM", "")

# The browser's screen is the desktop tests' 1920 x 1080, and the page's window is as wide as
# gives the canvas the desktop window's 960 x 540 (the screen's proportions): PageTestCase finds
# that width once, from the page's own layout at VIEWPORT.
SCREEN = (1920, 1080)
VIEWPORT = (1280, 1000)
CANVAS = (960, 540)
# Areas of the 960 x 540 canvas, as the desktop tests have them: the overlay text in the
# top-left corner, the floor below the ball, the lag graph in the bottom-left corner.
TEXT_AREA = (0, 0, 330, 300)
HELP_AREA = (0, 0, 520, 230)
FLOOR_AREA = (0, 430, 960, 110)
GRAPH_AREA = (0, 400, 220, 140)
# Both pictures show the same scene from the same place; they differ where the two software
# rasterisers filter and round differently (llvmpipe without anisotropic filtering, SwiftShader
# with it) and in the overlay's frame rate and anisotropy figures.
SCENE_PSNR_DB = 24.0
# Generous for a machine with two processors shared by the browser's raster and GPU threads.
DEADLINE = 120

FIRST_FRAME = "performance.getEntriesByName('rollwisp-first-frame').length > 0"
PANEL_SHOWN = "!(document.getElementById('error-panel') || {hidden: true}).hidden"
# What the canvas's place shows: loading, running, failed, ended.
STATE = "(document.getElementById('stage') || {dataset: {}}).dataset.state"
CANVAS_BOX = (
    "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
    " return [r.left, r.top, r.width, r.height]; })()"
)
STAGE_WIDTH = "document.getElementById('stage').getBoundingClientRect().width"


def shot_path(name):
    os.makedirs(SHOTS, exist_ok=True)
    return os.path.join(SHOTS, name)


def wait_for(condition, timeout=DEADLINE, interval=0.2):
    """Calls condition until it gives a true value, which comes back; None at the deadline."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    return None


def steady(capture, timeout=DEADLINE):
    """A picture taken once the floor has stopped changing between two pictures (the spring
    camera settles after start-up)."""
    last = capture()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(0.3)
        now = capture()
        if images.mean_difference(last, now, FLOOR_AREA) < 0.3:
            return now
        last = now
    raise AssertionError("the picture did not come to rest")


class DesktopFrame:
    """The desktop program's picture of the same scene at rest, at the same size."""

    _picture = None

    @classmethod
    def picture(cls):
        if cls._picture is None:
            cls._picture = cls._take()
        return cls._picture

    @staticmethod
    def _take():
        if not DESKTOP or not os.environ.get("DISPLAY"):
            raise unittest.SkipTest("needs ROLLWISP_DESKTOP_PROGRAM and DISPLAY")
        if not os.path.isfile(DESKTOP):
            raise unittest.SkipTest(f"needs the desktop program, built as {DESKTOP}")
        program = subprocess.Popen([DESKTOP], cwd=ROOT, stderr=subprocess.DEVNULL)
        try:
            window = wait_for(
                lambda: subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--name", "^Rollwisp$"],
                    capture_output=True, text=True, check=False,
                ).stdout.split()
            )
            if not window:
                raise AssertionError("the desktop program showed no window")

            def capture():
                data = subprocess.run(
                    ["import", "-window", window[0], "png:-"], capture_output=True, check=True
                ).stdout
                return images.decode_png(data)

            wait_for(lambda: images.yellow_pixels(capture(), TEXT_AREA) > 200)
            picture = steady(capture)
            images.save_png(picture, shot_path("desktop_at_rest.png"))
            return picture
        finally:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(timeout=30)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()


class PageTestCase(unittest.TestCase):
    """A page of build-web/ in a new tab of one headless Chromium; replaced maps a served path to
    other bytes, a path in missing is answered 404, browser_args go to Chromium."""

    replaced = None
    missing = frozenset()
    media_types = None
    browser_args = ()
    tab = None

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(BUILD, replaced=cls.replaced, missing=cls.missing,
                                media_types=cls.media_types)
        cls.server.__enter__()
        cls.browser = Browser(extra_args=cls.browser_args,
                              log_path=shot_path(cls.__name__ + "_chromium.log"))
        cls.viewport = None

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.__exit__(None, None, None)

    def fitted_viewport(self):
        """The window that lays the canvas out at CANVAS: as much wider or narrower than
        VIEWPORT as the canvas's place is there."""
        if type(self).viewport is None:
            tab = Tab(self.browser, *VIEWPORT, *SCREEN)
            try:
                tab.navigate(self.server.url)
                width = tab.wait_until(f"document.readyState !== 'loading' && {STAGE_WIDTH}")
            finally:
                tab.call("Page.close")
            self.assertTrue(width, "the page laid out no place for the canvas")
            type(self).viewport = (VIEWPORT[0] + round(CANVAS[0] - width), VIEWPORT[1])
        return type(self).viewport

    def open_page(self, clear_cache=False, viewport=None, screen=SCREEN, scale=1, mobile=False,
                  network=False, touch=False, navigate=True):
        """A new tab on the page (or, without navigate, ready to go there), at the fitted
        viewport unless another is given; clear_cache drops what earlier tabs left in the
        browser's cache, which keeps a versioned file for good (a test that swaps the bytes
        under the same address needs that)."""
        viewport = viewport or self.fitted_viewport()
        self.tab = Tab(self.browser, *viewport, *screen, scale=scale, mobile=mobile,
                       network=network)
        if touch:
            self.tab.enable_touch()
        if clear_cache:
            self.tab.call("Network.clearBrowserCache")
        if navigate:
            self.tab.navigate(self.server.url)

    def tearDown(self):
        if self.tab is not None:
            self.tab.call("Page.close")
            self.tab = None

    def start(self, **page):
        """Opens the page (open_page's options) and waits for its first frame and the overlay
        text."""
        self.open_page(**page)
        self.wait_for_first_frame()

    def wait_for_first_frame(self):
        drawn = self.tab.wait_until(f"{FIRST_FRAME} || {PANEL_SHOWN}", timeout=DEADLINE)
        self.assertTrue(drawn, "no frame was drawn in time")
        self.assertFalse(self.tab.evaluate(PANEL_SHOWN), self.panel_text())
        self.assertTrue(wait_for(lambda: images.yellow_pixels(self.shot(), TEXT_AREA) > 200),
                        "the overlay text never appeared")

    def shot(self, name=None):
        left, top, width, height = self.tab.evaluate(CANVAS_BOX)
        picture = images.decode_png(
            self.tab.screenshot({"x": left, "y": top, "width": width, "height": height})
        )
        if name:
            images.save_png(picture, shot_path(name + ".png"))
        return picture

    def frames(self, count=2):
        """Waits until the page has drawn count more animation frames: a key held that long is
        seen down by at least one pass of the program's loop, as a person's press is."""
        self.tab.evaluate(
            f"new Promise(done => {{ let left = {count};"
            " const next = () => --left > 0 ? requestAnimationFrame(next) : done(true);"
            " requestAnimationFrame(next); })"
        )

    def press(self, code, modifiers=0):
        """Down, held for a frame or two, and up again."""
        self.tab.key_down(code, modifiers)
        self.frames()
        self.tab.key_up(code, modifiers)

    def panel_text(self):
        return self.tab.evaluate("document.getElementById('error-text').textContent")

    def canvas_box(self):
        """Where the canvas is on the page: left, top, width, height in CSS pixels."""
        return self.tab.evaluate(CANVAS_BOX)

    def canvas_size(self):
        return self.tab.evaluate(
            "[document.getElementById('canvas').width, document.getElementById('canvas').height]"
        )

    def assertNoPageErrors(self):
        self.browser.pump(0.2)
        self.assertEqual(self.tab.errors(), [], "the console holds errors")


