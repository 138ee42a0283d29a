"""The page at the sizes people open it at: a phone upright and turned, common desktop windows at
device pixel ratios 1 and 2. The whole canvas is in view and as wide as the page gives it,
drawn at the device's own pixels; a window resized or a phone turned gets a picture drawn for
its new size, the same as a page opened at that size draws."""

import unittest

import images
from page_testing import (
    CANVAS, SCREEN, STATE, TEXT_AREA, PageTestCase, shot_path, steady, wait_for,
)

LAYOUT = """(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  const keys = document.getElementById('keys').getBoundingClientRect();
  const canvas = document.getElementById('canvas');
  return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
          height: r.height, pixelsWide: canvas.width, pixelsHigh: canvas.height,
          innerWidth: innerWidth, innerHeight: innerHeight, ratio: devicePixelRatio,
          scrollWidth: document.documentElement.scrollWidth, keysRight: keys.right};
})()"""
# Below the overlay text, where the pictures compare.
SCENE_BELOW_TEXT = (0, 300, 960, 240)


class LayoutTest(PageTestCase):
    def assertWholeAndSharp(self, layout, name):
        self.assertGreaterEqual(layout["left"], 0, name)
        self.assertLessEqual(layout["right"], layout["innerWidth"], name)
        self.assertLessEqual(layout["bottom"], layout["innerHeight"], name)
        self.assertLessEqual(layout["scrollWidth"], layout["innerWidth"], f"{name}: scrolls sideways")
        self.assertLessEqual(layout["keysRight"], layout["innerWidth"], name)
        # The device's own pixels: the drawing is as large as the canvas's place on the screen.
        self.assertAlmostEqual(layout["pixelsWide"], layout["width"] * layout["ratio"], delta=1.0)
        self.assertAlmostEqual(layout["pixelsHigh"], layout["height"] * layout["ratio"], delta=1.0)

    def wait_for_layout(self):
        """The layout once the program draws at the size of the canvas's place."""
        def settled():
            layout = self.tab.evaluate(LAYOUT)
            fits = (abs(layout["pixelsWide"] - layout["width"] * layout["ratio"]) <= 1.0 and
                    abs(layout["pixelsHigh"] - layout["height"] * layout["ratio"]) <= 1.0)
            return layout if fits else None
        layout = wait_for(settled)
        self.assertTrue(layout, f"the canvas did not follow its place: {self.tab.evaluate(LAYOUT)}")
        return layout

    def test_a_phone_shows_the_whole_canvas_upright_and_turned(self):
        self.start(viewport=(390, 844), screen=(390, 844), scale=3, mobile=True, touch=True)
        upright = self.wait_for_layout()
        self.assertWholeAndSharp(upright, "upright")
        self.assertGreater(upright["width"], 390 * 0.9, "the canvas leaves the phone's width")
        self.assertFalse(self.tab.evaluate("document.getElementById('touch-controls').hidden"))
        self.assertIn("keyboard", self.tab.evaluate(
            "document.getElementById('touch-note').innerText"))
        self.save_page("phone_upright")
        self.tab.set_viewport(844, 390, 844, 390, scale=3, mobile=True)
        turned = self.wait_for_layout()
        self.assertWholeAndSharp(turned, "turned")
        self.assertGreater(turned["width"], turned["height"])
        self.assertGreater(turned["pixelsWide"], upright["pixelsWide"])
        self.save_page("phone_turned")
        self.assertNoPageErrors()

    def test_desktop_windows_show_the_whole_canvas_beside_the_keys(self):
        cases = [((1366, 768), 1), ((1366, 768), 2), ((1920, 1080), 2), ((700, 900), 1)]
        for viewport, scale in cases:
            name = f"window_{viewport[0]}x{viewport[1]}_scale_{scale}"
            with self.subTest(name):
                self.start(viewport=viewport, screen=viewport, scale=scale)
                layout = self.wait_for_layout()
                self.assertWholeAndSharp(layout, name)
                # At rest, with the frame rate counted, for a person to look at.
                steady(self.shot)
                self.frames(70)
                # No touch screen here, so no touch controls over the picture.
                self.assertTrue(self.tab.evaluate(
                    "document.getElementById('touch-controls').hidden"), name)
                self.save_page(name)
                self.tearDown()

    def test_a_resized_window_draws_as_a_window_opened_at_its_new_size(self):
        fitted = self.fitted_viewport()
        self.start()
        opened = steady(self.shot)
        self.tearDown()
        # A short window: the canvas is as wide as before and far less high.
        self.start(viewport=(fitted[0], 420))
        short = self.wait_for_layout()
        self.assertGreater(short["width"] / short["height"], 2.2)
        self.tab.set_viewport(*fitted, *SCREEN)
        self.assertTrue(wait_for(lambda: self.canvas_size() == list(CANVAS)))
        resized = steady(self.shot)
        self.shot("resized")
        difference = images.mean_difference(opened, resized, SCENE_BELOW_TEXT)
        print(f"\nresized against opened at 960x540: mean difference {difference:.2f}")
        self.assertLess(difference, 1.5)
        self.assertNoPageErrors()

    def save_page(self, name):
        with open(shot_path(name + ".png"), "wb") as file:
            file.write(self.tab.screenshot())


if __name__ == "__main__":
    unittest.main()
