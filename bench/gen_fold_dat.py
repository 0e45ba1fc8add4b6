#!/usr/bin/env python3
"""Write a ClrMamePro DAT that makes duplicate folding work hard (deterministic).

Shapes:
  roms   one set holding COUNT ROMs (default 40,000), names repeating in
         groups of GROUP (default COUNT: all of one name), each with its own
         size and CRC, so that no two fold
  sets   COUNT sets (default 800) of the same name, each holding 50 ROMs of
         its own

usage: gen_fold_dat.py OUT SHAPE [COUNT] [GROUP]
"""
import random
import sys

out, shape = sys.argv[1], sys.argv[2]
count = int(sys.argv[3]) if len(sys.argv) > 3 else (40000 if shape == "roms" else 800)
group = int(sys.argv[4]) if len(sys.argv) > 4 else count
rnd = random.Random(20261213)


def rom(name):
    return "\trom ( name %s size %d crc %08x )\n" % (name, rnd.randint(1, 1 << 20), rnd.getrandbits(32) | 1)


with open(out, "w", newline="\n") as f:
    f.write('clrmamepro (\n\tname "fold bench"\n)\n\n')
    if shape == "roms":
        f.write("game (\n\tname big\n")
        for i in range(count):
            f.write(rom("r%05d.bin" % (i // group)))
        f.write(")\n")
    elif shape == "sets":
        for s in range(count):
            f.write("game (\n\tname same\n")
            for i in range(50):
                f.write(rom("s%03dr%02d.bin" % (s, i)))
            f.write(")\n\n")
    else:
        sys.exit("unknown shape: " + shape)
