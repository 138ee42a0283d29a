"""The page driven by a gamepad: headless Chromium, whose navigator.getGamepads is replaced for
the page by a stand-in set up through DevTools before the page's own scripts run. The test
connects pads, moves their sticks, holds their buttons and removes them while the program runs,
and judges what the canvas shows, as a person would see it.
"""

import unittest

import images
from page_testing import (CANVAS, FLOOR_AREA, GRAPH_AREA, TEXT_AREA, PageTestCase, shot_path,
                          steady, wait_for)

# Pads that the page sees through navigator.getGamepads, shaped as the browser's Gamepad objects
# are: 4 axes and 17 buttons in the standard layout, a pad removed leaving its place empty.
# Every call of getGamepads is counted, so a test can wait until the program has sampled the
# pads a few times since it changed them.
STAND_IN = """
(() => {
  const pads = [];
  const stand_in = {
    samples: 0,
    connect(mapping) {
      const buttons = [];
      for (let i = 0; i < 17; ++i) buttons.push({pressed: false, touched: false, value: 0});
      const index = pads.length;
      pads.push({id: 'Stand-in pad', index, connected: true, mapping, timestamp: 0,
                 axes: [0, 0, 0, 0], buttons});
      return index;
    },
    remove(index) { pads[index].connected = false; pads[index] = null; },
    axis(index, axis, value) { pads[index].axes[axis] = value; },
    button(index, button, pressed) {
      pads[index].buttons[button] = {pressed, touched: pressed, value: pressed ? 1 : 0};
    },
  };
  Object.defineProperty(navigator, 'getGamepads', {
    configurable: true,
    value: () => { stand_in.samples += 1; return pads.slice(); },
  });
  window.rollwispStandIn = stand_in;
})();
"""

# The standard layout's buttons.
SOUTH, EAST, WEST, NORTH = 0, 1, 2, 3
LEFT_SHOULDER, RIGHT_SHOULDER = 4, 5
START = 9
DPAD_UP = 12


