// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte layout of a catalogue file and of its rollback journal, as
// constants and as encode/decode functions on byte buffers. No file I/O
// here; FORMAT.md tells the same in prose.
//
//   offset 0    StoreHeader, 500 bytes: a 288-byte block (below), then 212
//               bytes that are zero in files we create and never touched again
//   offset 500  slot 0, then slot 1, ... each DataSize bytes; whole slots only
//
// Integers are little-endian two's complement int32.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace store {

constexpr int32_t kHeaderSize = 500;       // offset of slot 0
constexpr int32_t kHeaderBlockSize = 288;  // the part of the header that is read and written
constexpr int32_t kKeyFieldSize = 256;     // the header's Key: length byte + 255 characters
constexpr int32_t kMaxKeySize = 256;       // largest keySize a file may have (the key buffer)
constexpr int32_t kMaxKeyChars = 255;      // a short string holds at most 255 characters
constexpr int32_t kFreeMarkSize = 8;       // FreeSlotMark: byte 0 = 0, bytes 4-7 = next free slot
constexpr int32_t kNoSlot = -1;            // end of the free chain; "no free slot"
constexpr int64_t kMaxOffset = 0x7fffffff; // file offsets are 32-bit signed in this format

// Offsets of the fields inside the 288-byte header block.
namespace hdr {
constexpr int kCurrIndex = 0;
constexpr int kReserved = 4;
constexpr int kKeyPos = 8;
constexpr int kDataSize = 12;
constexpr int kKeySize = 16;
constexpr int kCount = 20;
constexpr int kSlotCount = 24;
constexpr int kFreeHead = 28;
constexpr int kKey = 32; // 256-byte short string
} // namespace hdr

using HeaderBlock = std::array<uint8_t, kHeaderBlockSize>;
using FreeMark = std::array<uint8_t, kFreeMarkSize>;

inline int32_t getI32(const uint8_t* p)
{
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
}

