#!/usr/bin/env python3
"""Writes a large generated header for trying the analyser on a very large result.

    make_big_header.py OUTPUT [CLASSES]

Each class is one line of about 97 bytes with a constructor, two methods and
an attribute; the default of 514,008 classes gives a header of about 50 MB.
The file is made where it is needed, never checked in.
"""
import sys


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    path = sys.argv[1]
    classes = int(sys.argv[2]) if len(sys.argv) > 2 else 514008
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("#pragma once\n")
        for i in range(classes):
            out.write("class C%06d { public: C%06d(); int Get() const; void Set(int value); private: int m_value; };\n"
                      % (i, i))
    return 0


if __name__ == "__main__":
    sys.exit(main())
