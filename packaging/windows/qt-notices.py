#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the notices of the Qt that the setup program ships, from the Qt
source tree it was built from, into OUT (one file name a line on stdout):
Qt's own licence (LGPL-3.0, with the GPL-3.0 it adds its permissions to),
the notices of the third-party code built into the shipped DLLs, and a
short text on where the source is.
    qt-notices.py QT_SOURCE_TREE QT_VERSION DEBIAN_VERSION SOURCE_ARCHIVE_NAME OUT
DEBIAN_VERSION is that of Debian's qt6-base source package, or empty."""
import json
import os
import sys

tree, version, debian_version, archive, out = sys.argv[1:6]

# The third-party code of Core, Gui, Widgets and the windows platform
# plug-in as built here: Qt's bundled libraries (no system ones on
# Windows) and the pieces Qt's own sources carry. Left out: what only
# other platforms or switched-off features (JPEG, GIF, Markdown, network,
# Vulkan, D-Bus, Qt Test) build.
ATTRIBUTED = [
    "src/3rdparty/blake2", "src/3rdparty/double-conversion", "src/3rdparty/easing",
    "src/3rdparty/freetype", "src/3rdparty/harfbuzz-ng", "src/3rdparty/icc",
    "src/3rdparty/libpng", "src/3rdparty/md4", "src/3rdparty/md5", "src/3rdparty/pcre2",
    "src/3rdparty/rfc6234", "src/3rdparty/sha1", "src/3rdparty/sha3", "src/3rdparty/tinycbor",
    "src/3rdparty/zlib", "src/corelib/text", "src/corelib/tools", "src/gui/opengl",
    "src/gui/painting", "src/gui/text",
]

written = []


def write(name, text):
    # CRLF, so that every Windows editor shows the lines.
    with open(os.path.join(out, name), "w", encoding="utf-8", newline="\r\n") as f:
        f.write(text)
    written.append(name)


os.makedirs(out, exist_ok=True)
for licence in ("LGPL-3.0-only.txt", "GPL-3.0-only.txt"):
    with open(os.path.join(tree, "LICENSES", licence), encoding="utf-8") as f:
        write(licence, f.read())

parts = []
for folder in ATTRIBUTED:
    with open(os.path.join(tree, folder, "qt_attribution.json"), encoding="utf-8") as f:
        entries = json.loads(f.read(), strict=False)  # some hold raw tabs
    for entry in entries if isinstance(entries, list) else [entries]:
        lines = [entry.get("Name", entry.get("Id", folder))]
        lines.append("=" * len(lines[0]))
        for key in ("Version", "LicenseId", "Copyright"):
            if entry.get(key):
                lines.append("%s: %s" % ("License" if key == "LicenseId" else key, entry[key]))
        licence_file = entry.get("LicenseFile")
        if licence_file:
            with open(os.path.join(tree, folder, licence_file), encoding="utf-8", errors="replace") as f:
                lines += ["", f.read().strip()]
        elif entry.get("License"):
            lines += ["", entry["License"]]
        parts.append("\n".join(lines))
write("THIRD-PARTY.txt",
      "Code by others built into Qt's DLLs as Pindoro ships them, with its notices.\n\n"
      + "\n\n\n".join(parts) + "\n")

origin = ("Debian's source package qt6-base %s" % debian_version if debian_version
          else "Qt's own source")
write("README.txt", f"""Qt {version} in Pindoro

Pindoro ships the Qt libraries Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll,
platforms\\qwindows.dll and styles\\qwindowsvistastyle.dll. They are built
unchanged from {origin}.

Qt is licensed under the GNU Lesser General Public License version 3
(LGPL-3.0-only.txt), which adds its permissions to the GNU General Public
License version 3 (GPL-3.0-only.txt). The code by others built into these
DLLs, and its notices, are listed in THIRD-PARTY.txt.

The complete source of these libraries, with the way they were built, is
in {archive}, published beside the setup program; Tessivar also sends it
on request: pindoro@tessivar.example. You may replace these DLLs with
ones you build yourself from that source or any other of the same Qt
version.
""")
print("\n".join(written))
