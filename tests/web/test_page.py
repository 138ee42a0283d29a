"""The page in a real browser: headless Chromium drawing WebGL 2 in software (SwiftShader), the
page loaded from a local server, driven through real key events and judged by screenshots of
its canvas, as a person would see it.

Needs build-web/ (scripts/web.sh --build), the desktop program (ROLLWISP_DESKTOP_PROGRAM) and an
X display (DISPLAY) for the desktop's picture to compare with.
"""

import os
import sys
import unittest

import images
from devtools import ALT
from page_testing import (
    BUILD, CANVAS, ROOT, FLOOR_AREA, GRAPH_AREA, HELP_AREA, PANEL_SHOWN, STATE, TEXT_AREA,
    SCENE_PSNR_DB, DesktopFrame, PageTestCase, shot_path, steady, wait_for,
)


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

    def test_the_full_screen_button_beside_alt_enter_goes_full_screen(self):
        self.start()
        full = 'document.fullscreenElement === document.getElementById("canvas")'
        x, y = self.tab.evaluate(
            "(() => { const r = document.getElementById('full-screen').getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        self.tab.click(x, y)
        self.assertTrue(self.tab.wait_until(full), "the button did not go full screen")
        shown = self.tab.evaluate("[innerWidth, innerHeight]")
        self.assertTrue(wait_for(lambda: self.canvas_size() == shown))
        self.tab.evaluate("document.exitFullscreen()")
        self.assertTrue(wait_for(lambda: self.canvas_size() == list(CANVAS)))
        self.assertNoPageErrors()

    def test_escape_ends_the_program(self):
        self.start()
        self.press("Escape")
        self.assertTrue(
            self.tab.wait_until(f"{STATE} === 'ended' && !document.getElementById('ended').hidden"),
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
                self.open_page(clear_cache=True)
                self.assertTrue(self.tab.wait_until(PANEL_SHOWN), "no error panel")
                self.assertEqual(self.panel_text(), message)
                self.assertEqual(self.tab.evaluate("document.getElementById('error-caption')"
                                                   ".textContent"), "Error")
                self.assertEqual(self.tab.evaluate(STATE), "failed")
                self.browser.pump(0.2)
                self.assertIn(message, self.tab.errors())
                self.tearDown()


if __name__ == "__main__":
    unittest.main()
