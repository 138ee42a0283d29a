"""The page in Firefox ESR, drawing WebGL 2 with Mesa's software rasteriser on the virtual X
display, driven through Marionette: it draws the scene and W moves it, Escape ends it and Start
again runs it anew twice without a download, a resized window is followed, a lost context is
drawn into again, under a window manager another window taking the focus brings "Click to continue" and a
click gives the keys back, the first touch brings the touch controls and their pad and buttons act as the keys,
and without WebGL the error panel names the cause.

Needs Firefox (firefox-esr) and DISPLAY; without either the tests are skipped, saying so.
"""

import os
import shutil
import subprocess
import unittest

import images
from page_testing import BUILD, DEADLINE, FIRST_FRAME, PANEL_SHOWN, STATE, shot_path, wait_for
from marionette import ESCAPE, Firefox, firefox_path
from page_server import PageServer

CANVAS_BOX = ("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
              " return [r.left, r.top, r.width, r.height, devicePixelRatio]; })()")
FOCUS_NOTICE = "!document.getElementById('focus-lost').hidden"
TOUCH_HIDDEN = "document.getElementById('touch-controls').hidden"
FRAMES = ("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() =>"
          " requestAnimationFrame(() => done(true)))))")
FOLLOWS = ("(() => { const c = document.getElementById('canvas');"
           " const r = c.getBoundingClientRect();"
           " return Math.abs(c.width - r.width * devicePixelRatio) <= 1 &&"
           " Math.abs(c.height - r.height * devicePixelRatio) <= 1 && [c.width, c.height]; })()")


def crop(image, box):
    left, top, width, height = box
    rows = []
    for y in range(top, top + height):
        start = (y * image.width + left) * 3
        rows.append(image.rgb[start:start + width * 3])
    return images.Image(width, height, b"".join(rows))


def needs_firefox():
    if not firefox_path():
        raise unittest.SkipTest("needs Firefox (firefox-esr)")
    if not os.environ.get("DISPLAY"):
        raise unittest.SkipTest("needs DISPLAY, an X server for Firefox to draw on")


class FirefoxPageCase(unittest.TestCase):
    """The page served to one Firefox, in a window of 1400 x 1000 at the screen's top left."""

    @classmethod
    def setUpClass(cls):
        needs_firefox()
        cls.server = PageServer(BUILD)
        cls.server.__enter__()
        cls.firefox = Firefox(log_path=shot_path(cls.__name__ + "_firefox.log"))
        cls.firefox.call("WebDriver:SetWindowRect", {"x": 0, "y": 0, "width": 1400,
                                                      "height": 1000})

    @classmethod
    def tearDownClass(cls):
        cls.firefox.close()
        cls.server.__exit__(None, None, None)

    def until(self, expression, timeout=DEADLINE):
        """The expression's value once it is true; None at the deadline."""
        return wait_for(lambda: self.firefox.evaluate(expression), timeout=timeout, interval=0.1)

    def start(self):
        self.firefox.navigate(self.server.url)
        self.assertTrue(self.until(f"{FIRST_FRAME} || {PANEL_SHOWN}"), "no frame in time")
        self.assertFalse(self.firefox.evaluate(PANEL_SHOWN), self.firefox.evaluate(
            "document.getElementById('error-text').textContent"))
        self.assertTrue(wait_for(lambda: images.yellow_pixels(self.shot(), (0, 0, 330, 300)) > 200),
                        "the overlay text never appeared")

    def shot(self, name=None):
        left, top, width, height, ratio = self.firefox.evaluate(CANVAS_BOX)
        picture = crop(images.decode_png(self.firefox.screenshot()),
                       (round(left * ratio), round(top * ratio), round(width * ratio),
                        round(height * ratio)))
        if name:
            images.save_png(picture, shot_path(name + ".png"))
        return picture

    def floor(self, picture):
        return (0, int(picture.height * 0.8), picture.width, int(picture.height * 0.2))

    def steady(self):
        last = self.shot()
        def rested():
            nonlocal last
            now = self.shot()
            calm = images.mean_difference(last, now, self.floor(now)) < 0.3
            last = now
            return now if calm else None
        picture = wait_for(rested, interval=0.3)
        self.assertTrue(picture, "the picture did not come to rest")
        return picture

    def assertWMoves(self, message):
        idle = self.steady()
        self.firefox.keys(("down", "w"))
        moved = wait_for(lambda: images.mean_difference(idle, self.shot(), self.floor(idle)) > 5.0)
        self.firefox.keys(("up", "w"))
        self.assertTrue(moved, message)

    def centre(self, selector):
        return self.firefox.evaluate(
            f"(() => {{ const r = document.querySelector({selector!r}).getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2, r.width / 2]; })()")


