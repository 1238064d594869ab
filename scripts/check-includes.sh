#!/usr/bin/env bash
# Checks the includes of src/ and tools/: no include cycle between components (a component is a
# header and its source, X.h with X.cpp) and no layer that includes a layer above it, the layers
# being those of src/Layers.txt with tools/ above them all (and the tests' helpers above
# everything). An include is found as the compiler finds it: beside the including file, else in
# the include folders the CMake files name, those of the build tree holding the headers the
# build writes; an include found nowhere, or in more than one of those folders, is a fault too.
# Prints each fault and fails when there is one.
#   scripts/check-includes.sh
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os
import re
import sys

LAYER_FILE = "src/Layers.txt"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# The build tree as the paths of the CMake files name it.
BUILD = "<build>"

def read_layers():
    """What each layer of src/ may include besides itself: the layers its line names and, through
    them, the layers below those."""
    below = {}
    with open(LAYER_FILE, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            match = re.fullmatch(r"([a-z]+) \|((?: +[a-z]+)*)", line)
            if not match:
                sys.exit(f"{LAYER_FILE}:{number}: not a layer line: {line}")
            layer, names = match.group(1), match.group(2).split()
            allowed = set()
            for name in names:
                if name not in below:
                    sys.exit(f"{LAYER_FILE}:{number}: {layer} names {name}, not a line above it")
                allowed |= {name} | below[name]
            below[layer] = allowed
    return below

BELOW = read_layers()

# What a CMake file's paths start with: the variables it is given rather than sets itself.
# SLEEVIO_PLATFORM_DIR names one folder of each target.
def given_variables(path):
    folder = os.path.dirname(path) or "."
    # A file included by a list (Layer.cmake, Tests.cmake) sees the including list's folder as
    # its current one: the nearest folder with a CMakeLists.txt.
    current = folder
    while current != "." and not os.path.isfile(os.path.join(current, "CMakeLists.txt")):
        current = os.path.dirname(current) or "."
    return {
        "CMAKE_SOURCE_DIR": ["."],
        "CMAKE_BINARY_DIR": [BUILD],
        "CMAKE_CURRENT_SOURCE_DIR": [current],
        "CMAKE_CURRENT_BINARY_DIR": [os.path.join(BUILD, current)],
        "CMAKE_CURRENT_LIST_DIR": [folder],
        "SLEEVIO_PLATFORM_DIR": ["posix", "win32"],
    }

def cmake_files():
    for folder, folders, names in os.walk("."):
        # Hidden folders and build trees are not the project's lists.
        folders[:] = sorted(d for d in folders if not d.startswith(".") and d != "CMakeFiles" and
                            not os.path.isfile(os.path.join(folder, d, "CMakeCache.txt")))
        for name in sorted(names):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.normpath(os.path.join(folder, name))

VARIABLE = re.compile(r"\$\{([A-Za-z_][A-Za-z0-9_]*)\}")
GENERATOR = re.compile(r"^\$<.*?>:(.*)>$")

def expand(text, variables, unknown):
    """Every value text stands for; a variable neither set nor given goes to unknown."""
    match = VARIABLE.search(text)
    if not match:
        return [text]
    values = variables.get(match.group(1))
    if values is None:
        unknown.append(match.group(1))
        return []
    results = []
    for value in values:
        for head in expand(value, variables, unknown):
            results += expand(text[:match.start()] + head + text[match.end():], variables, unknown)
    return results

def arguments(text):
    return [a.strip('"') for a in text.split()]

def layer_of(path):
    if path in generated:
        return generated[path]
    parts = path.split("/")
    if parts[0] in ("tools", "tests"):
        return parts[0]
    if parts[0] == "src" and len(parts) > 2 and parts[1] in BELOW:
        return parts[1]
    return None

include_folders = set()
generated = {}  # a file the build writes -> the layer of the list that writes it
faults = []
for path in cmake_files():
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    variables = given_variables(path)
    for name, value in re.findall(r"\bset\(\s*([A-Za-z_][A-Za-z0-9_]*)\s+([^\s)]+)", text):
        variables.setdefault(name, []).append(value.strip('"'))
    def paths(raw, strict):
        while GENERATOR.match(raw):
            raw = GENERATOR.match(raw).group(1)
        unknown = []
        values = [os.path.normpath(v) for v in expand(raw, variables, unknown)]
        if unknown and strict:
            faults.append(f"{path}: cannot tell the include folder {raw}: "
                          f"{', '.join(unknown)} set nowhere in the file")
        return values
    for command, body in re.findall(r"\b(target_include_directories|include_directories)\s*\(([^)]*)\)",
                                    text):
        words = arguments(body)[1 if command == "target_include_directories" else 0:]
        for word in words:
            if word not in ("PUBLIC", "PRIVATE", "INTERFACE", "SYSTEM", "BEFORE", "AFTER"):
                include_folders.update(paths(word, True))
    outputs = re.findall(r"\bsleevio_write_if_changed\(\s*(\S+)", text)
    outputs += re.findall(r"\bfile\(\s*CONFIGURE\s+OUTPUT\s+(\S+)", text)
    outputs += re.findall(r"\bconfigure_file\(\s*\S+\s+([^\s)]+)", text)
    for output in outputs:
        for made in paths(output, False):
            generated[made] = layer_of(path)

files = []
for root in ("src", "tools"):
    for folder, _, names in os.walk(root):
        files += [os.path.join(folder, n) for n in names
                  if n.endswith((".h", ".cpp", ".rc"))]
files.sort()
known = set(files)

def exists(path):
    return path in generated if path.startswith(BUILD) else os.path.isfile(path)

def resolve(including, name):
    """The file the include names and the faults of finding it."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if os.path.isfile(beside):
        return beside, None
    found = sorted({c for c in (os.path.normpath(os.path.join(folder, name))
                                for folder in include_folders) if exists(c)})
    if not found:
        return None, f"{including}: includes {name}, found neither beside it nor in an include folder"
    if len(found) > 1:
        return None, f"{including}: includes {name}, which more than one include folder holds: " + \
            ", ".join(found)
    return found[0], None

graph = {}
component = lambda path: os.path.splitext(path)[0]
for path in files:
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    mine = layer_of(path)
    for name in INCLUDE.findall(text):
        target, fault = resolve(path, name)
        if fault:
            faults.append(fault)
            continue
        other = layer_of(target)
        if other == "tests" or (mine in BELOW and other and other != mine and
                                other not in BELOW[mine]):
            faults.append(f"{path}: layer {mine} includes {name} of layer {other}, above it")
        if target in known and component(target) != component(path):
            graph.setdefault(component(path), set()).add(component(target))

# Tarjan's strongly connected components: any of more than one node is a cycle.
index, low, stack, on_stack, counter = {}, {}, [], set(), [0]
def visit(node):
    index[node] = low[node] = counter[0]
    counter[0] += 1
    stack.append(node)
    on_stack.add(node)
    for nxt in sorted(graph.get(node, ())):
        if nxt not in index:
            visit(nxt)
            low[node] = min(low[node], low[nxt])
        elif nxt in on_stack:
            low[node] = min(low[node], index[nxt])
    if low[node] == index[node]:
        members = []
        while True:
            member = stack.pop()
            on_stack.discard(member)
            members.append(member)
            if member == node:
                break
        if len(members) > 1:
            faults.append("include cycle between: " + ", ".join(sorted(members)))

sys.setrecursionlimit(10000)
for node in sorted(graph):
    if node not in index:
        visit(node)

for fault in faults:
    print(fault)
print(f"includes: {len(files)} files, {len(include_folders)} include folders, "
      f"{len(graph)} components, {len(faults)} faults")
sys.exit(1 if faults else 0)
PY
