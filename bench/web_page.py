#!/usr/bin/env python3
"""Measures the browser build in headless Chromium (SwiftShader): the page's transfer size
(each file as served, and gzip-compressed as a server would send it), the time from navigation
to the first frame drawn (the program's 'rollwisp-first-frame' mark) over several loads, and the
frame rate of the scene at 960 x 540 with the browser's frame limit lifted.

    python3 bench/web_page.py [LOADS] [SECONDS]
"""

import gzip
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
# Animation frames counted in the page over a while: the program draws one per frame.
FRAME_RATE = """new Promise(done => {
  let frames = 0;
  const start = performance.now();
  const tick = now => {
    frames++;
    if (now - start < %d) { requestAnimationFrame(tick); } else { done(frames * 1000 / (now - start)); }
  };
  requestAnimationFrame(tick);
})"""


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


def main():
    loads = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    sizes()
    # Without the browser's vertical sync and frame limit, frames come as fast as they are drawn.
    browser = Browser(extra_args=("--disable-gpu-vsync", "--disable-frame-rate-limit"))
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
            tab = Tab(browser, 1280, 1000, 1920, 1080)
            tab.navigate(server.url)
            tab.wait_until(f"{FIRST_FRAME}.length > 0", timeout=120)
            # Past start-up and the spring's settling.
            time.sleep(2)
            rate = tab.evaluate(FRAME_RATE % int(seconds * 1000))
            size = tab.evaluate("[document.getElementById('canvas').width,"
                                " document.getElementById('canvas').height]")
            print(f"page frame rate: {rate:.1f} fps at {size[0]}x{size[1]} over {seconds:.0f} s")
            tab.call("Page.close")
    finally:
        browser.close()


if __name__ == "__main__":
    main()
