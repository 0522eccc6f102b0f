#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpus of fuzz_tdata into corpus/ (see fuzz_tdata.cpp for
the input layout): a few catalogue files, good and damaged, some with the
journal a command cut short left beside them, each with a sequence of
operations. Also writes the crafted journals of regressions/: journals
with a valid checksum that no command could have written for the file
beside them, each of which once destroyed designs."""
import os
import random
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus")
regressions = os.path.join(here, "regressions")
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


def seed(name, cfg, sizes, opbytes, file=b"", journal=None, where=out):
    if journal is not None:
        cfg |= with_journal
        opbytes += struct.pack("<H", len(journal)) + journal
    with open(os.path.join(where, name), "wb") as f:
        f.write(bytes([cfg]) + bytes(sizes) + opbytes + file)


def journal(version, original_size, entries):
    """entries: (offset, old bytes, new bytes); version 1 keeps no new bytes."""
    b = (b"TDAJRNL2" if version == 2 else b"TDAJRNL1") + struct.pack("<qi", original_size, len(entries))
    for offset, old, new in entries:
        if version == 1:
            b += struct.pack("<qi", offset, len(old)) + old
        else:
            b += struct.pack("<qi", offset, len(new)) + old + new
    return b + struct.pack("<I", zlib.crc32(b))


rng = random.Random(1)
L0 = 0 << 3
dup_error, dup_accept, dup_ignore, with_file = 2, 1, 0, 4
with_journal = 0x20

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

# Commands cut short on a catalogue of three designs: the journal written,
# the record (or free mark) written, the header not yet.
three = [record(b"Board nr %d" % i, 268, 0, 10 + i) for i in range(3)]
old_header = header(268, 21, 0, 3, 3, -1)[:288]
catalogue3 = header(268, 21, 0, 3, 3, -1) + b"".join(three)
added = record(b"Board nr 3", 268, 0, 99)
put = record(b"Board nr 1", 268, 0, 77)
add_journal = [(1304, b"", added), (0, old_header, header(268, 21, 0, 4, 4, -1, 3)[:288])]
put_journal = [(768, three[1], put), (0, old_header, header(268, 21, 0, 3, 3, -1, 1)[:288])]
delete_journal = [(768, three[1][:8], bytes(4) + struct.pack("<i", -1)),
                  (0, old_header, header(268, 21, 0, 2, 3, 1, 0)[:288])]
seed("leftover_add", dup_error | with_file, (0, 0, 0), ops(rng, 20), catalogue3 + added,
     journal(2, len(catalogue3), add_journal))
seed("leftover_put", dup_error | with_file, (0, 0, 0), ops(rng, 20),
     catalogue3[:768] + put + catalogue3[1036:], journal(2, len(catalogue3), put_journal))
seed("leftover_delete_version_1", dup_error | with_file, (0, 0, 0), ops(rng, 20),
     catalogue3[:768] + delete_journal[0][2] + catalogue3[776:],
     journal(1, len(catalogue3), [(o, old, b"") for o, old, _ in delete_journal]))

# The crafted journals, each beside a catalogue of ten designs, which they
# once cut short or overwrote. The operations stay few: the Open is what
# they show.
ten = [record(b"Board nr %d" % i, 268, 0, 50 + i) for i in range(10)]
catalogue10 = header(268, 21, 0, 10, 10, -1) + b"".join(ten)
hdr10 = catalogue10[:288]
quiet = bytes([2, 3, 0, 0, 0, 5, 0, 0, 0])  # two operations: Get, Next
for version in (1, 2):
    v = "" if version == 1 else "_version_2"
    old_add = [(o, old, new) for o, old, new in add_journal if version == 2 or old]
    seed("journal_of_another_catalogue" + v, dup_error | with_file, (0, 0, 0), quiet, catalogue10,
         journal(version, len(catalogue3), old_add), regressions)
    seed("journal_original_size_0" + v, dup_error | with_file, (0, 0, 0), quiet, catalogue10,
         journal(version, 0, [(0, hdr10 if version == 1 else b"", hdr10)]), regressions)
    seed("journal_original_size_2_40" + v, dup_error | with_file, (0, 0, 0), quiet, catalogue10,
         journal(version, 1 << 40, [(0, hdr10, hdr10)]), regressions)
    # Its old bytes free slot 1 under a header that counts its design: the
    # file holds its new bytes, so every sector fits, but no command starts
    # from that state.
    seed("journal_old_free_slot_under_its_count" + v, dup_error | with_file, (0, 0, 0), quiet, catalogue10,
         journal(version, len(catalogue10), [(768, freed(ten[1], -1, 0), ten[1]), (0, hdr10, hdr10)]),
         regressions)
    seed("journal_entry_over_live_records" + v, dup_error | with_file, (0, 0, 0), quiet, catalogue10,
         journal(version, len(catalogue10), [(0, hdr10, hdr10), (500, bytes(10 * 268), catalogue10[500:])]),
         regressions)
