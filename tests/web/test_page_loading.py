"""Loading the page as visitors do: a progress bar that counts the bytes to the end in a place
laid out from the start, gzip-compressed files, a second visit served from the browser's cache,
and clear words when a file is missing, cut short or broken, when the browser has no WebGL 2
and when the page is opened from a file instead of a server."""

import os
import unittest

from page_testing import (
    BUILD, DEADLINE, FIRST_FRAME, PANEL_SHOWN, STATE, PageTestCase, shot_path, wait_for,
)
from devtools import Browser, Tab
from page_server import PageServer

PAGE_FILES = ("/index.html", "/page.js", "/touch_controls.js", "/rollwisp.js", "/rollwisp.wasm",
              "/rollwisp.data")
PROGRESS = "[document.getElementById('progress').value, document.getElementById('progress').max]"
AREAS = """(() => {
  const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                        return [r.left, r.top, r.width, r.height]; };
  return {stage: box('stage'), table: box('keys')};
})()"""


def file_size(name):
    return os.path.getsize(os.path.join(BUILD, name))


class LoadingTest(PageTestCase):
    def test_the_progress_bar_counts_to_the_end_and_nothing_moves(self):
        self.open_page(network=True, clear_cache=True, navigate=False)
        # About 380 KB to send: at 1 Mbit/s the bar is seen on its way.
        self.tab.call("Network.emulateNetworkConditions", {
            "offline": False, "latency": 20, "downloadThroughput": 125000,
            "uploadThroughput": 125000})
        self.tab.navigate(self.server.url)
        self.assertTrue(self.tab.wait_until("document.getElementById('progress') !== null"))
        loading = self.tab.wait_until(f"{STATE} === 'loading' && {AREAS}")
        self.assertTrue(loading, "the page showed no loading bar")
        seen = []
        while self.tab.evaluate(STATE) == "loading":
            value, maximum = self.tab.evaluate(PROGRESS)
            if not seen or seen[-1] != value:
                seen.append(value)
            if len(seen) == 3:
                # The bar on its way, for a person to look at.
                with open(shot_path("loading.png"), "wb") as file:
                    file.write(self.tab.screenshot())
            self.browser.pump(0.05)
        self.tab.call("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.wait_for_first_frame()
        value, maximum = self.tab.evaluate(PROGRESS)
        total = sum(file_size(name) for name in ("rollwisp.js", "rollwisp.wasm", "rollwisp.data"))
        self.assertEqual(maximum, total)
        self.assertEqual(value, maximum, "the bar did not reach its end")
        self.assertTrue(any(0 < v < maximum for v in seen), f"no step on the way: {seen}")
        self.assertEqual(seen, sorted(seen), "the bar went back")
        self.assertIn("of 3.", self.tab.evaluate(
            "document.getElementById('progress-text').textContent"))
        self.assertEqual(self.tab.evaluate(AREAS), loading,
                         "the canvas or the key table moved when the program started")
        self.assertNoPageErrors()


class CachingTest(PageTestCase):
    """A browser of its own, whose cache starts empty."""

    def test_files_come_gzip_compressed_and_a_second_visit_from_the_cache(self):
        self.fitted_viewport()
        self.server.log.clear()
        self.start(network=True, clear_cache=True)
        first = self.server.log.entries()
        requested = sorted(path for path, _, _ in first)
        self.assertEqual(requested, sorted(PAGE_FILES))
        encodings = {url.split("?")[0].rsplit("/", 1)[-1] or "index.html":
                     headers.get("content-encoding") for url, _, headers, _ in self.tab.responses()}
        for name in ("index.html", "rollwisp.js", "rollwisp.wasm", "rollwisp.data"):
            self.assertEqual(encodings.get(name), "gzip", name)
        first_bytes = sum(sent for _, _, sent in first)
        self.tearDown()

        self.server.log.clear()
        self.start(network=True)
        second = self.server.log.entries()
        # Only the page itself is asked again, and the answer is that it has not changed.
        self.assertEqual([(path, status) for path, status, _ in second], [("/index.html", 304)])
        second_bytes = sum(sent for _, _, sent in second)
        print(f"\nbytes of files sent: first visit {first_bytes}, second visit {second_bytes} "
              f"(the files as built: {sum(file_size(p.lstrip('/')) for p in PAGE_FILES)})")
        self.assertNoPageErrors()


class StartWithoutWebGl2Test(unittest.TestCase):
    """Browsers that give the page no WebGL 2: the program's own message, and the cause."""

    cases = [
        ("WebGL 2 switched off", ("--disable-webgl2",)),
        ("no WebGL at all", ("--disable-webgl",)),
        # No GPU process, and no software one in its place: what a browser that refuses the
        # machine's GPU gives.
        ("no GPU it accepts", ("--disable-gpu", "--disable-software-rasterizer")),
    ]

    def test_the_error_panel_names_the_missing_webgl_2(self):
        with PageServer(BUILD) as server:
            for name, flags in self.cases:
                with self.subTest(name):
                    browser = Browser(extra_args=flags)
                    try:
                        tab = Tab(browser, 1280, 900, 1920, 1080)
                        tab.navigate(server.url)
                        self.assertTrue(tab.wait_until(PANEL_SHOWN, timeout=DEADLINE))
                        self.assertEqual(tab.evaluate(
                            "document.getElementById('error-text').textContent"),
                            "Direct3D initialization failed!")
                        cause = tab.evaluate("document.getElementById('error-cause').textContent")
                        self.assertIn("no WebGL 2", cause)
                        self.assertIn("Try", cause)
                    finally:
                        browser.close()


class MissingFilesTest(PageTestCase):
    """Each file the page downloads, missing: the panel names it and says what the server
    answered."""

    missing = set()

    def test_each_missing_file_is_named(self):
        for name in ("rollwisp.wasm", "rollwisp.data", "rollwisp.js"):
            with self.subTest(name):
                self.missing.clear()
                self.missing.add("/" + name)
                self.open_page(clear_cache=True)
                self.assertTrue(self.tab.wait_until(PANEL_SHOWN))
                text = self.panel_text()
                self.assertIn(name, text)
                if name != "rollwisp.js":
                    self.assertIn("404", text)
                self.assertNotIn("ASSERTIONS", text)
                self.assertEqual(self.tab.evaluate(STATE), "failed")
                self.tearDown()


class BrokenDownloadsTest(PageTestCase):
    """rollwisp.data cut short, or of the right length but other bytes."""

    replaced = {}

    def test_a_short_package_is_named_and_a_broken_one_names_the_file_inside(self):
        with open(os.path.join(BUILD, "rollwisp.data"), "rb") as file:
            data = file.read()
        self.replaced["/rollwisp.data"] = data[: len(data) // 2]
        self.open_page(clear_cache=True)
        self.assertTrue(self.tab.wait_until(PANEL_SHOWN))
        text = self.panel_text()
        self.assertIn("rollwisp.data", text)
        self.assertIn(f"{len(data) // 2} bytes", text)
        self.tearDown()

        self.replaced["/rollwisp.data"] = os.urandom(len(data))
        self.open_page(clear_cache=True)
        self.assertTrue(self.tab.wait_until(PANEL_SHOWN))
        self.assertEqual(self.panel_text(),
                         "Application initialization failed!\n\nFailed to create font.")
        details = self.tab.evaluate("document.getElementById('error-details').textContent")
        self.assertIn("/rollwisp/overlay_font.atlas is not a file of glyph atlases", details)


class WasmMediaTypeTest(PageTestCase):
    """A server that sends the module as application/octet-stream, as many do."""

    media_types = {".wasm": "application/octet-stream"}

    def test_the_module_runs_without_a_word_in_the_console(self):
        self.start(network=True, clear_cache=True)
        types = [headers.get("content-type") for url, _, headers, _ in self.tab.responses()
                 if ".wasm" in url]
        self.assertEqual(types, ["application/octet-stream"])
        self.assertNoPageErrors()


class OpenedFromAFileTest(PageTestCase):
    def test_the_page_says_to_use_a_web_server(self):
        self.open_page()
        self.tab.navigate("file://" + os.path.join(BUILD, "index.html"))
        self.assertTrue(self.tab.wait_until(f"{STATE} === 'file'"))
        notice = self.tab.evaluate("document.getElementById('served-from-file').innerText")
        self.assertIn("web server", notice)
        self.assertIn("bash scripts/web.sh", notice)
        self.assertNoPageErrors()
        self.assertFalse(self.tab.evaluate(FIRST_FRAME))


if __name__ == "__main__":
    unittest.main()
