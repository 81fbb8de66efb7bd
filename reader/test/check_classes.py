#!/usr/bin/env python3
"""Checks the reader's class files for a CLDC 1.0 / MIDP 1.0 phone.

  check_classes.py <folder of .class files> <API list>

Every class must be version 45.3, carry StackMap attributes wherever control flow branches (the
CLDC preverifier's output), use no floating point and no subroutines (jsr/ret), and refer to no
class or member outside its own classes and the API list.
"""
import os
import struct
import sys

BRANCHES = set(range(0x99, 0xA8)) | {0xAA, 0xAB, 0xC6, 0xC7, 0xC8}
SUBROUTINES = {0xA8, 0xA9, 0xC9}
FLOATS = (set(range(0x0B, 0x10)) | {0x17, 0x18} | set(range(0x22, 0x2A)) | {0x30, 0x31, 0x38, 0x39}
          | set(range(0x43, 0x4B)) | {0x51, 0x52, 0x62, 0x63, 0x66, 0x67, 0x6A, 0x6B, 0x6E, 0x6F, 0x72,
                                      0x73, 0x76, 0x77, 0x86, 0x87, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E,
                                      0x8F, 0x90, 0x95, 0x96, 0x97, 0x98, 0xAE, 0xAF})
OPERANDS = {}
for op in [0x10, 0x12, 0x15, 0x16, 0x17, 0x18, 0x19, 0x36, 0x37, 0x38, 0x39, 0x3A, 0xA9, 0xBC]:
    OPERANDS[op] = 1
for op in [0x11, 0x13, 0x14, 0x84, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xBB, 0xBD, 0xC0, 0xC1,
           0xC6, 0xC7] + list(range(0x99, 0xA9)):
    OPERANDS[op] = 2
OPERANDS[0xC5] = 3
for op in [0xB9, 0xBA, 0xC8, 0xC9]:
    OPERANDS[op] = 4


class ClassFile:
    def __init__(self, data):
        self.data = data
        self.at = 0
        if self.u4() != 0xCAFEBABE:
            raise ValueError("not a class file")
        self.minor, self.major = self.u2(), self.u2()
        self.pool = [None]
        count = self.u2()
        while len(self.pool) < count:
            tag = self.u1()
            if tag == 1:
                n = self.u2()
                self.pool.append(("utf8", self.take(n).decode("utf-8", "replace")))
            elif tag in (3, 4):
                self.pool.append(("int" if tag == 3 else "float", self.u4()))
            elif tag in (5, 6):
                self.pool.append(("long" if tag == 5 else "double", self.take(8)))
                self.pool.append(None)
            elif tag in (7, 8):
                self.pool.append(("class" if tag == 7 else "string", self.u2()))
            elif tag in (9, 10, 11, 12):
                self.pool.append(({9: "field", 10: "method", 11: "imethod", 12: "nat"}[tag], self.u2(), self.u2()))
            else:
                raise ValueError("constant tag %d (not in a 45.3 class file)" % tag)
        self.u2()
        self.name = self.class_name(self.u2())
        sup = self.u2()
        self.super = self.class_name(sup) if sup else None
        self.interfaces = [self.class_name(self.u2()) for _ in range(self.u2())]
        self.fields = [self.member() for _ in range(self.u2())]
        self.methods = [self.member() for _ in range(self.u2())]

    def u1(self):
        self.at += 1
        return self.data[self.at - 1]

    def u2(self):
        self.at += 2
        return struct.unpack(">H", self.data[self.at - 2:self.at])[0]

    def u4(self):
        self.at += 4
        return struct.unpack(">I", self.data[self.at - 4:self.at])[0]

    def take(self, n):
        self.at += n
        return self.data[self.at - n:self.at]

    def utf8(self, i):
        return self.pool[i][1]

    def class_name(self, i):
        return self.utf8(self.pool[i][1])

    def member(self):
        self.u2()
        name, desc = self.utf8(self.u2()), self.utf8(self.u2())
        attrs = {}
        for _ in range(self.u2()):
            attrs.setdefault(self.utf8(self.u2()), []).append(self.take(self.u4()))
        return name, desc, attrs


