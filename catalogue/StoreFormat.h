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
// Beside the catalogue while one command changes it: the bytes that the
// command overwrites, as they were, and the file's size before it.
//
//   offset 0   8 bytes  kJournalMagic
//   offset 8   int64    size of the catalogue file before the change
//   offset 16  int32    number of entries n
//   then n entries: int64 offset, int32 length, that many old bytes
//   then       uint32   CRC-32 of every byte before it
//
// A journal whose length or checksum does not match was cut short while it
// was being written, before the catalogue was touched: it is no journal.

constexpr char kJournalMagic[8] = {'T', 'D', 'A', 'J', 'R', 'N', 'L', '1'};
constexpr size_t kJournalHeadSize = 20;
constexpr size_t kJournalEntryHeadSize = 12;

struct JournalEntry {
    int64_t offset = 0;
    std::vector<uint8_t> bytes;
    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

struct JournalContent {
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

inline std::vector<uint8_t> encodeJournal(const JournalContent& j)
{
    size_t total = kJournalHeadSize + 4;
    for (const JournalEntry& e : j.entries)
        total += kJournalEntryHeadSize + e.bytes.size();
    std::vector<uint8_t> b(total);
    std::memcpy(b.data(), kJournalMagic, sizeof kJournalMagic);
    putI64(&b[8], j.originalSize);
    putI32(&b[16], int32_t(j.entries.size()));
    size_t at = kJournalHeadSize;
    for (const JournalEntry& e : j.entries) {
        putI64(&b[at], e.offset);
        putI32(&b[at + 8], int32_t(e.bytes.size()));
        at += kJournalEntryHeadSize;
        if (!e.bytes.empty())
            std::memcpy(&b[at], e.bytes.data(), e.bytes.size());
        at += e.bytes.size();
    }
    putI32(&b[at], int32_t(journalChecksum(b.data(), at)));
    return b;
}

// False for anything but a whole journal, whatever the bytes.
inline bool decodeJournal(const uint8_t* b, size_t size, JournalContent& out)
{
    if (size < kJournalHeadSize + 4 || std::memcmp(b, kJournalMagic, sizeof kJournalMagic) != 0)
        return false;
    if (uint32_t(getI32(b + size - 4)) != journalChecksum(b, size - 4))
        return false;
    JournalContent j;
    j.originalSize = getI64(b + 8);
    const int32_t n = getI32(b + 16);
    if (j.originalSize < 0 || n < 0)
        return false;
    size_t at = kJournalHeadSize;
    for (int32_t i = 0; i < n; ++i) {
        if (size - 4 - at < kJournalEntryHeadSize)
            return false;
        JournalEntry e;
        e.offset = getI64(b + at);
        const int32_t length = getI32(b + at + 8);
        at += kJournalEntryHeadSize;
        if (e.offset < 0 || length < 0 || size_t(length) > size - 4 - at)
            return false;
        e.bytes.assign(b + at, b + at + length);
        at += size_t(length);
        j.entries.push_back(std::move(e));
    }
    if (at != size - 4)
        return false;
    out = std::move(j);
    return true;
}

} // namespace store
