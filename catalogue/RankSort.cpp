// SPDX-License-Identifier: GPL-3.0-or-later
// An MSD radix sort on the 8-byte rank words that the items carry, refilled
// from the key texts 8 ranks further on where a whole word is shared; groups
// whose keys end within their word go to an LSD radix sort, other small
// groups to an insertion sort. The first step of a large sort, and the groups
// it makes, are shared with a second thread. Its distribution steps are
// stable, and keys come in ascending slot order, so equal keys stay in slot
// order. Every key equal to the key before it gets kEqualToPrevious in its
// slot.
#include "catalogue/RankSort.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace catalogue {

namespace {

// Runs `first` here and, if `two`, `second` on another thread at the same
// time, or after `first` where no thread is to be had.
template <class First, class Second>
void onTwo(bool two, First first, Second second)
{
    if (!two) {
        first();
        return;
    }
    std::exception_ptr failed;
    std::thread other;
    try {
        other = std::thread([&] {
            try {
                second();
            } catch (...) {
                failed = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        first();
        second();
        return;
    }
    try {
        first();
    } catch (...) {
        other.join();
        throw;
    }
    other.join();
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace

RankSort::RankSort(const KeyPool& pool, const Collation& collation, bool highSlotFirst)
    : pool_(reinterpret_cast<const unsigned char*>(pool.data())), collation_(collation), ranks_(collation.ranks()),
      highSlotFirst_(highSlotFirst)
{
}

void RankSort::sort(RankItem* items, size_t n, size_t depth, size_t ranked, RankItem* scratch)
{
    for (size_t i = ranked; i < n; ++i)
        items[i].ranks = load(items[i].text, depth);
    split_ = n >= kSplit;
    sortRange(items, scratch, n, depth, 0, false);
}

int RankSort::compareFrom(const RankItem& x, const RankItem& y, size_t depth) const
{
    if (x.ranks != y.ranks)
        return x.ranks < y.ranks ? -1 : 1;
    if ((x.ranks & 0xff) == 0)
        return 0; // both end inside the word
    return collation_.compareFast(text(x.text).substr(depth + 8), text(y.text).substr(depth + 8));
}

// Sorts the n items at `a`, which share `depth` ranks and the first
// `byte` of the next 8. `other` is the same place in the other buffer;
// each distribution step moves the items across, and what ends up in the
// scratch buffer is moved back once sorted.
void RankSort::sortRange(RankItem* a, RankItem* other, size_t n, size_t depth, int byte, bool inScratch)
{
    for (;;) {
        if (n <= kSmall) {
            sortSmall(a, n, depth);
            if (inScratch)
                std::copy(a, a + n, other);
            return;
        }
        if (n <= kWithinWord && byte < 8 && sortWithinWord(a, other, n, byte, inScratch))
            return;
        if (byte == 8) {
            // All share the 8 ranks: sort by the next 8, then give the
            // items their first word back, which the blocks keep.
            const uint64_t word = a[0].ranks;
            for (size_t i = 0; i < n; ++i)
                a[i].ranks = load(a[i].text, depth + 8);
            sortRange(a, other, n, depth + 8, 0, inScratch);
            RankItem* sorted = inScratch ? other : a;
            for (size_t i = 0; i < n; ++i)
                sorted[i].ranks = word;
            return;
        }
        if (n >= kWide && byte <= 6) {
            sortWide(a, other, n, depth, byte, inScratch);
            return;
        }
        const int shift = 56 - 8 * byte;
        // Ranks in use lie close together (the digits, the letters): only
        // the range between the lowest and highest is walked, and the
        // counts (one array, all zero between steps) are cleared there.
        uint32_t* count = count_;
        unsigned lo = 255, hi = 0;
        for (size_t i = 0; i < n; ++i) {
            const unsigned d = unsigned(a[i].ranks >> shift) & 0xff;
            ++count[d];
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        if (lo == hi) {
            count[lo] = 0;
            if (lo == 0) {
                markEqual(a, n); // every key ends here
                if (inScratch)
                    std::copy(a, a + n, other);
                return;
            }
            ++byte; // one rank for all: the next one
            continue;
        }
        uint32_t start[257], next[256];
        uint32_t at = 0;
        for (unsigned d = lo; d <= hi; ++d) {
            start[d] = next[d] = at;
            at += count[d];
            count[d] = 0;
        }
        start[hi + 1] = at;
        for (size_t i = 0; i < n; ++i)
            other[next[unsigned(a[i].ranks >> shift) & 0xff]++] = a[i];
        // The items are now at `other`, in the scratch buffer if they were not.
        const bool moved = !inScratch;
        for (unsigned d = lo; d <= hi; ++d) {
            const uint32_t size = start[d + 1] - start[d];
            if (size > 1 && d > 0) {
                sortRange(other + start[d], a + start[d], size, depth, byte + 1, moved);
                continue;
            }
            if (size > 1)
                markEqual(other + start[d], size); // keys that end here
            if (size > 0 && moved)
                std::copy(other + start[d], other + start[d] + size, a + start[d]);
        }
        return;
    }
}

// The lowest and highest pair of ranks counted.
struct RankSort::Span {
    unsigned lo = 0xffff, hi = 0;
};

// A group of items that share a pair of ranks, after a step of sortWide.
struct RankSort::Bucket {
    unsigned pair;
    uint32_t start, size;
};

// A distribution step on two ranks at once, for large groups: a million
// keys need one step fewer. The counts live in one zeroed array of all
// pairs; only the range of pairs in use is walked and zeroed again.
void RankSort::sortWide(RankItem* a, RankItem* other, size_t n, size_t depth, int byte, bool inScratch)
{
    const int shift = 48 - 8 * byte;
    if (wide_.empty())
        wide_.assign(65536, 0);
    // The first step of a large sort runs on two threads: each counts and
    // deals out half of the items, the second half after the first in
    // every group, so that the step stays stable.
    std::unique_ptr<RankSort> helper;
    if (split_) {
        helper = std::make_unique<RankSort>(*this); // its own counts, all zero as here
        helper->split_ = false;
    }
    const size_t half = helper ? n / 2 : n;
    uint32_t* count = wide_.data();
    uint32_t* count2 = helper ? helper->wide_.data() : nullptr;
    Span span, span2;
    onTwo(
        helper != nullptr, [&] { span = countPairs(a, half, shift, count); },
        [&] { span2 = countPairs(a + half, n - half, shift, count2); });
    const unsigned lo = std::min(span.lo, span2.lo), hi = std::max(span.hi, span2.hi);
    if (lo == hi) { // one pair of ranks for all
        count[lo] = 0;
        if (count2)
            count2[lo] = 0;
        if ((lo & 0xff) != 0) {
            sortRange(a, other, n, depth, byte + 2, inScratch);
        } else { // every key ends here
            markEqual(a, n);
            if (inScratch)
                std::copy(a, a + n, other);
        }
        return;
    }
    std::vector<Bucket> buckets;
    uint32_t at = 0;
    for (unsigned d = lo; d <= hi; ++d) {
        const uint32_t first = count[d], second = count2 ? count2[d] : 0;
        if (first + second != 0) {
            buckets.push_back({d, at, first + second});
            count[d] = at; // from here on, where the next item of the pair goes
            if (count2)
                count2[d] = at + first;
            at += first + second;
        }
    }
    onTwo(
        helper != nullptr, [&] { dealPairs(a, half, shift, count, other); },
        [&] { dealPairs(a + half, n - half, shift, count2, other); });
    for (const Bucket& b : buckets) {
        count[b.pair] = 0;
        if (count2)
            count2[b.pair] = 0;
    }
    const Bucket* begin = buckets.data();
    const Bucket* end = begin + buckets.size();
    if (!helper) {
        sortBuckets(begin, end, a, other, depth, byte, inScratch);
        return;
    }
    // Then each thread sorts the groups that hold half of the items.
    // Equal keys share a group, so the halves meet between keys that differ.
    split_ = false;
    const Bucket* middle = begin + 1;
    for (size_t before = begin->size; middle + 1 < end && 2 * (before + middle->size) <= n; ++middle)
        before += middle->size;
    onTwo(
        true, [&] { sortBuckets(begin, middle, a, other, depth, byte, inScratch); },
        [&] { helper->sortBuckets(middle, end, a, other, depth, byte, inScratch); });
}

// The pairs of ranks from `shift` of n items, counted; the lowest and highest.
RankSort::Span RankSort::countPairs(const RankItem* a, size_t n, int shift, uint32_t* count)
{
    Span s;
    for (size_t i = 0; i < n; ++i) {
        const unsigned d = unsigned(a[i].ranks >> shift) & 0xffff;
        ++count[d];
        s.lo = std::min(s.lo, d);
        s.hi = std::max(s.hi, d);
    }
    return s;
}

// Each item to the next place of its pair, `next` holding those places.
void RankSort::dealPairs(const RankItem* a, size_t n, int shift, uint32_t* next, RankItem* to)
{
    for (size_t i = 0; i < n; ++i)
        to[next[unsigned(a[i].ranks >> shift) & 0xffff]++] = a[i];
}

// The groups of a step of sortWide, now at `other`, each sorted on its own.
void RankSort::sortBuckets(const Bucket* from, const Bucket* to, RankItem* a, RankItem* other, size_t depth, int byte,
                           bool inScratch)
{
    const bool moved = !inScratch;
    for (const Bucket* b = from; b != to; ++b) {
        if (b->size > 1 && (b->pair & 0xff) != 0) {
            sortRange(other + b->start, a + b->start, b->size, depth, byte + 2, moved);
            continue;
        }
        if (b->size > 1)
            markEqual(other + b->start, b->size); // keys that end within the pair
        if (moved)
            std::copy(other + b->start, other + b->start + b->size, a + b->start);
    }
}

// Keys that all end within their word are in order once their words
// are. A group of them small enough to stay in the cache is sorted by an
// LSD radix sort on the word's ranks from `byte` on that differ, one
// stable step per rank; unlike the steps of sortRange and the insertion
// sort below them, it takes no branch that depends on the order the keys
// come in, which is random for keys added in random order. False, and
// nothing done, when a key goes on past its word.
bool RankSort::sortWithinWord(RankItem* a, RankItem* other, size_t n, int byte, bool inScratch)
{
    uint32_t counts[8][256] = {};
    uint64_t goOn = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t r = a[i].ranks;
        goOn |= r & 0xff;
        for (int b = byte; b < 8; ++b)
            ++counts[b][(r >> (56 - 8 * b)) & 0xff];
    }
    if (goOn != 0)
        return false;
    RankItem* from = a;
    RankItem* to = other;
    for (int b = 7; b >= byte; --b) {
        const int shift = 56 - 8 * b;
        uint32_t* count = counts[b];
        if (count[(from[0].ranks >> shift) & 0xff] == n)
            continue; // one rank for all
        uint32_t at = 0;
        for (unsigned d = 0; d < 256; ++d)
            at += std::exchange(count[d], at);
        for (size_t i = 0; i < n; ++i)
            to[count[(from[i].ranks >> shift) & 0xff]++] = from[i];
        std::swap(from, to);
    }
    RankItem* sorted = inScratch ? other : a;
    if (from != sorted)
        std::copy(from, from + n, sorted);
    for (size_t i = 0, j; i < n; i = j) {
        for (j = i + 1; j < n && sorted[j].ranks == sorted[i].ranks; ++j) {
        }
        if (j - i > 1)
            markEqual(sorted + i, j - i); // equal words: equal keys
    }
    return true;
}

// Keys that are all equal, in ascending slot order.
void RankSort::markEqual(RankItem* a, size_t n) const
{
    if (highSlotFirst_)
        std::reverse(a, a + n);
    for (size_t i = 1; i < n; ++i)
        a[i].slot |= kEqualToPrevious;
}

void RankSort::sortSmall(RankItem* a, size_t n, size_t depth) const
{
    auto before = [&](const RankItem& x, const RankItem& y) {
        const int c = compareFrom(x, y, depth);
        if (c != 0)
            return c < 0;
        return highSlotFirst_ ? x.slot > y.slot : x.slot < y.slot;
    };
    for (size_t i = 1; i < n; ++i) {
        const RankItem x = a[i];
        size_t j = i;
        for (; j > 0 && before(x, a[j - 1]); --j)
            a[j] = a[j - 1];
        a[j] = x;
    }
    for (size_t i = 1; i < n; ++i)
        if (compareFrom(a[i - 1], a[i], depth) == 0)
            a[i].slot |= kEqualToPrevious;
}

} // namespace catalogue
