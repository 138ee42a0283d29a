"""The page on a touch screen, through DevTools' touch emulation: a finger on the pad rolls the
ball, each button presses its key (T turns the colour textures off and on, Space the spring,
+ and - its constant, H the help text, G the lag graph), the full-screen button asks for full
screen as Alt+Enter does, and a swipe over the picture does not scroll the page."""

import re
import unittest

import images
from page_testing import (
    GRAPH_AREA, HELP_AREA, TEXT_AREA, PageTestCase, shot_path, steady, wait_for,
)

PHONE = {"viewport": (390, 844), "screen": (390, 844), "scale": 3, "mobile": True, "touch": True}
FULL_SCREEN = "document.fullscreenElement === document.getElementById('canvas')"


def share_of(image, x, y, width, height):
    """An area of the picture given in shares of its size."""
    return (int(image.width * x), int(image.height * y), int(image.width * width),
            int(image.height * height))


class TouchTest(PageTestCase):
    def centre(self, selector):
        return self.tab.evaluate(
            f"(() => {{ const r = document.querySelector({selector!r}).getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2, r.width / 2]; })()"
        )

    def tap(self, selector):
        x, y, _ = self.centre(selector)
        self.tab.touch("touchStart", [(x, y)])
        self.frames()
        self.tab.touch("touchEnd", [])

    def floor(self, image):
        # Between the pad and the buttons, below the ball.
        return share_of(image, 0.38, 0.62, 0.24, 0.36)

    def test_the_pad_rolls_the_ball_and_t_turns_the_textures_off_and_on(self):
        self.start(**PHONE)
        self.assertFalse(self.tab.evaluate("document.getElementById('touch-controls').hidden"))
        idle = steady(self.shot)
        self.shot("touch_idle")
        floor = self.floor(idle)
        x, y, radius = self.centre("#pad")
        self.tab.touch("touchStart", [(x, y)])
        self.tab.touch("touchMove", [(x, y - radius * 0.9)])
        moved = wait_for(lambda: images.mean_difference(idle, self.shot(), floor) > 5.0)
        self.shot("touch_pad_forward")
        self.tab.touch("touchEnd", [])
        self.assertTrue(moved, "pushing the pad forward did not move the floor")
        # The finger lifted: W is up again and the picture comes to rest.
        steady(self.shot)

        coloured = images.mean_saturation(self.shot(), floor)
        self.assertGreater(coloured, 20.0)
        self.tap("#touch-buttons [data-code='KeyT']")
        self.assertTrue(wait_for(lambda: images.mean_saturation(self.shot(), floor) < 8.0),
                        "the T button did not turn the textures off")
        self.shot("touch_textures_off")
        self.tap("#touch-buttons [data-code='KeyT']")
        self.assertTrue(wait_for(lambda: images.mean_saturation(self.shot(), floor) > 20.0),
                        "a second T did not turn them on again")
        self.assertNoPageErrors()

    def spring_constant(self, name):
        """The spring constant the status text shows, as text recognition reads it."""
        text = images.read_text(self.shot(), TEXT_AREA, shot_path(name + ".pgm"))
        # The program writes a point; text recognition reads it as a comma now and then.
        match = re.search(r"constant: *([0-9]+)[.,]([0-9]+)", text)
        return f"{match[1]}.{match[2]}" if match else None

    def status_holds(self, phrase, area=TEXT_AREA):
        return images.holds_phrase(
            images.read_text(self.shot(), area, shot_path("touch_status.pgm")), phrase)

    def test_each_button_presses_its_key(self):
        # A tablet: the canvas at the desktop window's 960 x 540, where the overlay's areas are
        # the keyboard tests' own.
        self.start(touch=True)
        self.assertFalse(self.tab.evaluate("document.getElementById('touch-controls').hidden"))
        self.assertEqual(self.spring_constant("touch_constant_before"), "16.00")
        # Each tap, then what a person sees once the program has taken it.
        taps = [
            ("Space", lambda: self.status_holds("Spring disabled")),
            ("Space", lambda: self.status_holds("Spring enabled")),
            ("Equal", lambda: self.spring_constant("touch_constant_plus") == "16.10"),
            ("Minus", lambda: self.spring_constant("touch_constant_minus") == "16.00"),
            ("Minus", lambda: self.spring_constant("touch_constant_minus") == "15.90"),
            ("KeyH", lambda: self.status_holds("Press H to hide help", HELP_AREA)),
            ("KeyH", lambda: self.status_holds("Press H to display help")),
            ("KeyG", lambda: images.graph_line_pixels(self.shot(), GRAPH_AREA) > 150),
            ("KeyG", lambda: images.graph_line_pixels(self.shot(), GRAPH_AREA) == 0),
        ]
        for step, (code, seen) in enumerate(taps):
            with self.subTest(step=step, button=code):
                self.tap(f"#touch-buttons [data-code='{code}']")
                self.assertTrue(wait_for(seen), f"tap {step} on {code} was not seen")
                # Released, and seen released by a frame, before the next tap.
                self.frames()
        self.shot("touch_buttons_done")
        self.assertNoPageErrors()

    def test_the_full_screen_button_goes_full_screen(self):
        self.start(**PHONE)
        self.tap("#touch-buttons [data-chord]")
        self.assertTrue(self.tab.wait_until(FULL_SCREEN), "the button did not go full screen")
        self.tab.evaluate("document.exitFullscreen()")
        self.assertTrue(self.tab.wait_until(f"!({FULL_SCREEN})"))
        self.assertNoPageErrors()

    def swipe_up(self, x, y):
        """A finger drawn 300 CSS pixels upwards from (x, y), as one scrolls a page down."""
        self.tab.touch("touchStart", [(x, y)])
        for step in range(1, 11):
            self.tab.touch("touchMove", [(x, y - 30 * step)])
        self.tab.touch("touchEnd", [])

    def test_a_swipe_over_the_picture_does_not_scroll_the_page(self):
        self.start(**PHONE)
        self.assertGreater(self.tab.evaluate("document.documentElement.scrollHeight"),
                           self.tab.evaluate("innerHeight") + 300, "the page has little to scroll")
        left, top, width, height = self.canvas_box()
        # Above the pad and the buttons.
        self.swipe_up(left + width / 2, top + height * 0.3)
        self.frames()
        self.assertEqual(self.tab.evaluate("scrollY"), 0, "the swipe scrolled the page")
        # Below the picture, the same swipe scrolls as on any page.
        self.swipe_up(left + 20, min(top + height + 150, self.tab.evaluate("innerHeight") - 10))
        self.assertTrue(self.tab.wait_until("scrollY > 0"), "the text below did not scroll")
        with open(shot_path("phone_scrolled.png"), "wb") as file:
            file.write(self.tab.screenshot())
        self.assertNoPageErrors()

if __name__ == "__main__":
    unittest.main()
