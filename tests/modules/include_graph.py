#!/usr/bin/env python3
"""The include edges between the compiler's modules (the folders of
compiler/), and a check that they make a one-way stack: no module may reach
itself through the headers it includes.

usage: include_graph.py [--top MODULE]... COMPILER_DIR

Prints one line "MODULE -> MODULE: FILE ..." for each edge (the files of
MODULE that include a header of the other), then the modules level by level
from the top of the stack (a module stands one level above the highest module
it includes). Exits with 1 when the edges make a cycle, naming it, or when a
module given with --top is included by another; with 2 for a bad command line
or a tree without modules."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".cpp", ".c")


def modules_of(compiler_dir):
    return sorted(name for name in os.listdir(compiler_dir)
                  if os.path.isdir(os.path.join(compiler_dir, name)))


def include_edges(compiler_dir, modules):
    """{(module, included module): [files of module that include it]}"""
    edges = {}
    for module in modules:
        folder = os.path.join(compiler_dir, module)
        for name in sorted(os.listdir(folder)):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as source:
                text = source.read()
            for target in sorted(set(INCLUDE.findall(text))):
                if target != module and target in modules:
                    edges.setdefault((module, target), []).append(name)
    return edges


def find_cycle(modules, edges):
    """A list of modules that leads back to its first one, or None."""
    below = {module: sorted(t for (m, t) in edges if m == module) for module in modules}
    state = {}            # absent: not seen; 1: on the current path; 2: done
    path = []

    def visit(module):
        state[module] = 1
        path.append(module)
        for target in below[module]:
            if state.get(target) == 1:
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target)
                if cycle:
                    return cycle
        path.pop()
        state[module] = 2
        return None

    for module in modules:
        if module not in state:
            cycle = visit(module)
            if cycle:
                return cycle
    return None


def levels(modules, edges):
    """{module: its height in the stack}: 0 for a module that includes none,
    otherwise one more than the highest module it includes."""
    height = {}

    def height_of(module):
        if module not in height:
            height[module] = 1 + max((height_of(t) for (m, t) in edges if m == module), default=-1)
        return height[module]

    for module in modules:
        height_of(module)
    return height


def main(argv):
    args = argv[1:]
    top = []
    while len(args) >= 2 and args[0] == "--top":
        top.append(args[1])
        args = args[2:]
    if len(args) != 1 or not os.path.isdir(args[0]):
        print("usage: include_graph.py [--top MODULE]... COMPILER_DIR", file=sys.stderr)
        return 2
    modules = modules_of(args[0])
    if not modules:
        print("include_graph.py: no modules in %s" % args[0], file=sys.stderr)
        return 2
    edges = include_edges(args[0], modules)
    for (module, target), files in sorted(edges.items()):
        print("%s -> %s: %s" % (module, target, " ".join(files)))
    cycle = find_cycle(modules, edges)
    if cycle:
        print("FAIL: the modules include each other: %s" % " -> ".join(cycle))
        return 1
    height = levels(modules, edges)
    for level in range(max(height.values()), -1, -1):
        print("level %d: %s" % (level, " ".join(m for m in modules if height[m] == level)))
    status = 0
    for module in top:
        below = sorted(m for (m, t) in edges if t == module)
        if below:
            print("FAIL: %s is included by %s, but must sit on top" % (module, " ".join(below)))
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
