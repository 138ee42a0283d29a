"""The page in a real browser: headless Chromium drawing WebGL 2 in software (SwiftShader), the
page loaded from a local server, driven through real key events and judged by screenshots of
its canvas, as a person would see it.

Needs build-web/ (scripts/web.sh --build), the desktop program (ROLLWISP_DESKTOP_PROGRAM) and an
X display (DISPLAY) for the desktop's picture to compare with. Pictures a person may look at are
kept in ROLLWISP_WEB_SHOTS (default build-web/shots).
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
from devtools import ALT, Browser, Tab  # noqa: E402
from page_server import PageServer  # noqa: E402

BUILD = os.environ.get("ROLLWISP_WEB_BUILD", os.path.join(ROOT, "build-web"))
SHOTS = os.environ.get("ROLLWISP_WEB_SHOTS", os.path.join(BUILD, "shots"))
DESKTOP = os.environ.get("ROLLWISP_DESKTOP_PROGRAM", "")

# The browser's screen is the desktop tests' 1920 x 1080, so that the canvas, at half of it, has
# the desktop window's 960 x 540.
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
CANVAS_BOX = (
    "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
    " return [r.left, r.top, r.width, r.height]; })()"
)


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
    other bytes."""

    replaced = None
    tab = None

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(BUILD, replaced=cls.replaced)
        cls.server.__enter__()
        cls.browser = Browser(log_path=shot_path(cls.__name__ + "_chromium.log"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.__exit__(None, None, None)

    def open_page(self):
        self.tab = Tab(self.browser, *VIEWPORT, *SCREEN)
        self.tab.navigate(self.server.url)

    def tearDown(self):
        if self.tab is not None:
            self.tab.call("Page.close")
            self.tab = None

    def start(self):
        """Opens the page and waits for its first frame."""
        self.open_page()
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

    def canvas_size(self):
        return self.tab.evaluate(
            "[document.getElementById('canvas').width, document.getElementById('canvas').height]"
        )

    def assertNoPageErrors(self):
        self.browser.pump(0.2)
        self.assertEqual(self.tab.errors(), [], "the console holds errors")


class PageTest(PageTestCase):
    def test_canvas_shows_the_scene_as_the_desktop_does(self):
        desktop = DesktopFrame.picture()
        self.start()
        self.assertEqual(self.canvas_size(), list(CANVAS))
        page = steady(self.shot)
        images.save_png(page, shot_path("page_at_rest.png"))
        self.assertEqual((page.width, page.height), (desktop.width, desktop.height))
        self.assertGreater(images.mean_saturation(page, FLOOR_AREA), 20.0,
                           "the coloured floor is not drawn")
        quality = images.psnr(desktop, page)
        print(f"\npage against desktop at rest: PSNR {quality:.1f} dB", file=sys.stderr)
        self.assertGreater(quality, SCENE_PSNR_DB)
        self.assertNoPageErrors()

    def test_w_moves_the_picture(self):
        self.start()
        idle = steady(self.shot)
        self.tab.key_down("KeyW")
        moved = wait_for(lambda: images.mean_difference(idle, self.shot(), FLOOR_AREA) > 5.0)
        self.tab.key_up("KeyW")
        self.assertTrue(moved, "W held did not move the floor")
        self.shot("w_held")
        self.assertNoPageErrors()

    def test_h_shows_the_help_text_and_hides_it_again(self):
        self.start()
        status = images.read_text(self.shot(), TEXT_AREA, shot_path("status_text.pgm"))
        self.assertTrue(images.holds_phrase(status, "Spring enabled"), status)
        self.assertTrue(images.holds_phrase(status, "display help"), status)
        self.press("KeyH")
        help_lines = [
            "Press S or DOWN to roll the ball backwards",
            "Press D or RIGHT to turn the ball to the right",
            "Press G to show and hide the camera's lag graph",
            "Press H to hide help",
        ]
        text = ""

        def help_shown():
            nonlocal text
            text = images.read_text(self.shot(), HELP_AREA, shot_path("help_text.pgm"))
            return all(images.holds_phrase(text, line) for line in help_lines)

        self.assertTrue(wait_for(help_shown), "H did not show the help text; it reads:\n" + text)
        self.shot("help")
        self.press("KeyH")
        self.assertTrue(
            wait_for(lambda: images.holds_phrase(
                images.read_text(self.shot(), TEXT_AREA, shot_path("status_again.pgm")),
                "display help")),
            "a second H did not bring the status back",
        )
        self.assertNoPageErrors()

    def test_g_shows_the_lag_graph(self):
        self.start()
        hidden = self.shot()
        self.assertEqual(images.graph_line_pixels(hidden, GRAPH_AREA), 0)
        self.press("KeyG")
        self.assertTrue(
            wait_for(lambda: images.graph_line_pixels(self.shot(), GRAPH_AREA) > 150),
            "G did not show the graph",
        )
        self.shot("lag_graph")
        self.press("KeyG")
        self.assertTrue(
            wait_for(lambda: images.graph_line_pixels(self.shot(), GRAPH_AREA) == 0),
            "a second G did not hide the graph",
        )
        self.assertNoPageErrors()

    def alt_enter(self):
        self.tab.key_down("AltLeft", ALT)
        self.frames()
        self.press("Enter", ALT)
        self.frames()
        self.tab.key_up("AltLeft")

    def test_alt_enter_asks_for_full_screen_and_the_page_follows_the_browser_out_of_it(self):
        self.start()
        full = 'document.fullscreenElement === document.getElementById("canvas")'
        shown = self.tab.evaluate("[innerWidth, innerHeight]")
        # Each step waits for what a person would see before the next key: the canvas at the
        # size of the screen, or back at its own.
        self.alt_enter()
        self.assertTrue(self.tab.wait_until(full), "Alt+Enter did not ask for full screen")
        self.assertTrue(wait_for(lambda: self.canvas_size() == shown),
                        f"the canvas is {self.canvas_size()} on a screen of {shown}")
        self.shot("full_screen")
        # The browser's own way out, as Escape takes a person out of full screen.
        self.tab.evaluate("document.exitFullscreen()")
        self.assertTrue(wait_for(lambda: self.canvas_size() == list(CANVAS)),
                        f"the canvas stayed at {self.canvas_size()} after full screen ended")
        # The program followed: the next Alt+Enter enters full screen again, not leaves it.
        self.alt_enter()
        self.assertTrue(self.tab.wait_until(full), "the second Alt+Enter did not go full screen")
        self.assertTrue(wait_for(lambda: self.canvas_size() == shown))
        self.alt_enter()
        self.assertTrue(self.tab.wait_until(f"!({full})"), "the third Alt+Enter did not leave")
        self.assertTrue(wait_for(lambda: self.canvas_size() == list(CANVAS)))
        self.assertNoPageErrors()

    def test_escape_ends_the_program(self):
        self.start()
        self.press("Escape")
        self.assertTrue(
            self.tab.wait_until(
                "document.getElementById('canvas').hidden &&"
                " !document.getElementById('ended').hidden"
            ),
            "Escape did not end the program",
        )
        self.assertNoPageErrors()


def broken_package(path, first_bytes):
    """rollwisp.data with the file at path (under the source tree, as the page names it)
    beginning with other bytes. The package holds each file's bytes as they are, one after
    another, so the file is found by its own bytes, whatever form Emscripten's loader gives its
    list of files in."""
    with open(os.path.join(BUILD, "rollwisp.data"), "rb") as package:
        data = bytearray(package.read())
    with open(os.path.join(ROOT, path.lstrip("/")), "rb") as source:
        original = source.read()
    start = data.find(original)
    if start < 0 or data.find(original, start + 1) >= 0:
        raise AssertionError(f"{path} is not in rollwisp.data exactly once")
    data[start : start + len(first_bytes)] = first_bytes
    return bytes(data)


class BrokenContentTest(PageTestCase):
    """A page whose content file is broken: the error panel shows the program's message."""

    cases = [
        ("/Content/Textures/ball_decal_map.dds", b"XXXX",
         "Application initialization failed!\n\nFailed to load texture: ball_decal_map.dds."),
        ("/Content/Textures/floor_decal_map.dds", b"XXXX",
         "Application initialization failed!\n\nFailed to load texture: floor_decal_map.dds."),
        ("/Content/Models/ball.x", b"xxxx",
         "Application initialization failed!\n\nFailed to load mesh: ball.x."),
    ]

    @classmethod
    def setUpClass(cls):
        cls.replaced = {}
        super().setUpClass()

    def test_each_broken_file_shows_its_message_in_the_error_panel(self):
        for path, first_bytes, message in self.cases:
            with self.subTest(path=path):
                self.replaced.clear()
                self.replaced["/rollwisp.data"] = broken_package(path, first_bytes)
                self.open_page()
                self.assertTrue(self.tab.wait_until(PANEL_SHOWN), "no error panel")
                self.assertEqual(self.panel_text(), message)
                self.assertEqual(self.tab.evaluate("document.getElementById('error-caption')"
                                                   ".textContent"), "Error")
                self.assertTrue(self.tab.evaluate("document.getElementById('canvas').hidden"))
                self.browser.pump(0.2)
                self.assertIn(message, self.tab.errors())
                self.tearDown()


if __name__ == "__main__":
    unittest.main()