class GamepadPageTest(PageTestCase):
    def open_page(self, navigate=True, **page):
        super().open_page(navigate=False, **page)
        self.tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": STAND_IN})
        if navigate:
            self.tab.navigate(self.server.url)

    def pads(self, call):
        """Calls the stand-in, then waits until the program has sampled the pads twice more: the
        frame that sampled them second began after the change."""
        samples = self.tab.evaluate("rollwispStandIn.samples")
        value = self.tab.evaluate("rollwispStandIn." + call)
        self.assertTrue(self.tab.wait_until(f"rollwispStandIn.samples >= {samples + 2}"),
                        "the program stopped sampling the pads")
        return value

    def status_shows(self, words, name):
        text = ""

        def shown():
            nonlocal text
            text = images.read_text(self.shot(), TEXT_AREA, shot_path(name + ".pgm"))
            return words in text

        return wait_for(shown) or self.fail(f'the status never showed "{words}"; it reads:\n{text}')

    def test_the_stick_rolls_the_ball_and_a_pad_removed_while_held_stops_it(self):
        self.start()
        idle = steady(self.shot)
        pad = self.pads("connect('standard')")
        self.pads(f"axis({pad}, 1, -1)")
        self.assertTrue(wait_for(lambda: images.mean_difference(idle, self.shot(), FLOOR_AREA) > 5.0),
                        "the stick pushed forwards did not move the floor")
        self.pads(f"axis({pad}, 1, 0)")
        rolled = steady(self.shot)
        # Turning never meets the floor's edge: only taking the pad away stops it.
        self.pads(f"axis({pad}, 0, 1)")
        self.assertTrue(wait_for(lambda: images.mean_difference(rolled, self.shot(), FLOOR_AREA) > 5.0),
                        "the stick pushed right did not turn the view")
        self.pads(f"remove({pad})")
        stopped = steady(self.shot)
        self.pads("samples")
        self.assertLess(images.mean_difference(stopped, self.shot("pad_removed"), FLOOR_AREA), 0.3,
                        "the view still turns with the pad gone")
        # A pad connected again drives again, with its d-pad.
        pad = self.pads("connect('standard')")
        self.pads(f"button({pad}, {DPAD_UP}, true)")
        self.assertTrue(wait_for(lambda: images.mean_difference(stopped, self.shot(), FLOOR_AREA) > 5.0),
                        "the d-pad of a pad connected again did not move the floor")
        self.assertNoPageErrors()

    def test_buttons_give_the_commands(self):
        self.start()
        self.status_shows("Spring enabled", "pad_status_start")
        pad = self.pads("connect('standard')")
        self.pads(f"button({pad}, {SOUTH}, true)")
        self.pads(f"button({pad}, {SOUTH}, false)")
        self.status_shows("Spring disabled", "pad_spring_off")
        self.pads(f"button({pad}, {RIGHT_SHOULDER}, true)")
        self.pads(f"button({pad}, {RIGHT_SHOULDER}, false)")
        self.status_shows("Spring constant: 16.10", "pad_stiffer")
        self.pads(f"button({pad}, {LEFT_SHOULDER}, true)")
        self.pads(f"button({pad}, {LEFT_SHOULDER}, false)")
        self.status_shows("Spring constant: 16.00", "pad_softer")

        colourful = images.mean_saturation(steady(self.shot), FLOOR_AREA)
        self.pads(f"button({pad}, {EAST}, true)")
        self.assertTrue(wait_for(lambda: images.mean_saturation(self.shot(), FLOOR_AREA) < colourful / 3),
                        "B did not turn the floor grey-white")
        self.pads(f"button({pad}, {EAST}, false)")
        self.pads(f"button({pad}, {WEST}, true)")
        self.assertTrue(wait_for(lambda: images.graph_line_pixels(self.shot(), GRAPH_AREA) > 150),
                        "X did not show the lag graph")
        self.pads(f"button({pad}, {WEST}, false)")
        status_text = images.yellow_pixels(self.shot(), TEXT_AREA)
        self.pads(f"button({pad}, {NORTH}, true)")
        self.assertTrue(
            wait_for(lambda: images.yellow_pixels(self.shot(), TEXT_AREA) > status_text * 3 / 2),
            "Y did not show the help text")
        self.shot("pad_help")
        self.assertNoPageErrors()

    def test_a_pad_without_the_standard_layout_is_left_alone(self):
        self.start()
        other = self.pads("connect('')")
        self.pads(f"button({other}, {SOUTH}, true)")
        self.pads("samples")
        self.status_shows("Spring enabled", "unmapped_pad")
        # A standard pad connected after it is the one the program takes.
        pad = self.pads("connect('standard')")
        self.pads(f"button({pad}, {SOUTH}, true)")
        self.status_shows("Spring disabled", "standard_after_unmapped")
        self.assertNoPageErrors()

    def test_start_asks_for_full_screen_which_the_browser_grants_just_after_a_click(self):
        self.start()
        full = 'document.fullscreenElement === document.getElementById("canvas")'
        pad = self.pads("connect('standard')")
        # A pad's press is no user activation: with nothing clicked or typed yet, the browser
        # refuses, and the page stays as it is.
        self.pads(f"button({pad}, {START}, true)")
        self.pads(f"button({pad}, {START}, false)")
        self.assertFalse(self.tab.evaluate(full))
        self.assertEqual(self.canvas_size(), list(CANVAS))

        shown = self.tab.evaluate("[innerWidth, innerHeight]")
        self.click_heading()
        self.pads(f"button({pad}, {START}, true)")
        self.assertTrue(self.tab.wait_until(full), "Start after a click did not go full screen")
        self.assertTrue(wait_for(lambda: self.canvas_size() == shown),
                        f"the canvas is {self.canvas_size()} on a screen of {shown}")
        self.shot("pad_full_screen")
        self.pads(f"button({pad}, {START}, false)")
        self.pads(f"button({pad}, {START}, true)")
        self.assertTrue(self.tab.wait_until(f"!({full})"), "a second Start did not leave")
        self.assertTrue(wait_for(lambda: self.canvas_size() == list(CANVAS)))
        self.assertNoPageErrors()

    def click_heading(self):
        """A person's click on the page's heading, away from the canvas."""
        x, y = self.tab.evaluate(
            "(() => { const r = document.querySelector('h1').getBoundingClientRect();"
            " return [r.left + 10, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.tab.call("Input.dispatchMouseEvent",
                          {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


if __name__ == "__main__":
    unittest.main()