class FirefoxTest(FirefoxPageCase):
    def test_the_scene_is_drawn_and_w_moves_it(self):
        self.start()
        idle = self.steady()
        self.shot("firefox_page")
        self.assertGreater(images.mean_saturation(idle, self.floor(idle)), 20.0)
        self.assertWMoves("W held did not move the floor")

    def test_start_again_runs_it_anew_twice_without_a_download(self):
        self.start()
        self.server.log.clear()
        for run in (2, 3):
            with self.subTest(run=run):
                self.firefox.keys(("down", ESCAPE))
                self.assertTrue(self.until(f"{STATE} === 'ended'"),
                                "Escape did not end it")
                self.firefox.keys(("up", ESCAPE))
                x, y = self.firefox.evaluate(
                    "(() => { const r = document.getElementById('start-again')"
                    ".getBoundingClientRect(); return [r.left + r.width / 2,"
                    " r.top + r.height / 2]; })()")
                self.firefox.click(x, y)
                self.assertTrue(self.until(f"{STATE} === 'running'"))
                self.assertTrue(wait_for(
                    lambda: images.yellow_pixels(self.shot(), (0, 0, 330, 300)) > 200))
                self.assertEqual(self.server.log.entries(), [], "Start again downloaded")

    def test_a_resized_window_is_followed(self):
        self.start()
        first = self.until(FOLLOWS)
        self.assertTrue(first)
        self.firefox.set_window_size(900, 800)
        resized = self.until(
            f"(() => {{ const size = {FOLLOWS}; return size && size[0] !== {first[0]} && size; }})()")
        self.assertTrue(resized, "the canvas did not follow the window")
        self.assertLess(resized[0], first[0])
        self.firefox.set_window_size(1400, 1000)
        self.assertTrue(self.until(
            f"(() => {{ const size = {FOLLOWS}; return size && size[0] === {first[0]}; }})()"))

    def test_a_lost_context_is_drawn_into_again(self):
        self.start()
        self.assertTrue(self.firefox.evaluate(
            "(window.loseContext = document.getElementById('canvas').getContext('webgl2')"
            ".getExtension('WEBGL_lose_context')) !== null"))
        self.firefox.evaluate("loseContext.loseContext() || true")
        self.assertTrue(self.until(
            "!document.getElementById('context-lost').hidden"))
        self.firefox.evaluate("loseContext.restoreContext() || true")
        self.assertTrue(self.until("document.getElementById('context-lost').hidden"))
        self.assertTrue(wait_for(
            lambda: images.yellow_pixels(self.shot(), (0, 0, 330, 300)) > 200),
            "no overlay text after the context came back")
        after = self.steady()
        self.assertGreater(images.mean_saturation(after, self.floor(after)), 20.0)

    def test_the_first_touch_brings_the_controls_and_they_act_as_the_keys(self):
        self.start()
        # A desktop that has not said it has a touch screen: no controls until it is touched.
        self.assertTrue(self.firefox.evaluate(TOUCH_HIDDEN))
        left, top, width, height, _ = self.firefox.evaluate(CANVAS_BOX)
        self.firefox.touch(("down", left + width / 2, top + height * 0.3), ("up",))
        self.assertTrue(self.until(f"!({TOUCH_HIDDEN})"), "a touch did not bring the controls")
        idle = self.steady()
        # Between the pad and the buttons, below the ball.
        floor = (int(idle.width * 0.38), int(idle.height * 0.62), int(idle.width * 0.24),
                 int(idle.height * 0.36))
        x, y, radius = self.centre("#pad")
        self.firefox.touch(("down", x, y), ("move", x, y - radius * 0.9))
        try:
            moved = wait_for(lambda: images.mean_difference(idle, self.shot(), floor) > 5.0)
        finally:
            self.firefox.touch(("up",))
        self.assertTrue(moved, "pushing the pad forward did not move the floor")
        self.steady()

        self.assertGreater(images.mean_saturation(self.shot(), floor), 20.0)
        x, y, _ = self.centre("#touch-buttons [data-code='KeyT']")
        self.firefox.touch(("down", x, y))
        self.firefox.evaluate(FRAMES)
        self.firefox.touch(("up",))
        self.assertTrue(wait_for(lambda: images.mean_saturation(self.shot(), floor) < 8.0),
                        "the T button did not turn the textures off")
        self.shot("firefox_touch_textures_off")


