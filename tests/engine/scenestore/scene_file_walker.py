#!/usr/bin/env python3
"""Walks a scene file with nothing but the struct module, independently of the engine's
reader, and checks its framing against the counts the generator wrote beside it.

Usage: scene_file_walker.py <scene file>   (reads <scene file>.counts)
       scene_file_walker.py <scene file> --manifest <data_set_manifest.txt>
                                          (its greeble total and group count)
"""
import re
import struct
import sys


def fail(message):
    print("scene_file_walker: " + message)
    sys.exit(1)


def chunks(data, start, end, path):
    """Yields (id, body start, body end, path) of the chunks between start and end."""
    at = start
    while at < end:
        if end - at < 8:
            fail("%s: header cut short at %d" % (path, at))
        raw_id, size = struct.unpack_from(">4sI", data, at)
        if not all(0x20 <= b < 0x7F for b in raw_id):
            fail("%s: id %r at %d is not printable" % (path, raw_id, at))
        chunk_id = raw_id.decode("ascii")
        body = at + 8
        if body + size > end:
            fail("%s/%s: body ends at %d past its parent's end %d" % (path, chunk_id, body + size, end))
        if size % 2:
            if body + size >= end:
                fail("%s/%s: pad byte missing" % (path, chunk_id))
            if data[body + size] != 0:
                fail("%s/%s: pad byte not zero" % (path, chunk_id))
        yield chunk_id, body, body + size, path + "/" + chunk_id
        at = body + size + (size % 2)


# What the body of a chunk holds, by the kind of body it sits in: "list" bodies hold chunks
# that are walked in turn, others are data. Value-source bodies are not descended into.
LISTS = {
    "form": {"ITEM": "item", "MTRL": "material", "GEOM": "geometry", "GRP ": "data_list",
             "PARN": "parameter"},
    "item": {"LTRN": "transformation", "BLTR": "transformation", "PARN": "parameter"},
    "material": {"PARN": "parameter"},
    "geometry": {"MESH": "mesh", "IPCT": "implicit"},
    "mesh": {"PGRP": "data_list", "PARN": "parameter"},
    "implicit": {"PARN": "parameter"},
    "parameter": {"PARN": "parameter", "VSRC": "data_list"},
    "transformation": {"TSEQ": "sequence", "OSCL": "oriented", "TRAN": "data_list",
                       "ROTA": "data_list", "RQTN": "data_list", "SCAL": "data_list",
                       "MSCL": "data_list", "CMTN": "data_list"},
    "sequence": {"TRAN": "transformation"},
    "oriented": {"ROTA": "transformation", "AMNT": "data_list"},
    "data_list": {},
}


def walk(data, start, end, path, kind, found):
    for chunk_id, body, body_end, chunk_path in chunks(data, start, end, path):
        if kind == "form":
            found["order"].append(chunk_id)
        if kind == "mesh" and chunk_id == "POLS":
            usable = body + (body_end - body) // 4 * 4
            found["quads"] += sum(1 for (count,) in struct.iter_unpack(">I", data[body:usable]) if count == 4)
        inner = LISTS[kind].get(chunk_id)
        if inner is not None:
            walk(data, body, body_end, chunk_path, inner, found)


def counts_file(path):
    counts = {}
    with open(path) as f:
        for line in f:
            key, value = line.split()
            counts[key] = int(value)
    return counts


def manifest_counts(path):
    """One geometry per group; every greeble is one quad."""
    with open(path) as f:
        text = f.read()
    total = re.search(r"^    greebles (\d+)$", text, re.M)
    if not total:
        fail("%s holds no greeble total" % path)
    return {"quads": int(total.group(1)), "geometries": len(re.findall(r"^        group \{$", text, re.M))}


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = f.read()
    if len(sys.argv) == 4 and sys.argv[2] == "--manifest":
        counts = manifest_counts(sys.argv[3])
    else:
        counts = counts_file(path + ".counts")
    if len(data) < 12:
        fail("file too short")
    form_id, size, form_type = struct.unpack_from(">4sI4s", data, 0)
    if form_id != b"FORM" or form_type != b"VSCS":
        fail("not a FORM of type VSCS")
    if 8 + size + (size % 2) != len(data):
        fail("FORM size %d does not match the file length %d" % (size, len(data)))
    found = {"order": [], "quads": 0}
    walk(data, 12, 8 + size, "FORM", "form", found)
    order = found["order"]
    last_material = max((i for i, c in enumerate(order) if c == "MTRL"), default=-1)
    first_geometry = min((i for i, c in enumerate(order) if c == "GEOM"), default=len(order))
    if last_material > first_geometry:
        fail("a MTRL chunk follows a GEOM chunk")
    if order.count("ROOT") != 1:
        fail("%d ROOT chunks" % order.count("ROOT"))
    actual = {"items": order.count("ITEM"), "geometries": order.count("GEOM"),
              "materials": order.count("MTRL"), "quads": found["quads"]}
    for key, value in counts.items():
        if actual.get(key) != value:
            fail("%s: the file holds %s, the generator reported %d" % (key, actual.get(key), value))
    print("scene_file_walker: %s ok (%s)" % (path, ", ".join("%s %d" % kv for kv in sorted(actual.items()))))


if __name__ == "__main__":
    main()
