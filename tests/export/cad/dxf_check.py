"""Reads a DXF drawing with ezdxf as a strict reader would and reports.

Prints one line per problem ("PROBLEM ...") and one line per model-space
entity ("ENTITY <type> <handle> <layer> <vertex count or radius>"), then
"LAYOUTS" with the layout names.  Exits 0 when the drawing loads.
Problems looked for: anything ezdxf's audit reports or repairs, a handle
defined twice, a handle seed not above every handle in use, a table whose
entry count differs from its records, and a pointer (owner, reactor,
dictionary entry, block record, layout, plot style) to a handle that the
drawing does not define.
"""
import sys

import ezdxf


def raw_pairs(path):
    with open(path, "rb") as f:
        data = f.read()
    assert b"\r\n" in data, "lines end in CR LF"
    lines = data.decode("cp1252").split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def structural_problems(pairs):
    problems = []
    defined = {}
    header_end = pairs.index((0, "ENDSEC"))  # in the header, group 5 is the seed
    for i, (code, value) in enumerate(pairs):
        if i > header_end and code in (5, 105):
            h = int(value, 16)
            if h in defined:
                problems.append("handle %s defined twice" % value)
            defined[h] = value
    seed = None
    for i, (code, value) in enumerate(pairs):
        if code == 9 and value == "$HANDSEED":
            seed = int(pairs[i + 1][1], 16)
    if seed is None or seed <= max(defined):
        problems.append("handle seed %s not above the largest handle %X" % (seed, max(defined)))
    for code, value in pairs:
        if code in (330, 340, 350, 360, 390) and value != "0" and int(value, 16) not in defined:
            problems.append("pointer %d to %s, which is not defined" % (code, value))
    # Table entry counts.
    i = 0
    while i < len(pairs):
        if pairs[i] == (0, "TABLE"):
            name = pairs[i + 1][1]
            j = i + 1
            count = None
            while pairs[j][0] != 0:
                if pairs[j][0] == 70 and count is None:
                    count = int(pairs[j][1])
                j += 1
            records = 0
            while pairs[j] != (0, "ENDTAB"):
                if pairs[j][0] == 0:
                    records += 1
                j += 1
            if count != records:
                problems.append("table %s counts %s but holds %d" % (name, count, records))
            i = j
        i += 1
    return problems


def main(path):
    for p in structural_problems(raw_pairs(path)):
        print("PROBLEM", p)
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for e in auditor.errors:
        print("PROBLEM audit error", e.code, e.message)
    for e in auditor.fixes:
        print("PROBLEM audit fix", e.code, e.message)
    for e in doc.modelspace():
        if e.dxftype() == "LWPOLYLINE":
            extra = "%d %s" % (len(e), " ".join("%g,%g" % (p[0], p[1]) for p in e.get_points("xy")))
        elif e.dxftype() == "CIRCLE":
            extra = "%g,%g r%g" % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius)
        else:
            extra = ""
        print("ENTITY", e.dxftype(), e.dxf.handle, "[%s]" % e.dxf.layer, extra)
    print("LAYOUTS", " ".join(doc.layouts.names()))


if __name__ == "__main__":
    main(sys.argv[1])
