#!/usr/bin/env python3
"""Measures the browser build in headless Chromium (SwiftShader): the page's transfer size
(each file as served, and gzip-compressed as a server would send it), the time from navigation
to the first frame drawn (the program's 'rollwisp-first-frame' mark) over several loads, and the
frames per second that reached the screen, on screens of the given sizes (the program's canvas is
half the screen, as its window is):

    python3 bench/web_page.py [LOADS] [SECONDS] [SCREEN ...]    (screens default: 1920x1080)

Frames are counted from the compositor's own frame timing, read from a trace of the browser
(its PipelineReporter events): a frame counts when the compositor presented it with the page's
update, the canvas the program drew. The animation frames the page's script is called for are
counted beside them, as they need not reach the screen. The browser paces frames as it does for
a person (no more than its display's 60 a second); once more with that limit lifted
(--disable-frame-rate-limit), the page is called for frames far faster than the compositor
presents them, and it drops the rest. The canvas's size and the samples the program asked WebGL
for (its multisampled renderbuffers) are printed with each rate, for the desktop's figure at the
same size and samples (bench/web_page.sh).
"""

import base64
import gzip
import json
import os
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

from devtools import Browser, Tab  # noqa: E402
from page_server import PageServer  # noqa: E402

BUILD = os.path.join(ROOT, "build-web")
FIRST_FRAME = "performance.getEntriesByName('rollwisp-first-frame')"
# Before the page's own scripts: notes the samples of every multisampled renderbuffer the
# program makes, and counts the animation frames the page is called for.
WATCH = """(() => {
  const storage = WebGL2RenderingContext.prototype.renderbufferStorageMultisample;
  window.rollwispSamples = 0;
  WebGL2RenderingContext.prototype.renderbufferStorageMultisample = function (...a) {
    window.rollwispSamples = Math.max(window.rollwispSamples, a[1]);
    return storage.apply(this, a);
  };
  window.rollwispAnimationFrames = 0;
  const count = () => { window.rollwispAnimationFrames++; requestAnimationFrame(count); };
  requestAnimationFrame(count);
})();"""
# Presented with the page's update, the canvas the program drew: a frame that reached the screen
# (a frame presented with the compositor's own changes alone is STATE_PRESENTED_PARTIAL).
PRESENTED = "STATE_PRESENTED_ALL"


def sizes():
    print("transfer size (bytes as served, gzip -9):")
    total = total_gzip = 0
    for name in ("index.html", "rollwisp.js", "rollwisp.wasm", "rollwisp.data"):
        with open(os.path.join(BUILD, name), "rb") as file:
            data = file.read()
        packed = len(gzip.compress(data, 9))
        total += len(data)
        total_gzip += packed
        print(f"  {name:14} {len(data):9d} {packed:9d}")
    print(f"  {'total':14} {total:9d} {total_gzip:9d}")


def traced(browser, seconds):
    """The browser's trace events over the given time."""
    browser.call(
        "Tracing.start",
        {
            "categories": "cc,benchmark,disabled-by-default-devtools.timeline.frame",
            "transferMode": "ReturnAsStream",
        },
    )
    browser.pump(seconds)
    # The events of earlier traces are left behind.
    seen = len(browser.events)
    browser.send("Tracing.end")
    stream = None
    deadline = time.monotonic() + 120
    while stream is None:
        if time.monotonic() > deadline:
            raise SystemExit("the browser did not hand over its trace")
        browser.pump(0.2)
        for event in browser.events[seen:]:
            if event.get("method") == "Tracing.tracingComplete":
                stream = event["params"]["stream"]
    data = b""
    while True:
        chunk = browser.call("IO.read", {"handle": stream, "size": 1 << 20})
        text = chunk["data"]
        data += base64.b64decode(text) if chunk.get("base64Encoded") else text.encode()
        if chunk.get("eof"):
            break
    browser.call("IO.close", {"handle": stream})
    trace = json.loads(data)
    return trace["traceEvents"] if isinstance(trace, dict) else trace


def presented_rate(events):
    """Frames presented with the page's update per second, between the first and the last."""
    times = sorted(
        e["ts"]
        for e in events
        if e.get("name") == "PipelineReporter"
        and e.get("ph") == "b"
        and e.get("args", {}).get("frame_reporter", {}).get("state") == PRESENTED
    )
    if len(times) < 2:
        return 0.0, len(times)
    return (len(times) - 1) / ((times[-1] - times[0]) / 1e6), len(times)


def frame_rates(browser, server, screen, seconds):
    """Presented and called frames per second of the page at rest on a screen of that size, with
    the canvas's size and the samples of its multisampling."""
    width, height = (int(n) for n in screen.split("x"))
    # A viewport that holds the canvas, as a browser window on that screen would.
    tab = Tab(browser, width // 2 + 64, height // 2 + 256, width, height)
    tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
    tab.navigate(server.url)
    if not tab.wait_until(f"{FIRST_FRAME}.length > 0", timeout=120):
        raise SystemExit("no first frame")
    # Past start-up and the spring's settling.
    browser.pump(2)
    called = tab.evaluate("window.rollwispAnimationFrames")
    start = time.monotonic()
    events = traced(browser, seconds)
    called = (tab.evaluate("window.rollwispAnimationFrames") - called) / (time.monotonic() - start)
    rate, count = presented_rate(events)
    size = tab.evaluate("[document.getElementById('canvas').width,"
                        " document.getElementById('canvas').height]")
    samples = max(1, tab.evaluate("window.rollwispSamples"))
    tab.call("Page.close")
    return rate, count, called, f"{size[0]}x{size[1]}", samples


def main():
    loads = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    screens = sys.argv[3:] or ["1920x1080"]
    sizes()
    browser = Browser()
    try:
        with PageServer(BUILD) as server:
            firsts = []
            for _ in range(loads):
                tab = Tab(browser, 1280, 1000, 1920, 1080)
                tab.navigate(server.url)
                if not tab.wait_until(f"{FIRST_FRAME}.length > 0", timeout=120):
                    raise SystemExit("no first frame")
                firsts.append(tab.evaluate(f"{FIRST_FRAME}[0].startTime"))
                tab.call("Page.close")
            print(f"first frame after navigation: median {statistics.median(firsts):.0f} ms "
                  f"(of {loads} loads: {', '.join(f'{t:.0f}' for t in firsts)})")
            for screen in screens:
                rate, count, called, size, samples = frame_rates(browser, server, screen, seconds)
                print(f"page frame rate: {rate:.1f} fps at {size}, {samples}x multisampling "
                      f"({count} frames presented in {seconds:.0f} s; the page was called for "
                      f"{called:.1f} animation frames a second)")
    finally:
        browser.close()
    # Without vertical sync and the frame limit, frames are asked for as fast as the page draws.
    browser = Browser(extra_args=("--disable-gpu-vsync", "--disable-frame-rate-limit"))
    try:
        with PageServer(BUILD) as server:
            rate, count, called, size, samples = frame_rates(browser, server, screens[0], seconds)
            print(f"with the frame limit lifted: {rate:.1f} fps presented at {size}, {samples}x "
                  f"multisampling ({count} frames in {seconds:.0f} s), while the page was called "
                  f"for {called:.1f} animation frames a second")
    finally:
        browser.close()


if __name__ == "__main__":
    main()
