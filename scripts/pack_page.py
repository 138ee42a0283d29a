#!/usr/bin/env python3
"""The last step of the browser build: writes index.html from its template with each file's
version (the start of its SHA-256) in the address that loads it and the list of files the page
downloads with their sizes (for the progress bar and the check that a download is whole), then
gzip-compresses every file of the page beside it (NAME.gz, level 9, no name or time inside, so
the same build gives the same bytes). A server that has NAME.gz sends it with
Content-Encoding: gzip.

    python3 scripts/pack_page.py TEMPLATE OUTPUT_FOLDER SCRIPT... --downloads FILE...

SCRIPT: the page's own scripts, copied into the folder; --downloads: the files the page fetches
(already in the folder). The template names each script and download by its bare file name in a
src="..." or in the list the comment <!-- page files --> stands for.
"""

import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

FILES_MARK = "<!-- page files -->"


def version(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()[:16]


def write_if_changed(path, data):
    """Leaves a file that already holds data untouched, so that its time and the server's answers
    stay as they were."""
    if os.path.isfile(path):
        with open(path, "rb") as file:
            if file.read() == data:
                return
    with open(path, "wb") as file:
        file.write(data)


def compress(path):
    with open(path, "rb") as file:
        data = file.read()
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    if len(packed) < len(data):
        write_if_changed(path + ".gz", packed)
    elif os.path.exists(path + ".gz"):
        os.remove(path + ".gz")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("template")
    parser.add_argument("folder")
    parser.add_argument("scripts", nargs="*")
    parser.add_argument("--downloads", nargs="+", required=True)
    arguments = parser.parse_args()

    names = []
    for script in arguments.scripts:
        name = os.path.basename(script)
        target = os.path.join(arguments.folder, name)
        with open(script, "rb") as file:
            write_if_changed(target, file.read())
        names.append(name)
    versions = {}
    for name in names + arguments.downloads:
        path = os.path.join(arguments.folder, name)
        if not os.path.isfile(path):
            sys.exit(f"pack_page.py: {path} is missing")
        versions[name] = version(path)

    with open(arguments.template, encoding="utf-8") as file:
        page = file.read()
    if FILES_MARK not in page:
        sys.exit(f"pack_page.py: {arguments.template} has no {FILES_MARK}")
    downloads = {
        name: {
            "url": f"{name}?v={versions[name]}",
            "bytes": os.path.getsize(os.path.join(arguments.folder, name)),
        }
        for name in arguments.downloads
    }
    # A script element ends at the first "</" in its text.
    listing = json.dumps(downloads, separators=(",", ":")).replace("</", "<\\/")
    page = page.replace(
        FILES_MARK, f'<script type="application/json" id="page-files">{listing}</script>'
    )
    for name, tag in versions.items():
        page = re.sub(r'src="%s"' % re.escape(name), f'src="{name}?v={tag}"', page)
    index = os.path.join(arguments.folder, "index.html")
    write_if_changed(index, page.encode("utf-8"))

    for name in ["index.html"] + names + arguments.downloads:
        compress(os.path.join(arguments.folder, name))


if __name__ == "__main__":
    main()