inline void putI32(uint8_t* p, int32_t value)
{
    auto v = static_cast<uint32_t>(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The fields of the 288-byte header block, in file order.
struct StoreHeader {
    int32_t currIndex = 0;
    int32_t reserved = 0;
    int32_t keyPos = 0;
    int32_t dataSize = 0;
    int32_t keySize = 0;
    int32_t count = 0;
    int32_t slotCount = 0;
    int32_t freeHead = 0;
    std::string key; // the characters of the stored short string (at most 255)
    friend bool operator==(const StoreHeader&, const StoreHeader&) = default;
};

// Bytes of Key after its characters are written as zeros.
inline HeaderBlock encodeHeader(const StoreHeader& h)
{
    HeaderBlock b{};
    putI32(&b[hdr::kCurrIndex], h.currIndex);
    putI32(&b[hdr::kReserved], h.reserved);
    putI32(&b[hdr::kKeyPos], h.keyPos);
    putI32(&b[hdr::kDataSize], h.dataSize);
    putI32(&b[hdr::kKeySize], h.keySize);
    putI32(&b[hdr::kCount], h.count);
    putI32(&b[hdr::kSlotCount], h.slotCount);
    putI32(&b[hdr::kFreeHead], h.freeHead);
    size_t n = std::min<size_t>(h.key.size(), kMaxKeyChars);
    b[hdr::kKey] = uint8_t(n);
    if (n)
        std::memcpy(&b[hdr::kKey + 1], h.key.data(), n);
    return b;
}

inline StoreHeader decodeHeader(const uint8_t* b)
{
    StoreHeader h;
    h.currIndex = getI32(b + hdr::kCurrIndex);
    h.reserved = getI32(b + hdr::kReserved);
    h.keyPos = getI32(b + hdr::kKeyPos);
    h.dataSize = getI32(b + hdr::kDataSize);
    h.keySize = getI32(b + hdr::kKeySize);
    h.count = getI32(b + hdr::kCount);
    h.slotCount = getI32(b + hdr::kSlotCount);
    h.freeHead = getI32(b + hdr::kFreeHead);
    // length byte <= 255 and 255 characters fit in the 256-byte field
    h.key.assign(reinterpret_cast<const char*>(b + hdr::kKey + 1), b[hdr::kKey]);
    return h;
}

// The sizes a header or a caller gives can be loaded safely:
// DataSize > 0, 0 < keySize <= 256, keyPos >= 0, key field and free-slot mark
// inside the record.
inline bool layoutUsable(int32_t dataSize, int32_t keySize, int32_t keyPos)
{
    if (dataSize <= 0 || keySize <= 0 || keySize > kMaxKeySize || keyPos < 0)
        return false;
    int64_t ds = dataSize;
    return int64_t(keyPos) + keySize <= ds && int64_t(keyPos) + kFreeMarkSize <= ds;
}

// Offset of slot `slot` (64-bit, so no overflow whatever the inputs).
inline int64_t slotOffset(int32_t slot, int32_t dataSize)
{
    return int64_t(kHeaderSize) + int64_t(slot) * int64_t(dataSize);
}

// Number of whole slots in a file of `fileSize` bytes: 0 below 500 bytes, a
// shorter tail is no slot. Not clamped: the caller checks the range.
inline int64_t wholeSlots(int64_t fileSize, int32_t dataSize)
{
    if (fileSize <= kHeaderSize || dataSize <= 0)
        return 0;
    return (fileSize - kHeaderSize) / dataSize;
}

// FreeSlotMark: byte 0 = 0 (the key length that marks the slot free), bytes
// 1-3 without meaning (written as zeros), bytes 4-7 = next free slot.
inline FreeMark encodeFreeMark(int32_t next)
{
    FreeMark m{};
    putI32(&m[4], next);
    return m;
}

inline bool isFree(const uint8_t* keyField)
{
    return keyField[0] == 0;
}
inline int32_t freeMarkNext(const uint8_t* mark)
{
    return getI32(mark + 4);
}

// The key text that loading takes from a key field of `keySize` bytes read
// from disk: the length byte's count of characters, but never more than the
// keySize - 1 characters that were read (the key buffer is never overrun).
inline std::string_view loadedKeyText(const uint8_t* keyField, int32_t keySize)
{
    size_t n = std::min<size_t>(keyField[0], size_t(keySize > 0 ? keySize - 1 : 0));
    return {reinterpret_cast<const char*>(keyField + 1), n};
}

// --- The rollback journal ------------------------------------------------------
// Beside the catalogue while one command changes it: where the command
// writes, the bytes it overwrites as they were and the bytes it writes, and
// the file's size before it. The old bytes undo the change; the new ones
// tell the file the journal was written for from any other: every byte the
// change touches must be one of the two (see JournalFit.h).
//
//   offset 0   8 bytes  kJournalMagic ("TDAJRNL2")
//   offset 8   int64    size of the catalogue file before the change
//   offset 16  int32    number of entries n
//   then n entries:
//       int64  offset in the catalogue file
//       int32  length L of the change
//       the old bytes: of the L bytes from the offset, those that lay inside
//                      the file before the change (all L, fewer where the
//                      change runs past its old end, none beyond it)
//       the L new bytes
//   then       uint32   CRC-32 of every byte before it
//
// The previous version wrote "TDAJRNL1" journals: the same head, then for
// each entry only an offset, the number of old bytes and the old bytes, with
// no entry for a change wholly past the old end. They are still read.
//
// A journal whose length or checksum does not match was cut short while it
// was being written, before the catalogue was touched: it is no journal.

constexpr char kJournalMagic[8] = {'T', 'D', 'A', 'J', 'R', 'N', 'L', '2'};
constexpr char kJournalMagicV1[8] = {'T', 'D', 'A', 'J', 'R', 'N', 'L', '1'};
constexpr size_t kJournalHeadSize = 20;
constexpr size_t kJournalEntryHeadSize = 12;

struct JournalEntry {
    int64_t offset = 0;
    std::vector<uint8_t> oldBytes; // those inside the file before the change
    std::vector<uint8_t> newBytes; // the change; empty in a journal of version 1, which does not hold them
    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

struct JournalContent {
    int version = 2;
    int64_t originalSize = 0;
    std::vector<JournalEntry> entries;
    friend bool operator==(const JournalContent&, const JournalContent&) = default;
};

inline int64_t getI64(const uint8_t* p)
{
    return int64_t(uint64_t(uint32_t(getI32(p))) | uint64_t(uint32_t(getI32(p + 4))) << 32);
}

inline void putI64(uint8_t* p, int64_t value)
{
    putI32(p, int32_t(uint32_t(uint64_t(value))));
    putI32(p + 4, int32_t(uint32_t(uint64_t(value) >> 32)));
}

inline uint32_t journalChecksum(const uint8_t* data, size_t size)
{
    return uint32_t(crc32_z(crc32_z(0, nullptr, 0), data, size));
}

// How many of a change's `length` bytes from `offset` lay inside a file of
// `originalSize` bytes: the old bytes a journal of version 2 keeps for it.
inline size_t oldLength(int64_t offset, size_t length, int64_t originalSize)
{
    if (offset >= originalSize)
        return 0;
    return size_t(std::min<int64_t>(int64_t(length), originalSize - offset));
}

// A journal in the current layout (version 2), or in that of version 1 when
// `j.version` is 1 (new bytes left out). Each entry's old bytes must be
// oldLength() of its new ones.
inline std::vector<uint8_t> encodeJournal(const JournalContent& j)
{
    const bool v1 = j.version == 1;
    size_t total = kJournalHeadSize + 4;
    for (const JournalEntry& e : j.entries)
        total += kJournalEntryHeadSize + e.oldBytes.size() + (v1 ? 0 : e.newBytes.size());
    std::vector<uint8_t> b(total);
    std::memcpy(b.data(), v1 ? kJournalMagicV1 : kJournalMagic, sizeof kJournalMagic);
    putI64(&b[8], j.originalSize);
    putI32(&b[16], int32_t(j.entries.size()));
    size_t at = kJournalHeadSize;
    for (const JournalEntry& e : j.entries) {
        putI64(&b[at], e.offset);
        putI32(&b[at + 8], int32_t(v1 ? e.oldBytes.size() : e.newBytes.size()));
        at += kJournalEntryHeadSize;
        for (const std::vector<uint8_t>* part : {&e.oldBytes, v1 ? nullptr : &e.newBytes}) {
            if (part && !part->empty())
                std::memcpy(&b[at], part->data(), part->size());
            at += part ? part->size() : 0;
        }
    }
    putI32(&b[at], int32_t(journalChecksum(b.data(), at)));
    return b;
}

// What a file at the journal's place holds, as far as its bytes tell.
enum class JournalBytes {
    Whole,    // a journal, length and checksum matching
    CutShort, // empty, zeros where it begins, or a journal's start without its end
    Foreign,  // anything else: no journal of ours
};

// Whether the bytes begin as a journal of either version does, so far as
// there are bytes.
inline bool startsAsJournal(const uint8_t* b, size_t size)
{
    const size_t n = std::min(size, sizeof kJournalMagic);
    return std::memcmp(b, kJournalMagic, n) == 0 || std::memcmp(b, kJournalMagicV1, n) == 0;
}

// Decodes a whole journal of either version into `out`; anything else says
// how it fails, whatever the bytes.
inline JournalBytes decodeJournal(const uint8_t* b, size_t size, JournalContent& out)
{
    const size_t sector = std::min<size_t>(size, 512);
    if (size == 0 || std::all_of(b, b + sector, [](uint8_t x) { return x == 0; }))
        return JournalBytes::CutShort; // its first sector never reached the disk
    if (!startsAsJournal(b, size))
        return JournalBytes::Foreign;
    if (size < kJournalHeadSize + 4 || uint32_t(getI32(b + size - 4)) != journalChecksum(b, size - 4))
        return JournalBytes::CutShort;
    JournalContent j;
    j.version = std::memcmp(b, kJournalMagic, sizeof kJournalMagic) == 0 ? 2 : 1;
    j.originalSize = getI64(b + 8);
    const int32_t n = getI32(b + 16);
    // A whole journal (its checksum holds) that makes no sense is not ours.
    if (j.originalSize < 0 || n < 0)
        return JournalBytes::Foreign;
    const size_t end = size - 4;
    size_t at = kJournalHeadSize;
    for (int32_t i = 0; i < n; ++i) {
        if (end - at < kJournalEntryHeadSize)
            return JournalBytes::Foreign;
        JournalEntry e;
        e.offset = getI64(b + at);
        const int32_t length = getI32(b + at + 8);
        at += kJournalEntryHeadSize;
        if (e.offset < 0 || length < 0)
            return JournalBytes::Foreign;
        const size_t oldBytes = j.version == 1 ? size_t(length) : oldLength(e.offset, size_t(length), j.originalSize);
        const size_t newBytes = j.version == 1 ? 0 : size_t(length);
        if (oldBytes + newBytes > end - at)
            return JournalBytes::Foreign;
        e.oldBytes.assign(b + at, b + at + oldBytes);
        at += oldBytes;
        e.newBytes.assign(b + at, b + at + newBytes);
        at += newBytes;
        j.entries.push_back(std::move(e));
    }
    if (at != end)
        return JournalBytes::Foreign;
    out = std::move(j);
    return JournalBytes::Whole;
}

} // namespace store
