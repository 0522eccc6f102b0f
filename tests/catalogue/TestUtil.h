// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "catalogue/StoreFormat.h"
#include "catalogue/Tdata.h"
#include "tests/catalogue/MemoryFileSystem.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testutil {

using Bytes = std::vector<uint8_t>;

// A record of `size` bytes: the key as a short string at keyPos, every other
// byte a pattern from `seed`.
inline Bytes record(const std::string& key, uint32_t seed, int32_t size = 268, int32_t keyPos = 0)
{
    Bytes r(static_cast<size_t>(size));
    uint32_t x = seed * 2654435761u + 12345u;
    for (auto& b : r) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    r[size_t(keyPos)] = uint8_t(key.size());
    for (size_t i = 0; i < key.size(); ++i)
        r[size_t(keyPos) + 1 + i] = uint8_t(key[i]);
    return r;
}

// A little-endian int32 at a byte offset, written and read without the
// format's own code, so that a test states the offsets itself.
inline void putLE32(Bytes& b, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}
inline int32_t le32(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(b[at + size_t(i)]) << (8 * i);
    return int32_t(v);
}

inline Bytes slice(const Bytes& b, int64_t offset, size_t n)
{
    return Bytes(b.begin() + offset, b.begin() + offset + int64_t(n));
}

// A file image: header block (rest of the 500 bytes zero), then the slots.
inline Bytes image(const store::StoreHeader& h, const std::vector<Bytes>& records)
{
    Bytes f(store::kHeaderSize, 0);
    auto block = store::encodeHeader(h);
    std::copy(block.begin(), block.end(), f.begin());
    for (auto& s : records)
        f.insert(f.end(), s.begin(), s.end());
    return f;
}

inline store::StoreHeader header(int32_t dataSize, int32_t keySize, int32_t keyPos, int32_t count, int32_t slotCount,
                                 int32_t freeHead)
{
    store::StoreHeader h;
    h.currIndex = -1;
    h.keyPos = keyPos;
    h.dataSize = dataSize;
    h.keySize = keySize;
    h.count = count;
    h.slotCount = slotCount;
    h.freeHead = freeHead;
    return h;
}

// A free slot: the record's bytes with the mark at keyPos.
inline Bytes freed(Bytes r, int32_t next, int32_t keyPos = 0)
{
    auto m = store::encodeFreeMark(next);
    std::copy(m.begin(), m.end(), r.begin() + keyPos);
    return r;
}

// Where the main window's settings put the catalogue.
inline const std::string kPath = "./board2.TDA";

// A fixed locale, so the expected key order does not depend on the machine.
inline const catalogue::Collation& collation()
{
    static const catalogue::Collation c("en_US");
    return c;
}

// The main window's settings.
inline void setUp(Tdata& t, TDuplicates dup = dupError)
{
    t.setDupkeys(dup);
    t.setKeyPos(0);
    t.setFilename(".\\board2");
    t.setDataSize(268);
    t.setKeySize(21);
}

inline std::string keyOf(const Bytes& r, int32_t keyPos = 0)
{
    return std::string(reinterpret_cast<const char*>(&r[size_t(keyPos) + 1]), r[size_t(keyPos)]);
}

// The record at `index`, or nothing if Get refuses.
inline Bytes getRecord(Tdata& t, int32_t index)
{
    Bytes b(size_t(t.DataSize()));
    if (!t.Get(index, b.data()))
        return {};
    return b;
}

// The common start of a case: a Tdata with the main window's settings over a
// fresh memory file system, which may already hold `file` at kPath. Open is
// left to the case, so that the case checks it.
struct MemoryTdata {
    fake::MemoryFileSystem fs; // declared first: t closes its file in here when destroyed
    Tdata t;

    explicit MemoryTdata(TDuplicates dup = dupError) : t(fs, collation()) { setUp(t, dup); }
    explicit MemoryTdata(Bytes file, TDuplicates dup = dupError) : MemoryTdata(dup) { fs.put(kPath, std::move(file)); }
};

} // namespace testutil