class FirefoxUnderAWindowManagerTest(FirefoxPageCase):
    """Firefox's windows managed by Openbox, which gives a window the focus when it is clicked
    and passes the click on, as a person's desktop does."""

    @classmethod
    def setUpClass(cls):
        needs_firefox()
        if not shutil.which("openbox"):
            raise unittest.SkipTest("needs Openbox (openbox)")
        cls.manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            super().setUpClass()
            # Only a window manager names the window with the focus.
            managed = wait_for(lambda: subprocess.run(
                ["xdotool", "getactivewindow"], capture_output=True, check=False).returncode == 0)
            if not managed:
                raise AssertionError("Openbox did not manage Firefox's window")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            if getattr(cls, "firefox", None) is not None:
                super().tearDownClass()
        finally:
            cls.manager.terminate()
            cls.manager.wait(timeout=30)

    def test_the_canvas_says_when_the_page_lost_the_keys_and_a_click_gives_them_back(self):
        self.start()
        self.assertFalse(self.firefox.evaluate(FOCUS_NOTICE))
        # Another window, beside the page's, takes the focus.
        other = self.firefox.open_window()
        try:
            page = self.firefox.call("WebDriver:GetWindowHandle")["value"]
            self.firefox.call("WebDriver:SwitchToWindow", {"handle": other, "focus": False})
            self.firefox.call("WebDriver:SetWindowRect", {"x": 1100, "y": 0, "width": 800,
                                                          "height": 600})
            self.firefox.call("WebDriver:SwitchToWindow", {"handle": page, "focus": False})
            self.assertTrue(self.until(FOCUS_NOTICE), "no word on the lost keys")
            self.shot("firefox_focus_lost")
            # A real click on the notice, through the X server, left of the other window.
            x, y = self.firefox.evaluate(
                "(() => { const r = document.getElementById('focus-lost').getBoundingClientRect();"
                " return [mozInnerScreenX + r.left + r.width / 4,"
                " mozInnerScreenY + r.top + r.height / 2]; })()")
            subprocess.run(["xdotool", "mousemove", str(round(x)), str(round(y)), "click", "1"],
                           check=True)
            self.assertTrue(self.until(f"!({FOCUS_NOTICE}) && document.hasFocus()"),
                            "the click did not give the keys back")
            self.assertWMoves("W did nothing after the click")
        finally:
            self.firefox.close_window(other)


class FirefoxWithoutWebGlTest(unittest.TestCase):
    def test_the_error_panel_names_the_missing_webgl_2(self):
        needs_firefox()
        with PageServer(BUILD) as server:
            firefox = Firefox({"webgl.disabled": True}, log_path=shot_path("firefox_no_webgl.log"))
            try:
                firefox.navigate(server.url)
                self.assertTrue(wait_for(lambda: firefox.evaluate(PANEL_SHOWN)))
                self.assertEqual(firefox.evaluate(
                    "document.getElementById('error-text').textContent"),
                    "Direct3D initialization failed!")
                self.assertIn("no WebGL 2", firefox.evaluate(
                    "document.getElementById('error-cause').textContent"))
            finally:
                firefox.close()


if __name__ == "__main__":
    unittest.main()
