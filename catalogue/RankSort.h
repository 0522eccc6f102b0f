// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sort of a bulk build's fast keys (KeyBuilder): by their rank strings,
// equal keys by slot, without a comparison of whole keys. How it goes is told
// in RankSort.cpp.

#include "catalogue/Collation.h"
#include "catalogue/KeyPool.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace catalogue {

// A fast key being sorted.
struct RankItem {
    uint64_t ranks; // 8 ranks from the depth being sorted, big-endian, 0 past the end
    uint32_t text;  // offset of the key (length byte, characters) in the pool
    uint32_t slot;  // the slot; the top bit marks a key equal to the one before it
};

class RankSort {
public:
    // The mark in RankItem::slot of a key equal to the key before it.
    static constexpr uint32_t kEqualToPrevious = 0x80000000u;

    // Keys that come in ascending slot order; equal keys end highest slot
    // first if `highSlotFirst`, lowest first if not.
    RankSort(const KeyPool& pool, const Collation& collation, bool highSlotFirst);

    // Sorts the n items, which share `depth` ranks; the first `ranked` carry
    // their word at `depth` already. `scratch` has room for the items; the
    // distribution steps write it before they read it. The items end with
    // the word they started with.
    void sort(RankItem* items, size_t n, size_t depth, size_t ranked, RankItem* scratch);

private:
    struct Span;
    struct Bucket;
    static constexpr size_t kSmall = 24;
    static constexpr size_t kWide = size_t(1) << 16;
    static constexpr size_t kSplit = size_t(1) << 17;      // items worth a second thread
    static constexpr size_t kWithinWord = size_t(1) << 14; // items that sortWithinWord keeps in the cache

    std::string_view text(uint32_t at) const { return {reinterpret_cast<const char*>(pool_ + at + 1), pool_[at]}; }
    uint64_t load(uint32_t at, size_t depth) const { return poolWord(pool_, ranks_, at, depth); }
    // The keys of x and y, which share `depth` ranks and carry the next 8.
    int compareFrom(const RankItem& x, const RankItem& y, size_t depth) const;

    void sortRange(RankItem* a, RankItem* other, size_t n, size_t depth, int byte, bool inScratch);
    void sortWide(RankItem* a, RankItem* other, size_t n, size_t depth, int byte, bool inScratch);
    static Span countPairs(const RankItem* a, size_t n, int shift, uint32_t* count);
    static void dealPairs(const RankItem* a, size_t n, int shift, uint32_t* next, RankItem* to);
    void sortBuckets(const Bucket* from, const Bucket* to, RankItem* a, RankItem* other, size_t depth, int byte,
                     bool inScratch);
    bool sortWithinWord(RankItem* a, RankItem* other, size_t n, int byte, bool inScratch);
    void markEqual(RankItem* a, size_t n) const;
    void sortSmall(RankItem* a, size_t n, size_t depth) const;

    const unsigned char* pool_;
    const Collation& collation_;
    const uint8_t* ranks_;
    bool highSlotFirst_;
    bool split_ = false;         // the next step of sortWide shares its groups with a second thread
    std::vector<uint32_t> wide_; // sortWide's counts, all zero between steps
    uint32_t count_[256] = {};   // the same for the steps on one rank
};

} // namespace catalogue
