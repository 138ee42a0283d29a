"""The running page's life: Escape ends the program and Start again runs it anew without a
download; a page that loses the keys says so on the canvas and the next click gives them back;
a WebGL context the browser takes away is waited for and drawn into again once it is back."""

import unittest

import images
from devtools import Tab
from page_testing import (
    FLOOR_AREA, GRAPH_AREA, SCREEN, STATE, TEXT_AREA, PageTestCase, steady, wait_for,
)

ENDED_SHOWN = f"{STATE} === 'ended' && !document.getElementById('ended').hidden"
FOCUS_NOTICE = "!document.getElementById('focus-lost').hidden"
CONTEXT_NOTICE = "!document.getElementById('context-lost').hidden"
LOSE_CONTEXT = ("(window.loseContext = document.getElementById('canvas').getContext('webgl2')"
                ".getExtension('WEBGL_lose_context')) !== null")


def centre_of(tab, element_id):
    return tab.evaluate(
        f"(() => {{ const r = document.getElementById('{element_id}').getBoundingClientRect();"
        " return [r.left + r.width / 2, r.top + r.height / 2]; })()"
    )


class StartAgainTest(PageTestCase):
    def test_start_again_runs_the_program_anew_twice_without_a_download(self):
        self.start()
        loaded = sorted(path for path, _, _ in self.server.log.entries())
        self.assertIn("/rollwisp.data", loaded)
        # A state of this run that a new one does not have.
        self.press("KeyG")
        self.assertTrue(wait_for(lambda: images.graph_line_pixels(self.shot(), GRAPH_AREA) > 150))
        self.server.log.clear()
        for run in (2, 3):
            with self.subTest(run=run):
                self.press("Escape")
                self.assertTrue(self.tab.wait_until(ENDED_SHOWN), "Escape did not end it")
                self.tab.click(*centre_of(self.tab, "start-again"))
                self.assertTrue(self.tab.wait_until(f"{STATE} === 'running'"),
                                "Start again did not start it")
                self.assertTrue(
                    wait_for(lambda: images.yellow_pixels(self.shot(), TEXT_AREA) > 200),
                    "the new run drew no overlay text")
                self.assertEqual(images.graph_line_pixels(self.shot(f"run_{run}"), GRAPH_AREA), 0,
                                 "the new run kept the last run's lag graph")
                self.assertEqual(self.server.log.entries(), [], "Start again downloaded")
        self.assertNoPageErrors()


class FocusTest(PageTestCase):
    def test_the_canvas_says_when_the_page_lost_the_keys_and_a_click_gives_them_back(self):
        self.start()
        self.assertFalse(self.tab.evaluate(FOCUS_NOTICE))
        # A page in a window of its own, which another tab then takes the focus from.
        self.tab.set_focus_kept(False)
        other = Tab(self.browser, 800, 600, *SCREEN)
        try:
            other.set_focus_kept(False)
            other.call("Page.bringToFront")
            self.assertTrue(self.tab.wait_until(FOCUS_NOTICE), "no word on the lost keys")
            self.shot("focus_lost")

            self.tab.click(*centre_of(self.tab, "focus-lost"))
            self.assertTrue(self.tab.wait_until(f"!({FOCUS_NOTICE}) && document.hasFocus()"),
                            "the click did not give the keys back")
            idle = steady(self.shot)
            self.tab.key_down("KeyW")
            moved = wait_for(lambda: images.mean_difference(idle, self.shot(), FLOOR_AREA) > 5.0)
            self.tab.key_up("KeyW")
            self.assertTrue(moved, "W did nothing after the click")
        finally:
            other.call("Page.close")
        self.assertNoPageErrors()


class ContextLossTest(PageTestCase):
    def test_a_lost_context_is_waited_for_and_the_scene_drawn_again(self):
        self.start()
        before = steady(self.shot)
        self.assertTrue(self.tab.evaluate(LOSE_CONTEXT))
        self.tab.evaluate("loseContext.loseContext(), true")
        self.assertTrue(self.tab.wait_until(CONTEXT_NOTICE), "no word on the lost graphics")
        self.shot("context_lost")
        self.frames(10)
        self.tab.evaluate("loseContext.restoreContext(), true")
        self.assertTrue(self.tab.wait_until(f"!({CONTEXT_NOTICE})"))
        self.assertTrue(wait_for(lambda: images.yellow_pixels(self.shot(), TEXT_AREA) > 200),
                        "no overlay text after the context came back")
        after = steady(self.shot)
        self.shot("context_restored")
        self.assertGreater(images.mean_saturation(after, FLOOR_AREA), 20.0,
                           "the coloured floor is not drawn again")
        self.assertLess(images.mean_difference(before, after, FLOOR_AREA), 2.0)
        self.assertNoPageErrors()


if __name__ == "__main__":
    unittest.main()
