#!/usr/bin/env python3
"""Checks that each source file of ours is compiled once in the build: shared
code goes into one library that programs link, not into each program.

    check_compiled_once.py SOURCE_ROOT BUILD_DIR

Reads the build's compile_commands.json; prints the files compiled more than
once with their objects and exits 1 if there is one."""
import collections
import json
import os
import sys


def object_of(entry):
    if "output" in entry:
        return entry["output"]
    words = entry.get("command", "").split()
    return words[words.index("-o") + 1] if "-o" in words[:-1] else "?"


def main():
    source_root = os.path.realpath(sys.argv[1])
    build_dir = os.path.realpath(sys.argv[2])
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    objects = collections.defaultdict(list)
    for entry in commands:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(source_root + os.sep) and not path.startswith(build_dir + os.sep):
            objects[os.path.relpath(path, source_root)].append(object_of(entry))
    twice = {path: outs for path, outs in objects.items() if len(outs) > 1}
    for path, outs in sorted(twice.items()):
        print(f"{path} is compiled {len(outs)} times: {', '.join(outs)}")
    print(f"{len(objects)} sources of ours, {len(twice)} compiled more than once")
    return 1 if twice else 0


if __name__ == "__main__":
    sys.exit(main())
