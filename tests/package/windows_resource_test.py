#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later

"""Compiles packaging/pindoro.rc with a real resource compiler (mingw-w64
windres) and reads back what Windows would show in the file's properties:
the version block's texts, decoded as the resource compiler stored them, the
main icon and the application manifest. Given a built pindoro.exe, reads
them from the program itself.
Skips (77) where windres is not installed.
    windows_resource_test.py SOURCE_DIR [PINDORO_EXE]"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIP = 77
source = sys.argv[1]
windres = shutil.which("x86_64-w64-mingw32-windres")
include = "/usr/share/mingw-w64/include"
if not windres or not os.path.isfile(os.path.join(include, "winver.h")):
    print("SKIP: needs binutils-mingw-w64-x86-64 and mingw-w64-x86-64-dev")
    sys.exit(SKIP)

packaging = os.path.join(source, "packaging")


def compiled_resources():
    with tempfile.TemporaryDirectory() as work:
        res = os.path.join(work, "pindoro.res")
        # The host's cpp stands in for the cross compiler's, with the defines
        # the mingw headers expect of a Windows target.
        pp = ["--preprocessor=cpp"] + [
            "--preprocessor-arg=" + a
            for a in ("-I" + include, "-DRC_INVOKED", "-D_WIN32", "-D_WIN64", "-D__x86_64__")
        ]
        subprocess.run([windres, *pp, "-i", "pindoro.rc", "-O", "res", "-o", res],
                       cwd=packaging, check=True)
        with open(res, "rb") as f:
            raw = f.read()
        return subprocess.run([windres, "-i", res, "-O", "rc"], check=True,
                              capture_output=True, text=True).stdout, raw


if len(sys.argv) > 2:
    text = subprocess.run([windres, "-i", sys.argv[2], "-O", "rc"], check=True,
                          capture_output=True, text=True).stdout
    with open(sys.argv[2], "rb") as f:
        raw = f.read()
else:
    text, raw = compiled_resources()

def decode(literal):
    # windres writes non-ASCII texts as L"\xNNNN..."; plain ones as they are.
    return re.sub(r"\\x([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), literal)


values = {m.group(1): decode(m.group(3))
          for m in re.finditer(r'VALUE "(\w+)", (L?)"((?:[^"\\]|\\.)*)"', text)}
failures = []


def expect(what, got, wanted):
    if got != wanted:
        failures.append(f"{what}: {got!r}, wanted {wanted!r}")


expect("version block language", re.search(r'BLOCK "([0-9A-Fa-f]{8})"', text).group(1).upper(), "040404B0")
for key in ("FILEVERSION", "PRODUCTVERSION"):
    m = re.search(key + r" ([0-9, ]+)\n", text)
    expect(key, m and m.group(1).replace(" ", ""), "1,0,0,0")
expect("FileVersion", values.get("FileVersion"), "1.0.0.0")
expect("ProductVersion", values.get("ProductVersion"), "1.0.0.0")
expect("ProductName", values.get("ProductName"), "Pindoro")
expect("CompanyName", values.get("CompanyName"), "Tessivar")
expect("LegalTrademarks", values.get("LegalTrademarks"), "Tessivar")
expect("FileDescription", values.get("FileDescription"), "一個小寶寶可以自己玩、學數字和顏色的小程式")
note = values.get("PrivateBuild", "")
for part in ("自然輸入法", "數字", "顏色", "Ctrl-Space"):
    if part not in note:
        failures.append(f"PrivateBuild lacks {part!r}: {note!r}")
flags = re.search(r"FILEFLAGS (0x[0-9a-fA-F]+)", text)
if not flags or not int(flags.group(1), 16) & 0x8:
    failures.append("FILEFLAGS lacks VS_FF_PRIVATEBUILD")
group = re.search(r"RT_GROUP_ICON \*/.*?Has (\d+) elements", text, re.S)
if not group or int(group.group(1)) < 6:
    failures.append(f"main icon has {group and group.group(1)} sizes, wanted 6")

copyright = values.get("LegalCopyright", "")
for part in ("Copyright", "2026", "Tessivar", "GPL-3.0-or-later"):
    if part not in copyright:
        failures.append(f"LegalCopyright lacks {part!r}: {copyright!r}")

# The manifest as stored: resource type 24 (windres writes its bytes out in
# the rc text), and its XML among the file's bytes, as Windows reads it.
if not re.search(r"^1 24\b", text, re.M):
    failures.append("no manifest resource (type 24, id 1)")
start, end = raw.find(b"<?xml"), raw.find(b"</assembly>")
try:
    manifest = ET.fromstring(raw[start:end + len(b"</assembly>")]) if start >= 0 < end else None
except ET.ParseError as error:
    failures.append(f"the manifest is not well-formed XML: {error}")
    manifest = None
if manifest is None:
    failures.append("no manifest in the file")
else:
    found = {}
    for element in manifest.iter():
        tag = element.tag.split("}")[-1]
        if tag == "supportedOS":
            found.setdefault("supportedOS", set()).add(element.get("Id").lower())
        elif tag in ("dpiAware", "dpiAwareness"):
            found[tag] = (element.text or "").strip()
        elif tag == "requestedExecutionLevel":
            found[tag] = element.get("level")
        elif tag == "assemblyIdentity" and element.get("name") == "Microsoft.Windows.Common-Controls":
            found["common controls"] = (element.get("version"), element.get("publicKeyToken"))
    for what, wanted in (
            ("supportedOS", {"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}),  # Windows 10 and 11
            ("dpiAware", "true/pm"),
            ("dpiAwareness", "PerMonitorV2, PerMonitor"),
            ("requestedExecutionLevel", "asInvoker"),
            ("common controls", ("6.0.0.0", "6595b64144ccf1df"))):
        expect("manifest " + what, found.get(what), wanted)

if failures:
    print("FAIL:\n  " + "\n  ".join(failures))
    sys.exit(1)
print("PASS: version block, icon and manifest of pindoro.exe")
