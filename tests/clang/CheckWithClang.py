#!/usr/bin/env python3
"""Checks the product sources with a second compiler: clang for the same 32-bit Windows target, syntax only,
every warning an error, with the include folders and definitions the build gives each file.

usage: CheckWithClang.py CLANGXX GXX BUILD_DIR SOURCE_DIR

The build's compile_commands.json names each file with its flags. Clang takes the C++ library and the
Windows headers from the same places as the build's compiler, and its own built-in headers (intrinsics,
<stddef.h>) instead of GCC's."""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

# The folders whose C++ is the products' own: the program, the sender, the shared library and wrappers,
# the demo messenger built from them, and the uninstaller that the setup installs.
PRODUCT_FOLDERS = ("common", "composer", "sender", "names", os.path.join("tools", "messenger"),
                   os.path.join("tools", "installer"))
CLANG_FLAGS = ["--target=i686-w64-mingw32", "-fsyntax-only", "-Wall", "-Wextra", "-Werror", "-nostdlibinc"]


def system_include_folders(gxx):
    """The folders the build's compiler searches for <...>, less GCC's own built-in headers."""
    run = subprocess.run([gxx, "-x", "c++", "-E", "-v", os.devnull], capture_output=True, text=True)
    lines = run.stderr.splitlines()
    start = lines.index("#include <...> search starts here:") + 1
    end = lines.index("End of search list.")
    folders = [os.path.normpath(line.strip()) for line in lines[start:end]]
    builtin = re.compile(r"/lib/gcc/[^/]+/[^/]+/include(-fixed)?$")
    return [folder for folder in folders if not builtin.search(folder)]


def expand_response_files(words, directory):
    """The words of a command with each @file replaced by the words it holds (the build passes the include
    folders that way)."""
    expanded = []
    for word in words:
        if word.startswith("@"):
            with open(os.path.join(directory, word[1:]), encoding="utf-8") as f:
                expanded += expand_response_files(shlex.split(f.read()), directory)
        else:
            expanded.append(word)
    return expanded


def build_flags(command, directory):
    """The include folders, definitions and language standard of one compile command."""
    words = expand_response_files(shlex.split(command), directory)
    flags = []
    i = 0
    while i < len(words):
        word = words[i]
        if word in ("-I", "-D", "-isystem"):
            flags += [word, words[i + 1]]
            i += 1
        elif word.startswith(("-I", "-D", "-std=")) or word.startswith("-isystem"):
            flags.append(word)
        i += 1
    return flags


def main():
    clangxx, gxx, build_dir, source_dir = sys.argv[1:5]
    source_dir = os.path.realpath(source_dir)
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    folders = tuple(os.path.join(source_dir, folder) + os.sep for folder in PRODUCT_FOLDERS)
    system = [flag for folder in system_include_folders(gxx) for flag in ("-isystem", folder)]
    checks = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.endswith(".cpp") and path.startswith(folders):
            command = entry.get("command") or shlex.join(entry["arguments"])
            checks[path] = [clangxx] + CLANG_FLAGS + system + build_flags(command, entry["directory"]) + [path]
    if not checks:
        print("no product sources found in compile_commands.json")
        return 1

    def check(path):
        run = subprocess.run(checks[path], capture_output=True, text=True)
        return path, run.returncode, run.stdout + run.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        for path, code, output in pool.map(check, sorted(checks)):
            if code != 0:
                failed += 1
                print(f"{os.path.relpath(path, source_dir)}:\n{output}")
    print(f"clang: {len(checks) - failed} of {len(checks)} product sources clean")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
