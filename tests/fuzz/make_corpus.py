#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_tdata into corpus/ (see fuzz_tdata.cpp for
the input layout): a few catalogue files, good and
damaged, each with a sequence of operations."""
import os
import random
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus")
os.makedirs(out, exist_ok=True)


def header(ds, ks, kp, count, slots, free, cur=-1, key=b""):
    h = struct.pack("<8i", cur, 0, kp, ds, ks, count, slots, free)
    h += bytes([len(key)]) + key + bytes(255 - len(key))
    return h + bytes(500 - len(h))


def record(key, ds, kp, fill):
    r = bytearray((fill + i * 13) & 0xFF for i in range(ds))
    r[kp] = len(key)
    r[kp + 1:kp + 1 + len(key)] = key
    return bytes(r)


def freed(r, nxt, kp):
    r = bytearray(r)
    r[kp:kp + 8] = bytes(4) + struct.pack("<i", nxt)
    return bytes(r)


def ops(rng, n):
    return bytes([n]) + bytes(rng.randrange(256) for _ in range(4 * n))


def seed(name, cfg, sizes, opbytes, file=b""):
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes([cfg]) + bytes(sizes) + opbytes + file)


rng = random.Random(1)
L0 = 0 << 3
dup_error, dup_accept, dup_ignore, with_file = 2, 1, 0, 4

seed("new_file", dup_error | L0, (0, 0, 0), ops(rng, 40))
recs = [record(b"Board nr %d" % i, 268, 0, i) for i in range(6)]
seed("good_file", dup_error | with_file | L0, (0, 0, 0), ops(rng, 40),
     header(268, 21, 0, 5, 6, 2) + recs[0] + recs[1] + freed(recs[2], 4, 0) + recs[3] + freed(recs[4], -1, 0) + recs[5])
seed("stale_chain", dup_error | with_file | L0, (0, 0, 0), ops(rng, 30),
     header(268, 21, 0, 3, 3, 1) + recs[0] + recs[1] + freed(recs[2], 0, 0) + b"tail")
seed("zero_header", dup_error | with_file | L0, (0, 0, 0), ops(rng, 30),
     bytes(500) + recs[0] + freed(recs[1], -1, 0) + recs[2])
seed("hostile_keysize", dup_error | with_file | L0, (0, 0, 0), ops(rng, 10),
     header(1000, 300, 0, 1, 1, -1) + bytes(1000))
seed("case_twins_accept", dup_accept | with_file | L0, (0, 0, 0), ops(rng, 30),
     header(268, 21, 0, 2, 2, -1) + record(b"board nr 1", 268, 0, 1) + record(b"BOARD NR 1", 268, 0, 2))
r64 = [record(b"k%d" % i, 64, 40, i) for i in range(4)]
seed("layout_64_16_40", dup_ignore | with_file | (1 << 3), (0, 0, 0), ops(rng, 40),
     header(64, 16, 40, 4, 4, -1) + b"".join(r64))
seed("free_layout", dup_error | (3 << 3), (20, 9, 5), ops(rng, 40))
seed("small_file", dup_error | with_file | L0, (0, 0, 0), ops(rng, 20), bytes(300))
