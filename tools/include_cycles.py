#!/usr/bin/env python3
"""Finds include circles among the game's own files.

A header and its source are one unit (src/combat/EnemyPopup.h and .cpp are
"combat/EnemyPopup"): a unit depends on every unit whose header one of its files
includes with #include "...", resolved against src/ (the include root) and then
against the including file's folder. System includes (<...>) are ignored.

Every group of units that reach each other is printed with its members and one
shortest circle through it, so a new circle names the files to look at.

Usage: python3 tools/include_cycles.py [--largest N] [--known FILE] [src folder]
       python3 tools/include_cycles.py --self-test
  --largest N   also prints the N largest files under the folder, by lines
  --known FILE  circles still being taken apart, one a line (its units, space
                separated; '#' starts a comment): a circle whose units all lie in
                one known line is reported but tolerated, any other fails, and a
                known line that no longer matches a circle is named so it goes
  --self-test   runs the checker on small made-up trees (a circle through a
                source, one through a relative include, none, a known one)
Exit code 0 when there is no circle (or only known ones), 1 when there is one,
2 on a bad argument or file.
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_EXTS = (".h", ".hpp", ".cpp", ".cc", ".inl")


def unit_of(rel_path):
    return os.path.splitext(rel_path)[0].replace(os.sep, "/")


def read_graph(root):
    files = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith(SOURCE_EXTS):
                files.append(os.path.relpath(os.path.join(folder, name), root))
    known = set(f.replace(os.sep, "/") for f in files)
    edges = collections.defaultdict(set)
    units = set()
    for rel in files:
        unit = unit_of(rel)
        units.add(unit)
        here = os.path.dirname(rel).replace(os.sep, "/")
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                local = os.path.normpath(os.path.join(here, target)).replace(os.sep, "/")
                if target in known:
                    resolved = target
                elif local in known:
                    resolved = local
                else:
                    continue  # a library header or one outside the tree
                other = unit_of(resolved)
                if other != unit:
                    edges[unit].add(other)
    return units, edges


def strongly_connected(units, edges):
    """Tarjan's algorithm, iterative so deep chains need no recursion limit."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in sorted(units):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return sorted(groups)


def shortest_circle(group, edges):
    """Breadth-first from the group's first member back to itself, inside the group."""
    members = set(group)
    start = group[0]
    previous = {start: None}
    queue = collections.deque([start])
    while queue:
        node = queue.popleft()
        for child in sorted(edges.get(node, ())):
            if child not in members:
                continue
            if child == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if child not in previous:
                previous[child] = node
                queue.append(child)
    return [start]


def largest_files(root, count):
    sizes = []
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(SOURCE_EXTS):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    sizes.append((sum(1 for _ in f), os.path.relpath(path, root)))
    return sorted(sizes, key=lambda s: (-s[0], s[1]))[:count]


def self_test():
    import contextlib
    import io
    import tempfile

    def tree(files):
        root = tempfile.mkdtemp(prefix="include_cycles_")
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def run(args):
        out = io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
            code = main(args)
        return code, out.getvalue()

    # The header/source pair is one unit: a source including a header that leads back is a circle.
    through_source = tree({
        "rules/Fight.h": "#pragma once\n", "rules/Fight.cpp": '#include "rules/Fight.h"\n#include "screen/View.h"\n',
        "screen/View.h": "#pragma once\n#include <vector>\n", "screen/View.cpp": '#include "screen/View.h"\n#include "rules/Fight.h"\n',
        "base/Log.h": "#pragma once\n", "base/Log.cpp": '#include "base/Log.h"\n',
    })
    relative = tree({"a/A.h": '#pragma once\n#include "B.h"\n', "a/B.h": '#pragma once\n#include "A.h"\n'})
    clean = tree({"a/A.h": "#pragma once\n", "a/A.cpp": '#include "a/A.h"\n#include "b/B.h"\n#include "missing/X.h"\n',
                  "b/B.h": "#pragma once\n", "b/B.cpp": '#include "b/B.h"\n'})
    known = os.path.join(through_source, "known.txt")
    with open(known, "w", encoding="utf-8") as f:
        f.write("# still being taken apart\nrules/Fight screen/View\n")
    stale = os.path.join(clean, "known.txt")
    with open(stale, "w", encoding="utf-8") as f:
        f.write("a/A b/B\n")

    cases = [
        ("circle through a source", [through_source], 1, "rules/Fight -> screen/View -> rules/Fight"),
        ("circle through relative includes", [relative], 1, "a/A -> a/B -> a/A"),
        ("no circle", [clean], 0, "0 circle(s)"),
        ("known circle tolerated", ["--known", known, through_source], 0, "known circle 1"),
        ("a known circle that is gone fails", ["--known", stale, clean], 1, "known circle gone"),
        ("missing folder", [os.path.join(clean, "nope")], 2, "no such folder"),
    ]
    failures = 0
    for name, args, want_code, want_text in cases:
        code, text = run(args)
        if code != want_code or want_text not in text:
            failures += 1
            print(f"FAIL {name}: exit {code} (wanted {want_code}), output:\n{text}")
    print(f"self-test: {len(cases) - failures} of {len(cases)} cases pass")
    return 1 if failures else 0


def main(argv):
    largest = 0
    root = None
    known_file = None
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--self-test":
            return self_test()
        if a == "--largest":
            if not args or not args[0].isdigit():
                print("--largest needs a number", file=sys.stderr)
                return 2
            largest = int(args.pop(0))
        elif a == "--known":
            if not args:
                print("--known needs a file", file=sys.stderr)
                return 2
            known_file = args.pop(0)
        elif a.startswith("-"):
            print(f"unknown option {a}", file=sys.stderr)
            return 2
        elif root is None:
            root = a
        else:
            print("give one source folder", file=sys.stderr)
            return 2
    if root is None:
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(root):
        print(f"no such folder: {root}", file=sys.stderr)
        return 2

    known = []
    if known_file is not None:
        try:
            with open(known_file, encoding="utf-8") as f:
                for line in f:
                    line = line.split("#", 1)[0].split()
                    if line:
                        known.append(set(line))
        except OSError as e:
            print(f"cannot read {known_file}: {e.strerror}", file=sys.stderr)
            return 2

    units, edges = read_graph(root)
    groups = strongly_connected(units, edges)
    unknown = 0
    used = set()
    for n, group in enumerate(groups, 1):
        home = next((i for i, k in enumerate(known) if set(group) <= k), None)
        if home is None:
            unknown += 1
            tag = "NEW " if known_file is not None else ""
        else:
            used.add(home)
            tag = "known "
        print(f"{tag}circle {n} ({len(group)} units): {' '.join(group)}")
        print(f"  e.g. {' -> '.join(shortest_circle(group, edges))}")
    in_circles = sum(len(g) for g in groups)
    print(f"{len(groups)} circle(s), {in_circles} of {len(units)} units in one")
    for i, k in enumerate(known):
        if i not in used:
            print(f"known circle gone, drop its line: {' '.join(sorted(k))}")
    if largest:
        print("largest files:")
        for lines, path in largest_files(root, largest):
            print(f"  {lines:5d} {path}")
    if known_file is not None:
        return 1 if unknown or len(used) < len(known) else 0
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