def code_faults(where, code):
    """Walks a Code attribute: (faults, branches?)."""
    faults = []
    max_stack, max_locals, length = struct.unpack(">HHI", code[:8])
    body = code[8:8 + length]
    rest = code[8 + length:]
    handlers = struct.unpack(">H", rest[:2])[0]
    attrs = rest[2 + 8 * handlers:]
    pc, branches = 0, handlers > 0
    while pc < len(body):
        op = body[pc]
        if op in FLOATS:
            faults.append("%s: floating-point instruction 0x%02x at %d" % (where, op, pc))
        if op in SUBROUTINES:
            faults.append("%s: subroutine instruction 0x%02x at %d" % (where, op, pc))
        if op in BRANCHES:
            branches = True
        if op == 0xAA:
            p = pc + 1 + (3 - pc % 4)
            low, high = struct.unpack(">ii", body[p + 4:p + 12])
            pc = p + 12 + 4 * (high - low + 1)
        elif op == 0xAB:
            p = pc + 1 + (3 - pc % 4)
            pairs = struct.unpack(">i", body[p + 4:p + 8])[0]
            pc = p + 8 + 8 * pairs
        elif op == 0xC4:
            pc += 6 if body[pc + 1] == 0x84 else 4
        else:
            pc += 1 + OPERANDS.get(op, 0)
    return faults, branches, attrs


def code_attribute_names(cf, attrs):
    names = []
    count = struct.unpack(">H", attrs[:2])[0]
    at = 2
    for _ in range(count):
        name, size = struct.unpack(">HI", attrs[at:at + 6])
        names.append(cf.utf8(name))
        at += 6 + size
    return names


def load_api(path):
    classes, members, supers = set(), set(), {}
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if ":" in line:
            members.add(line)
        else:
            parts = line.split()
            classes.add(parts[0])
            if len(parts) == 3 and parts[1] == "extends":
                supers[parts[0]] = parts[2]
    return classes, members, supers


def element_class(name):
    while name.startswith("["):
        name = name[1:]
    if name.startswith("L") and name.endswith(";"):
        return name[1:-1]
    return None if len(name) == 1 else name


def main():
    folder, api_path = sys.argv[1], sys.argv[2]
    classes, members, supers = load_api(api_path)
    files = sorted(f for f in os.listdir(folder) if f.endswith(".class"))
    if "Reader.class" not in files:
        print("no Reader.class")
        return 1
    parsed = {}
    faults = []
    for f in files:
        cf = ClassFile(open(os.path.join(folder, f), "rb").read())
        parsed[cf.name] = cf
        if (cf.major, cf.minor) != (45, 3):
            faults.append("%s: version %d.%d, not 45.3" % (f, cf.major, cf.minor))
    own = set(parsed)
    declared = {(c.name, n, d) for c in parsed.values() for n, d, _ in c.fields + c.methods}

    def resolves(cls, name, desc):
        seen = set()
        while cls and cls not in seen:
            seen.add(cls)
            if cls in own:
                if (cls, name, desc) in declared:
                    return True
                cls = parsed[cls].super
                continue
            if "%s.%s:%s" % (cls, name, desc) in members:
                return True
            cls = supers.get(cls)
        return False

    stackmaps = 0
    for cf in parsed.values():
        for n, d, attrs in cf.fields + cf.methods:
            for code in attrs.get("Code", []):
                where = "%s.%s%s" % (cf.name, n, d)
                fs, branches, sub = code_faults(where, code)
                faults += fs
                names = code_attribute_names(cf, sub)
                stackmaps += names.count("StackMap")
                if branches and "StackMap" not in names:
                    faults.append("%s: branches without a StackMap attribute" % where)
        for i, entry in enumerate(cf.pool):
            if not entry:
                continue
            kind = entry[0]
            if kind in ("float", "double"):
                faults.append("%s: floating-point constant" % cf.name)
            elif kind == "class":
                name = element_class(cf.utf8(entry[1]))
                if name and name not in own and name not in classes:
                    faults.append("%s: refers to class %s, not in CLDC 1.0 / MIDP 1.0" % (cf.name, name))
            elif kind in ("field", "method", "imethod"):
                owner = element_class(cf.class_name(entry[1]))
                nat = cf.pool[entry[2]]
                name, desc = cf.utf8(nat[1]), cf.utf8(nat[2])
                if owner and owner not in own or owner in own and (owner, name, desc) not in declared:
                    if not resolves(owner, name, desc):
                        faults.append("%s: refers to %s.%s:%s, not in CLDC 1.0 / MIDP 1.0" % (cf.name, owner, name, desc))
    if stackmaps == 0:
        faults.append("no StackMap attribute at all: not preverified")
    for f in faults:
        print(f)
    print("%d classes, %d StackMap attributes, %d faults" % (len(parsed), stackmaps, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
