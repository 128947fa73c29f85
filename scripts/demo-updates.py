#!/usr/bin/env python3
"""The demo's version server for Brisk, the update checker.

  demo-updates.py UPDATES_FOLDER STARTUP_INI

Writes into UPDATES_FOLDER a version list that names a revision newer than
the one being built (taken from CMakeLists.txt) and a local download page,
serves the folder with http.server on 127.0.0.1 (a port the system picks),
and points UpdateServer in the start-up file STARTUP_INI (section
"更新確認") at it. Prints "ready" once Kelvara may start, then serves until
it is stopped.
"""

import functools
import http.server
import os
import re
import sys


def project_version(root):
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"project\(\s*Kelvara\s+VERSION\s+(\d+)\.(\d+)\.(\d+)", f.read())
    return [int(x) for x in m.groups()] if m else [1, 0, 0]


def write_files(folder, version):
    newer = "%d.%d.%d" % (version[0], version[1], version[2] + 1)
    os.makedirs(os.path.join(folder, "download", "kelvara"), exist_ok=True)
    with open(os.path.join(folder, "application_version_list.txt"), "wb") as f:
        f.write(("Kelvara %s>\r\n" % newer).encode("cp932"))
    page = ("<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
            "<title>Kelvara のダウンロード</title></head>\n<body><h1>Kelvara %s</h1>\n"
            "<p>デモ用のダウンロードページです。実際のプログラムはここにはありません。</p></body></html>\n" % newer)
    with open(os.path.join(folder, "download", "kelvara", "kelvara.html"), "w", encoding="utf-8") as f:
        f.write(page)


def set_update_server(ini_path, server):
    """Replaces the section 更新確認 of the CP932 start-up file (or adds it)."""
    text = ""
    if os.path.exists(ini_path):
        with open(ini_path, "rb") as f:
            text = f.read().decode("cp932", errors="surrogateescape")
    kept, skipping = [], False
    for line in text.splitlines():
        name = line.strip()
        if name.startswith("[") and name.endswith("]"):
            skipping = name[1:-1].strip() == "更新確認"
        if not skipping:
            kept.append(line)
    kept += ["[更新確認]", "UpdateServer=" + server]
    os.makedirs(os.path.dirname(ini_path), exist_ok=True)
    tmp = ini_path + ".demo-updates"
    with open(tmp, "wb") as f:
        f.write(("\r\n".join(kept) + "\r\n").encode("cp932", errors="surrogateescape"))
    os.replace(tmp, ini_path)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: demo-updates.py UPDATES_FOLDER STARTUP_INI")
    folder, ini_path = os.path.abspath(sys.argv[1]), sys.argv[2]
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    write_files(folder, project_version(root))
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    set_update_server(ini_path, "http://127.0.0.1:%d" % server.server_address[1])
    print("ready", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
