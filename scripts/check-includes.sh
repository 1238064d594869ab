#!/usr/bin/env bash
# Checks the includes of src/ and tools/: no include cycle between components (a component is a
# header and its source, X.h with X.cpp) and no layer that includes a layer above it. Prints
# each fault and fails when there is one.
#   scripts/check-includes.sh
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os
import re
import sys

# What each layer may include: itself and the layers below it (tools may include everything).
BELOW = {
    "platform": [],
    "support": ["platform"],
    "file": ["platform", "support"],
    "record": ["platform", "support", "file"],
    "filter": ["platform", "support", "file", "record"],
    "render": ["platform", "support", "file", "record"],
    "server": ["platform", "support", "file", "record", "filter"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

def layer_of(path):
    parts = path.split("/")
    if parts[0] == "tools":
        return "tools"
    if parts[0] == "src" and len(parts) > 2:
        return parts[1]
    return None

files = []
for root in ("src", "tools"):
    for folder, _, names in os.walk(root):
        files += [os.path.join(folder, n) for n in names
                  if n.endswith((".h", ".cpp", ".rc"))]
files.sort()
known = set(files)

def resolve(including, name):
    for candidate in (os.path.join(os.path.dirname(including), name), os.path.join("src", name)):
        candidate = os.path.normpath(candidate)
        if candidate in known:
            return candidate
    return None

faults = []
graph = {}
component = lambda path: os.path.splitext(path)[0]
for path in files:
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    mine = layer_of(path)
    for name in INCLUDE.findall(text):
        target = resolve(path, name)
        # A header the build generates names its layer in its path (filter/StringNumbers.h).
        other = layer_of(target) if target else (name.split("/")[0] if "/" in name else None)
        if mine and mine != "tools" and other and other != mine and other in BELOW:
            if other not in BELOW.get(mine, []):
                faults.append(f"{path}: layer {mine} includes {name} of layer {other}, above it")
        if target and component(target) != component(path):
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
print(f"includes: {len(files)} files, {len(graph)} components, {len(faults)} faults")
sys.exit(1 if faults else 0)
PY
