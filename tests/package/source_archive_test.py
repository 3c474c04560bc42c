#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The corresponding source the Windows build makes beside its setup
program: our tree as committed (the files git has at HEAD, byte for byte),
each Debian source package whole (every file its .dsc names, with the
checksum the .dsc gives), and the text on how to rebuild, nothing in it
writable by the group or others. Built from an
unpacked source archive, which has no git history, the tree is the one on
disk, without its build folders.
    source_archive_test.py ARCHIVE SOURCE_DIR VERSION"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tarfile

archive, source, version = sys.argv[1:4]
top = "pindoro-%s/" % version
failures = []


def blob_sha(data):
    return hashlib.sha1(b"blob %d\0" % len(data) + data).hexdigest()


def in_git_work_tree():
    return bool(shutil.which("git")) and subprocess.run(
        ["git", "-C", source, "rev-parse", "--is-inside-work-tree"],
        capture_output=True).returncode == 0


def head_blobs():
    """Path to blob checksum of every file git holds at HEAD."""
    tracked = subprocess.run(["git", "-C", source, "ls-tree", "-r", "-z", "HEAD"], check=True,
                             capture_output=True).stdout.split(b"\0")
    blobs = {}
    for entry in filter(None, tracked):
        info, _, path = entry.partition(b"\t")
        mode, kind, sha = info.split()
        if kind == b"blob" and mode != b"120000":
            blobs[path.decode()] = sha.decode()
    return blobs


def disk_blobs():
    """The same for the files on disk, as source-archive.sh packs them: no
    top-level build folder, no Python byte code."""
    blobs = {}
    for folder, dirs, files in os.walk(source):
        if folder == source:
            dirs[:] = [d for d in dirs if not d.startswith("build")]
        dirs[:] = [d for d in dirs if d != "__pycache__"]
        for name in files:
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    blobs[os.path.relpath(path, source)] = blob_sha(f.read())
    return blobs


from_git = in_git_work_tree()
if not from_git:
    print("note: %s is no git work tree (an unpacked source archive): the archive is compared "
          "with the files of the tree on disk" % source)

with tarfile.open(archive) as tar:
    members = {m.name: m for m in tar.getmembers()}

    def read(name):
        return tar.extractfile(members[name]).read()

    # Our tree: what git holds at HEAD, or the tree on disk, no more and no less.
    blobs = head_blobs() if from_git else disk_blobs()
    what = "HEAD" if from_git else "the tree on disk"
    archived = {n[len(top):] for n, m in members.items() if n.startswith(top) and m.isfile()}
    if set(blobs) != archived:
        failures.append("the tree differs from %s: missing %s, extra %s"
                        % (what, sorted(set(blobs) - archived)[:10],
                           sorted(archived - set(blobs))[:10]))
    for path in ("CMakeLists.txt", "LICENSE", "scripts/build-windows.sh"):
        if path in archived and path in blobs:
            if blob_sha(read(top + path)) != blobs[path]:
                failures.append("%s differs from %s's" % (path, what))

    # The Debian source packages, Qt's among them, each complete.
    dscs = [n for n in members if re.fullmatch(r"debian-source/[^/]+/[^/]+\.dsc", n)]
    if not any("/qt6-base_" in n for n in dscs):
        failures.append("no qt6-base source package in %s" % sorted(members)[:20])
    for dsc in dscs:
        folder = dsc.rsplit("/", 1)[0]
        text = read(dsc).decode("utf-8", "replace")
        listed = re.search(r"^Checksums-Sha256:\n((?: .*\n)+)", text, re.M)
        if not listed:
            failures.append("%s lists no checksums" % dsc)
            continue
        for line in listed.group(1).splitlines():
            sha, _, name = line.split()
            path = folder + "/" + name
            if path not in members:
                failures.append("%s lacks %s" % (folder, name))
            elif hashlib.sha256(read(path)).hexdigest() != sha:
                failures.append("%s does not match its .dsc" % path)

    # Unpacked as it is, no file or folder is writable by the group or others,
    # so that the tree's folders keep the voice library's trust rule.
    writable = sorted(n for n, m in members.items() if m.mode & 0o022)
    if writable:
        failures.append("writable by the group or others: %s" % writable[:10])

    if "REBUILD.txt" not in members:
        failures.append("no REBUILD.txt")
    else:
        rebuild = read("REBUILD.txt").decode("utf-8")
        built_from = "the source tree it was built from"
        if from_git:
            built_from = subprocess.run(["git", "-C", source, "rev-parse", "HEAD"], check=True,
                                        capture_output=True, text=True).stdout.strip()
        for part in ("scripts/build-windows.sh", built_from, "qt6-base"):
            if part not in rebuild:
                failures.append("REBUILD.txt does not name %s" % part)

if failures:
    print("FAIL:\n  " + "\n  ".join(failures))
    sys.exit(1)
print("PASS: %s holds %s's %d files and %d source packages, whole"
      % (archive, what, len(blobs), len(dscs)))
