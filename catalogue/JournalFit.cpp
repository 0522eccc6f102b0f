// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/JournalFit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace catalogue {
namespace {

using Bytes = std::vector<uint8_t>;

// A torn write leaves whole sectors of it: each is old or new.
constexpr int64_t kSector = 512;

bool allZero(const uint8_t* b, size_t n)
{
    return std::all_of(b, b + n, [](uint8_t x) { return x == 0; });
}

bool sameLayout(const store::StoreHeader& a, const store::StoreHeader& b)
{
    return a.dataSize == b.dataSize && a.keySize == b.keySize && a.keyPos == b.keyPos;
}

int readRange(File& file, int64_t offset, size_t size, Bytes& out)
{
    out.resize(size);
    return size ? file.readAt(offset, out.data(), size) : 0;
}

// The change a journal describes, as Add, Put and Delete make it.
struct Shape {
    enum Record { None, Slot, Mark };
    const store::JournalEntry* header = nullptr;
    const store::JournalEntry* record = nullptr;
    Record kind = None;
    int32_t slot = -1;
    bool appends = false;      // the record goes at the end of the file
    store::StoreHeader old;    // the header before the change
    bool oldIsZero = false;    // a file whose run ended before its first store
    store::StoreHeader layout; // the record layout of the change
    int64_t slotsAfter = 0;    // whole slots in the file after the change
    int64_t newEnd = 0;        // the file's size after the change
};

size_t changeLength(const store::JournalContent& j, const store::JournalEntry& e)
{
    return j.version == 1 ? e.oldBytes.size() : e.newBytes.size();
}

// The record layout: the one the change wrote into the header (version 2),
// else the old header's, else the file's own, else the caller's.
bool findLayout(const store::JournalContent& j, Shape& s, const uint8_t* fileHeader,
                const store::StoreHeader& callerLayout)
{
    if (j.version == 2) {
        s.layout = store::decodeHeader(s.header->newBytes.data());
    } else if (!s.oldIsZero) {
        s.layout = s.old;
    } else {
        s.layout = store::decodeHeader(fileHeader);
        if (!store::layoutUsable(s.layout.dataSize, s.layout.keySize, s.layout.keyPos))
            s.layout = callerLayout;
    }
    if (!store::layoutUsable(s.layout.dataSize, s.layout.keySize, s.layout.keyPos))
        return false;
    // No command changes the record layout.
    return s.oldIsZero || sameLayout(s.old, s.layout);
}

// The entry changing a record or free mark: which, and where.
bool classifyRecord(const store::JournalContent& j, Shape& s)
{
    const store::JournalEntry& e = *s.record;
    const int32_t ds = s.layout.dataSize;
    const int64_t whole = store::wholeSlots(j.originalSize, ds);
    const int64_t length = int64_t(changeLength(j, e));
    const int64_t rel = e.offset - store::kHeaderSize;
    if (rel >= 0 && rel % ds == 0 && rel / ds <= whole) {
        const int64_t slot = rel / ds;
        // Version 1 keeps only what lay inside the file: a record written at
        // the end there is the tail it overwrote.
        const int64_t expected = j.version == 2 || slot < whole ? ds : j.originalSize - e.offset;
        if (length == expected && expected > 0 && e.offset + ds <= store::kMaxOffset + 1) {
            s.kind = Shape::Slot;
            s.slot = int32_t(slot);
            s.appends = slot == whole;
            return true;
        }
    }
    const int64_t markRel = rel - s.layout.keyPos;
    if (markRel >= 0 && markRel % ds == 0 && markRel / ds < whole && length == store::kFreeMarkSize) {
        s.kind = Shape::Mark;
        s.slot = int32_t(markRel / ds);
        return true;
    }
    return false;
}

bool readShape(const store::JournalContent& j, const uint8_t* fileHeader, const store::StoreHeader& callerLayout,
               Shape& s)
{
    if (j.originalSize < store::kHeaderBlockSize || j.originalSize > store::kMaxOffset + 1)
        return false;
    for (const store::JournalEntry& e : j.entries) {
        const store::JournalEntry*& which = e.offset == 0 ? s.header : s.record;
        if (which)
            return false; // one header, one record or mark
        which = &e;
    }
    if (!s.header || changeLength(j, *s.header) != size_t(store::kHeaderBlockSize))
        return false;
    s.old = store::decodeHeader(s.header->oldBytes.data());
    s.oldIsZero = allZero(s.header->oldBytes.data(), s.header->oldBytes.size());
    if (!findLayout(j, s, fileHeader, callerLayout))
        return false;
    const int64_t whole = store::wholeSlots(j.originalSize, s.layout.dataSize);
    if (s.record) {
        if (!classifyRecord(j, s))
            return false;
    } else {
        // Only version 1 leaves out a record appended at or past the old end.
        if (j.version != 1 || store::slotOffset(0, s.layout.dataSize) + whole * s.layout.dataSize < j.originalSize)
            return false;
        s.appends = true;
        s.slot = int32_t(whole);
    }
    s.slotsAfter = whole + (s.appends ? 1 : 0);
    s.newEnd = s.appends ? store::slotOffset(0, s.layout.dataSize) + s.slotsAfter * s.layout.dataSize : j.originalSize;
    return true;
}

// Version 2: each sector of the bytes the change touches is old or new.
bool entryMatches(const store::JournalEntry& e, int64_t originalSize, const Bytes& now)
{
    size_t i = 0;
    while (i < now.size()) {
        const int64_t at = e.offset + int64_t(i);
        int64_t next = (at / kSector + 1) * kSector;
        if (at < originalSize)
            next = std::min(next, originalSize);
        const size_t end = std::min(now.size(), size_t(next - e.offset));
        const uint8_t* piece = now.data() + i;
        const size_t n = end - i;
        const bool isNew = std::memcmp(piece, e.newBytes.data() + i, n) == 0;
        const bool ok =
            at < originalSize ? isNew || std::memcmp(piece, e.oldBytes.data() + i, n) == 0 : isNew || allZero(piece, n);
        if (!ok)
            return false;
        i = end;
    }
    return true;
}

bool contentFitsV2(const store::JournalContent& j, File& file, int64_t fileSize, int& error)
{
    Bytes now;
    for (const store::JournalEntry& e : j.entries) {
        const int64_t present = std::clamp<int64_t>(fileSize - e.offset, 0, int64_t(e.newBytes.size()));
        if ((error = readRange(file, e.offset, size_t(present), now)))
            return false;
        if (!entryMatches(e, j.originalSize, now))
            return false;
    }
    return true;
}

// The old record or mark is one the command can start from: Delete frees
// a record in use, Put writes over one, and Add takes a free slot only as
// the head of the chain the old header names.
bool oldRecordFits(const Shape& s)
{
    if (s.appends)
        return true;
    const store::JournalEntry& r = *s.record;
    if (s.kind == Shape::Mark)
        return !store::isFree(r.oldBytes.data());
    if (!store::isFree(r.oldBytes.data() + s.layout.keyPos))
        return true;
    return !s.oldIsZero && s.old.freeHead == s.slot;
}

// The header `h` is the one the change writes from its old state: the same
// layout, Count one up (Add) or down (Delete) or as it was (Put), the slot
// count of the file after it, and the free chain's head as the command
// leaves it. An old header of zeros foretells no Count nor chain.
bool headerFollows(const Shape& s, const uint8_t* header)
{
    const store::StoreHeader h = store::decodeHeader(header);
    if (s.oldIsZero)
        return sameLayout(h, s.layout) && h.slotCount == s.slotsAfter;
    if (std::memcmp(header + store::hdr::kReserved, s.header->oldBytes.data() + store::hdr::kReserved,
                    store::hdr::kCount - store::hdr::kReserved) != 0)
        return false;
    int32_t count = s.old.count;
    bool freeHeadFits = false;
    const store::JournalEntry* r = s.record;
    if (s.appends) {
        count += 1;
        freeHeadFits = h.freeHead == store::kNoSlot;
    } else if (s.kind == Shape::Mark) {
        count -= 1;
        freeHeadFits = h.freeHead == s.slot;
    } else if (store::isFree(r->oldBytes.data() + s.layout.keyPos)) { // Add into a free slot
        count += 1;
        freeHeadFits = h.freeHead == store::freeMarkNext(r->oldBytes.data() + s.layout.keyPos);
    } else { // Put: the free chain as Open found it, or dropped
        freeHeadFits = h.freeHead == s.old.freeHead || h.freeHead == store::kNoSlot;
    }
    return freeHeadFits && h.count == count && h.slotCount == s.slotsAfter;
}

// Version 2: the new bytes are those the command writes: a record with a
// key where Add stores one, a free mark naming the chain's old head (or
// none, the chain dropped) where Delete frees one, and their header.
bool changeFollowsV2(const Shape& s)
{
    if (!headerFollows(s, s.header->newBytes.data()))
        return false;
    if (s.kind == Shape::Mark) {
        const uint8_t* mark = s.record->newBytes.data();
        return store::isFree(mark) && (store::freeMarkNext(mark) == store::kNoSlot ||
                                       (!s.oldIsZero && store::freeMarkNext(mark) == s.old.freeHead));
    }
    const bool adds = s.appends || store::isFree(s.record->oldBytes.data() + s.layout.keyPos);
    return !adds || !store::isFree(s.record->newBytes.data() + s.layout.keyPos);
}

// Version 1: the header is the old one, or the one the change writes in
// every field it foretells.
bool headerFitsV1(const Shape& s, const Bytes& now)
{
    return std::memcmp(now.data(), s.header->oldBytes.data(), now.size()) == 0 || headerFollows(s, now.data());
}

// Version 1: the record or mark is the old one or one the change could write.
bool recordFitsV1(const Shape& s, const Bytes& now)
{
    const store::JournalEntry& r = *s.record;
    if (now.size() >= r.oldBytes.size() && std::memcmp(now.data(), r.oldBytes.data(), r.oldBytes.size()) == 0)
        return true;
    if (s.kind == Shape::Mark) // a free mark naming the head of the chain as it was
        return store::isFree(now.data()) && (s.oldIsZero || store::freeMarkNext(now.data()) == s.old.freeHead ||
                                             store::freeMarkNext(now.data()) == store::kNoSlot);
    // a record with a key, where one was written
    return size_t(s.layout.keyPos) < now.size() && !store::isFree(now.data() + s.layout.keyPos);
}

bool contentFitsV1(const Shape& s, File& file, int64_t fileSize, int& error)
{
    Bytes now;
    if ((error = readRange(file, 0, size_t(store::kHeaderBlockSize), now)))
        return false;
    if (!headerFitsV1(s, now))
        return false;
    if (!s.record)
        return true;
    const int64_t length = s.kind == Shape::Mark ? store::kFreeMarkSize : s.layout.dataSize;
    const int64_t present = std::clamp<int64_t>(fileSize - s.record->offset, 0, length);
    if ((error = readRange(file, s.record->offset, size_t(present), now)))
        return false;
    return recordFitsV1(s, now);
}

} // namespace

bool journalFits(const store::JournalContent& journal, File& file, const store::StoreHeader& callerLayout, int& error)
{
    error = 0;
    int64_t size = 0;
    if ((error = file.size(size)))
        return false;
    if (size < journal.originalSize || size < store::kHeaderBlockSize)
        return false; // no command shortens the file
    Bytes header;
    if ((error = readRange(file, 0, size_t(store::kHeaderBlockSize), header)))
        return false;
    Shape shape;
    if (!readShape(journal, header.data(), callerLayout, shape) || size > shape.newEnd)
        return false;
    // A file shorter than its header grows zeros up to the record appended.
    if (shape.appends) {
        const int64_t gapEnd = std::min(size, store::slotOffset(shape.slot, shape.layout.dataSize));
        Bytes gap;
        if (gapEnd > journal.originalSize &&
            ((error = readRange(file, journal.originalSize, size_t(gapEnd - journal.originalSize), gap)) ||
             !allZero(gap.data(), gap.size())))
            return false;
    }
    if (shape.record && !oldRecordFits(shape))
        return false;
    if (journal.version == 2)
        return changeFollowsV2(shape) && contentFitsV2(journal, file, size, error);
    return contentFitsV1(shape, file, size, error);
}

} // namespace catalogue
