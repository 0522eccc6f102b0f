// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/KeyBlocks.h"

#include "platform/Ansi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace catalogue {

// A key looked up: a fast key compares with fast keys by its ranks; any other
// comparison goes to ICU with both keys in UTF-16, this one decoded once.
class KeyBlocks::Probe {
public:
    Probe(std::string_view key, const Collation& collation) : key_(key), collation_(collation)
    {
        if (key_.size() > 255)
            key_ = key_.substr(0, 255);
        fast_ = collation.isFast(key_);
        if (fast_) {
            const uint8_t* r = collation.ranks();
            for (size_t i = 0; i < key_.size(); ++i)
                ranks_[i] = r[static_cast<unsigned char>(key_[i])];
            for (size_t k = 0; k < kHeadRanks / 8; ++k)
                headWords_[k] = word(8 * k);
        }
    }
    bool fast() const { return fast_; }
    size_t size() const { return key_.size(); }
    const uint8_t* ranks() const { return ranks_; }
    // The first kHeadRanks ranks, as Head holds them.
    const uint64_t* headWords() const { return headWords_; }
    // The 8 ranks from `depth`, big-endian, 0 past the end.
    uint64_t word(size_t depth) const
    {
        uint64_t w = 0;
        for (size_t k = 0; k < 8; ++k)
            w = w << 8 | (depth + k < key_.size() ? ranks_[depth + k] : 0);
        return w;
    }
    // entry <=> key
    int compareWith(std::string_view entry, bool entryFast)
    {
        if (fast_ && entryFast)
            return collation_.compareFast(entry, key_);
        if (size_ < 0)
            size_ = int32_t(ansi::decode(key_, text_));
        char16_t e[256];
        const auto n = int32_t(ansi::decode(entry, e));
        return collation_.compare(e, n, text_, size_);
    }
    // A fast entry's ranks from `from` <=> the key's; both share `from` ranks.
    int compareFastFrom(std::string_view entry, size_t from) const
    {
        const uint8_t* r = collation_.ranks();
        for (size_t i = from;; ++i) {
            if (i == entry.size() || i == key_.size())
                return (entry.size() > i) - (key_.size() > i);
            const unsigned e = r[static_cast<unsigned char>(entry[i])];
            if (e != ranks_[i])
                return e < ranks_[i] ? -1 : 1;
        }
    }

private:
    std::string_view key_;
    const Collation& collation_;
    bool fast_;
    int32_t size_ = -1;
    uint64_t headWords_[kHeadRanks / 8];
    uint8_t ranks_[256];
    char16_t text_[256];
};

KeyBlocks::KeyBlocks(const Collation& collation) : collation_(&collation) {}

std::pair<size_t, size_t> KeyBlocks::locate(int32_t index) const
{
    if (index == located_.index)
        return {located_.block, located_.offset};
    auto it = std::upper_bound(starts_.begin(), starts_.end(), index);
    size_t b = size_t(it - starts_.begin()) - 1;
    return {b, size_t(index - starts_[b])};
}

std::string_view KeyBlocks::keyAt(int32_t index) const
{
    auto [b, o] = locate(index);
    return textAt(blocks_[b].entries[o].text);
}

int32_t KeyBlocks::slotAt(int32_t index) const
{
    auto [b, o] = locate(index);
    return int32_t(blocks_[b].entries[o].slot & ~kSlowKey);
}

KeyBlocks::Entry KeyBlocks::makeEntry(uint32_t text, int32_t slot) const
{
    return Entry{text, uint32_t(slot) | (collation_->isFast(textAt(text)) ? 0 : kSlowKey)};
}

uint64_t KeyBlocks::wordAt(std::string_view key, size_t depth) const
{
    const uint8_t* r = collation_->ranks();
    uint64_t w = 0;
    for (size_t k = 0; k < 8; ++k)
        w = w << 8 | (depth + k < key.size() ? r[static_cast<unsigned char>(key[depth + k])] : 0);
    return w;
}

KeyBlocks::Head KeyBlocks::makeHead(uint32_t text) const
{
    Head h{};
    const std::string_view key = textAt(text);
    h.text = text;
    h.slow = !collation_->isFast(key);
    if (!h.slow) {
        for (size_t k = 0; k < kHeadRanks / 8; ++k)
            h.words[k] = wordAt(key, 8 * k);
        h.more = key.size() > kHeadRanks;
    }
    return h;
}

int KeyBlocks::compareHead(const Head& head, Probe& key) const
{
    if (head.slow || !key.fast())
        return key.compareWith(textAt(head.text), !head.slow);
    for (size_t k = 0; k < kHeadRanks / 8; ++k)
        if (head.words[k] != key.headWords()[k])
            return head.words[k] < key.headWords()[k] ? -1 : 1;
    // The same first ranks, and where one ends within them, so does the other.
    const bool keyMore = key.size() > kHeadRanks;
    if (head.more && keyMore)
        return key.compareFastFrom(textAt(head.text), kHeadRanks);
    return int(head.more) - int(keyMore);
}

KeyBlocks::InBlock KeyBlocks::lowerBoundIn(const Block& block, const Head& head, Probe& key) const
{
    const size_t end = block.size();
    const size_t depth = block.depth;
    if (block.slowKeys == 0 && key.fast()) {
        // The key lies after the block's first key. Unless it shares the
        // ranks that the block's keys share, it lies after all of them.
        if (key.size() < depth)
            return {end, -1};
        for (size_t k = 0; k < depth / 8 && k < kHeadRanks / 8; ++k)
            if (head.words[k] != key.headWords()[k])
                return {end, -1};
        if (depth < kHeadRanks) {
            if (const size_t rest = depth % 8; rest != 0) {
                const uint64_t mask = ~uint64_t(0) << (8 * (8 - rest));
                if ((head.words[depth / 8] ^ key.headWords()[depth / 8]) & mask)
                    return {end, -1};
            }
        } else {
            const std::string_view first = textAt(head.text);
            const uint8_t* r = collation_->ranks();
            for (size_t i = kHeadRanks; i < depth; ++i)
                if (r[static_cast<unsigned char>(first[i])] != key.ranks()[i])
                    return {end, -1};
        }
        const uint64_t w = key.word(depth);
        const uint64_t* words = block.words.data();
        const size_t groups = (end + kGroup - 1) / kGroup;
        size_t g = 1;
        while (g < groups && block.fences[g] < w)
            ++g;
        size_t i = (g - 1) * kGroup;
        const size_t stop = std::min(end, g * kGroup);
        // The group's words and entries arrive together.
        for (size_t at = i; at < stop; at += 64 / sizeof(uint64_t)) {
            __builtin_prefetch(words + at);
            __builtin_prefetch(block.entries.data() + at);
        }
        while (i < stop && words[i] < w)
            ++i;
        if (i == end || words[i] != w)
            return {i, i == end ? -1 : 0};
        if ((w & 0xff) == 0)
            return {i, 1}; // both keys end within the same word
        // Equal words of keys that go on past them: the rest decides.
        for (; i < end && words[i] == w; ++i)
            if (const int c = key.compareFastFrom(textAt(block.entries[i].text), depth + 8); c >= 0)
                return {i, c == 0 ? 1 : 0};
        return {i, i == end ? -1 : 0};
    }
    size_t l = 0, h = end;
    while (l < h) {
        const size_t mid = (l + h) / 2;
        const Entry& e = block.entries[mid];
        if (key.compareWith(textAt(e.text), (e.slot & kSlowKey) == 0) < 0)
            l = mid + 1;
        else
            h = mid;
    }
    return {l, -1};
}

KeyBlocks::Position KeyBlocks::lowerBound(std::string_view text) const
{
    if (size_ == 0)
        return {0, false};
    Probe key(text, *collation_);
    // the blocks whose first key is less than the key
    size_t lo = 0, hi = heads_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (compareHead(heads_[mid], key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0)
        return {0, compareHead(heads_[0], key) == 0};
    const size_t b = lo - 1;
    const Block& block = blocks_[b];
    for (size_t at = 0; at < sizeof(Block); at += 64) // the fences with the block
        __builtin_prefetch(reinterpret_cast<const char*>(&block) + at);
    const auto [i, equal] = lowerBoundIn(block, heads_[b], key);
    bool found;
    if (i < block.size()) {
        const Entry& e = block.entries[i];
        if (equal >= 0) {
            found = equal == 1;
            __builtin_prefetch(pool_.data() + e.text); // for the caller, who will want the key
        } else {
            found = key.compareWith(textAt(e.text), (e.slot & kSlowKey) == 0) == 0;
        }
        located_ = {starts_[b] + int32_t(i), b, i};
    } else {
        found = b + 1 < heads_.size() && compareHead(heads_[b + 1], key) == 0;
    }
    return {starts_[b] + int32_t(i), found};
}

int32_t KeyBlocks::find(std::string_view key) const
{
    Position p = lowerBound(key);
    return p.found ? p.index : -1;
}

void KeyBlocks::shiftStarts(size_t fromBlock, int32_t by)
{
    for (size_t b = fromBlock; b < starts_.size(); ++b)
        starts_[b] += by;
}

void KeyBlocks::restart(size_t fromBlock)
{
    starts_.resize(blocks_.size());
    int32_t at = fromBlock == 0 ? 0 : starts_[fromBlock - 1] + int32_t(blocks_[fromBlock - 1].size());
    for (size_t b = fromBlock; b < blocks_.size(); ++b) {
        starts_[b] = at;
        at += int32_t(blocks_[b].size());
    }
}

void KeyBlocks::refreshFences(Block& block)
{
    for (size_t g = 0; g * kGroup < block.size(); ++g)
        block.fences[g] = block.words[g * kGroup];
}

void KeyBlocks::setDepth(Block& block, size_t depth)
{
    block.depth = uint32_t(depth);
    for (size_t i = 0; i < block.size(); ++i)
        if ((block.entries[i].slot & kSlowKey) == 0)
            block.words[i] = wordAt(textAt(block.entries[i].text), depth);
    refreshFences(block);
}

void KeyBlocks::insertAt(int32_t index, std::string_view key, int32_t slot)
{
    if (key.size() > 255)
        key = key.substr(0, 255);
    located_ = {};
    const Entry e = makeEntry(pool_.add(key), slot);
    const bool fast = (e.slot & kSlowKey) == 0;
    if (blocks_.empty()) {
        Block block;
        block.entries.push_back(e);
        block.depth = fast ? uint32_t(key.size()) : 0;
        block.words.push_back(0);
        block.slowKeys = fast ? 0 : 1;
        refreshFences(block);
        blocks_.push_back(std::move(block));
        heads_.push_back(makeHead(e.text));
        restart(0);
        ++size_;
        return;
    }
    size_t b, o;
    if (index >= size_) {
        b = blocks_.size() - 1;
        o = blocks_[b].size();
    } else {
        std::tie(b, o) = locate(index);
    }
    Block& block = blocks_[b];
    if (fast) {
        // The block's fast keys must go on sharing `depth` ranks.
        const Entry* other = nullptr;
        for (size_t d = 0; d < block.size() && !other; ++d)
            for (size_t at : {o - 1 - d, o + d}) // the nearest first (o - 1 - d wraps past 0)
                if (at < block.size() && (block.entries[at].slot & kSlowKey) == 0) {
                    other = &block.entries[at];
                    break;
                }
        size_t shared = key.size();
        if (other) {
            const std::string_view o2 = textAt(other->text);
            const uint8_t* r = collation_->ranks();
            size_t n = 0;
            while (n < block.depth && n < key.size() && n < o2.size() &&
                   r[static_cast<unsigned char>(key[n])] == r[static_cast<unsigned char>(o2[n])])
                ++n;
            shared = n;
        }
        if (shared < block.depth)
            setDepth(block, shared);
        else if (!other)
            block.depth = uint32_t(shared);
    } else {
        ++block.slowKeys;
    }
    block.entries.insert(block.entries.begin() + ptrdiff_t(o), e);
    block.words.insert(block.words.begin() + ptrdiff_t(o), fast ? wordAt(key, block.depth) : 0);
    if (block.size() > kMaxBlock) {
        const auto half = ptrdiff_t(block.size() / 2);
        Block upper;
        upper.entries.assign(block.entries.begin() + half, block.entries.end());
        upper.words.assign(block.words.begin() + half, block.words.end());
        upper.depth = block.depth;
        block.entries.resize(size_t(half));
        block.words.resize(size_t(half));
        for (const Entry& u : upper.entries)
            upper.slowKeys += (u.slot & kSlowKey) != 0;
        block.slowKeys -= upper.slowKeys;
        refreshFences(upper);
        refreshFences(block);
        heads_.insert(heads_.begin() + ptrdiff_t(b) + 1, makeHead(upper.entries[0].text));
        blocks_.insert(blocks_.begin() + ptrdiff_t(b) + 1, std::move(upper));
        restart(b);
    } else {
        refreshFences(block);
        shiftStarts(b + 1, 1);
    }
    if (o == 0)
        heads_[b] = makeHead(blocks_[b].entries[0].text);
    ++size_;
}

void KeyBlocks::eraseAt(int32_t index)
{
    auto [b, o] = locate(index);
    located_ = {};
    Block& block = blocks_[b];
    const Entry e = block.entries[o];
    garbage_ += 1 + pool_.lengthAt(e.text);
    block.slowKeys -= (e.slot & kSlowKey) != 0;
    block.entries.erase(block.entries.begin() + ptrdiff_t(o));
    block.words.erase(block.words.begin() + ptrdiff_t(o));
    if (block.entries.empty()) {
        blocks_.erase(blocks_.begin() + ptrdiff_t(b));
        heads_.erase(heads_.begin() + ptrdiff_t(b));
        restart(b < blocks_.size() ? b : blocks_.size());
    } else {
        refreshFences(block);
        if (o == 0)
            heads_[b] = makeHead(block.entries[0].text);
        shiftStarts(b + 1, -1);
    }
    --size_;
    if (size_ == 0) {
        clear();
    } else if (garbage_ > 4096 && garbage_ * 2 > pool_.size()) {
        compactPool();
    }
}

void KeyBlocks::compactPool()
{
    Pool pool;
    pool.reserve(pool_.size() - garbage_ + Pool::kSlack);
    for (size_t b = 0; b < blocks_.size(); ++b) {
        for (auto& e : blocks_[b].entries)
            e.text = pool.add(pool_.textAt(e.text));
        heads_[b].text = blocks_[b].entries[0].text;
    }
    pool_ = std::move(pool);
    garbage_ = 0;
}

void KeyBlocks::clear()
{
    located_ = {};
    blocks_.clear();
    blocks_.shrink_to_fit();
    heads_.clear();
    heads_.shrink_to_fit();
    bulk_.reset(0);
    starts_.clear();
    starts_.shrink_to_fit();
    pool_ = Pool();
    garbage_ = 0;
    size_ = 0;
}

size_t KeyBlocks::memoryBytes() const
{
    size_t n = pool_.capacity() + bulk_.size + starts_.capacity() * sizeof(int32_t) +
               blocks_.capacity() * sizeof(Block) + heads_.capacity() * sizeof(Head);
    for (auto& block : blocks_) {
        if (!bulk_.owns(block.entries.data()))
            n += block.entries.capacity() * sizeof(Entry);
        if (!bulk_.owns(block.words.data()))
            n += block.words.capacity() * sizeof(uint64_t);
    }
    return n;
}

void KeyBlocks::Pool::reserve(size_t bytes)
{
    if (bytes <= capacity_)
        return;
    auto* data = static_cast<char*>(memory::allocate(bytes));
    if (size_)
        std::memcpy(data, data_, size_);
    memory::release(data_, capacity_);
    data_ = data;
    capacity_ = bytes;
}

// --- bulk build -------------------------------------------------------------

namespace {

constexpr uint32_t kEqualToPrevious = 0x80000000u;

// The 8 ranks from `depth` of the key whose length byte is at pool[at],
// big-endian, 0 past its end. Eight characters are read, some perhaps past
// the key (the pool's slack or the next key); their ranks are cut off.
uint64_t poolWord(const unsigned char* pool, const uint8_t* ranks, uint32_t at, size_t depth)
{
    const size_t length = pool[at];
    if (depth >= length)
        return 0;
    const unsigned char* c = pool + at + 1 + depth;
    const uint64_t word = uint64_t(ranks[c[0]]) << 56 | uint64_t(ranks[c[1]]) << 48 | uint64_t(ranks[c[2]]) << 40 |
                          uint64_t(ranks[c[3]]) << 32 | uint64_t(ranks[c[4]]) << 24 | uint64_t(ranks[c[5]]) << 16 |
                          uint64_t(ranks[c[6]]) << 8 | uint64_t(ranks[c[7]]);
    const size_t n = length - depth;
    return n >= 8 ? word : word & ~(~uint64_t(0) >> (8 * n));
}

// Sorts fast keys by their rank strings, equal keys by slot: an MSD radix
// sort on the 8-byte rank words that the items carry, refilled from the key
// texts 8 ranks further on where a whole word is shared; groups whose keys
// end within their word go to an LSD radix sort, other small groups to an
// insertion sort. The first step of a large sort, and the groups it makes,
// are shared with a second thread. Its distribution steps are stable, and
// keys come in ascending slot order, so equal keys stay in slot order. Every
// key equal to the key before it gets kEqualToPrevious in its slot. The
// items end with the word they started with.
template <class Item>
class RankSort {
public:
    RankSort(const KeyBlocks::Pool& pool, const Collation& collation, bool highSlotFirst)
        : pool_(reinterpret_cast<const unsigned char*>(pool.data())), collation_(collation), ranks_(collation.ranks()),
          highSlotFirst_(highSlotFirst)
    {
    }

    // `scratch` has room for the items; the distribution steps write it
    // before they read it.
    template <class Items>
    void sort(Items& items, size_t depth, size_t ranked, Item* scratch)
    {
        for (size_t i = ranked; i < items.size(); ++i)
            items[i].ranks = load(items[i].text, depth);
        split_ = items.size() >= kSplit;
        sortRange(items.data(), scratch, items.size(), depth, 0, false);
    }

private:
    static constexpr size_t kSmall = 24;
    static constexpr size_t kWide = size_t(1) << 16;
    static constexpr size_t kSplit = size_t(1) << 17;      // items worth a second thread
    static constexpr size_t kWithinWord = size_t(1) << 14; // items that sortWithinWord keeps in the cache

    std::string_view text(uint32_t at) const { return {reinterpret_cast<const char*>(pool_ + at + 1), pool_[at]}; }

    uint64_t load(uint32_t at, size_t depth) const { return poolWord(pool_, ranks_, at, depth); }

    // The keys of x and y, which share `depth` ranks and carry the next 8.
    int compareFrom(const Item& x, const Item& y, size_t depth) const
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
    void sortRange(Item* a, Item* other, size_t n, size_t depth, int byte, bool inScratch)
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
                Item* sorted = inScratch ? other : a;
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

    // A distribution step on two ranks at once, for large groups: a million
    // keys need one step fewer. The counts live in one zeroed array of all
    // pairs; only the range of pairs in use is walked and zeroed again.
    void sortWide(Item* a, Item* other, size_t n, size_t depth, int byte, bool inScratch)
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
    struct Span {
        unsigned lo = 0xffff, hi = 0;
    };
    static Span countPairs(const Item* a, size_t n, int shift, uint32_t* count)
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
    static void dealPairs(const Item* a, size_t n, int shift, uint32_t* next, Item* to)
    {
        for (size_t i = 0; i < n; ++i)
            to[next[unsigned(a[i].ranks >> shift) & 0xffff]++] = a[i];
    }

    // Runs `first` here and, if `two`, `second` on another thread at the same
    // time, or after `first` where no thread is to be had.
    template <class First, class Second>
    static void onTwo(bool two, First first, Second second)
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

    struct Bucket {
        unsigned pair;
        uint32_t start, size;
    };

    // The groups of a step of sortWide, now at `other`, each sorted on its own.
    void sortBuckets(const Bucket* from, const Bucket* to, Item* a, Item* other, size_t depth, int byte, bool inScratch)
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
    bool sortWithinWord(Item* a, Item* other, size_t n, int byte, bool inScratch)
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
        Item* from = a;
        Item* to = other;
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
        Item* sorted = inScratch ? other : a;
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
    void markEqual(Item* a, size_t n) const
    {
        if (highSlotFirst_)
            std::reverse(a, a + n);
        for (size_t i = 1; i < n; ++i)
            a[i].slot |= kEqualToPrevious;
    }

    void sortSmall(Item* a, size_t n, size_t depth) const
    {
        auto before = [&](const Item& x, const Item& y) {
            const int c = compareFrom(x, y, depth);
            if (c != 0)
                return c < 0;
            return highSlotFirst_ ? x.slot > y.slot : x.slot < y.slot;
        };
        for (size_t i = 1; i < n; ++i) {
            const Item x = a[i];
            size_t j = i;
            for (; j > 0 && before(x, a[j - 1]); --j)
                a[j] = a[j - 1];
            a[j] = x;
        }
        for (size_t i = 1; i < n; ++i)
            if (compareFrom(a[i - 1], a[i], depth) == 0)
                a[i].slot |= kEqualToPrevious;
    }

    const unsigned char* pool_;
    const Collation& collation_;
    const uint8_t* ranks_;
    bool highSlotFirst_;
    bool split_ = false;         // the next step of sortWide shares its groups with a second thread
    std::vector<uint32_t> wide_; // sortWide's counts, all zero between steps
    uint32_t count_[256] = {};   // the same for the steps on one rank
};

} // namespace

KeyBuilder::KeyBuilder(const Collation& collation) : collation_(&collation) {}

void KeyBuilder::reserve(size_t keys, size_t maxChars)
{
    fast_.reserve(keys);
    pool_.reserve(keys * (1 + std::min<size_t>(maxChars, 255)) + KeyBlocks::Pool::kSlack);
}

uint64_t KeyBuilder::wordOf(uint32_t text) const
{
    return poolWord(reinterpret_cast<const unsigned char*>(pool_.data()), collation_->ranks(), text, shared_);
}

void KeyBuilder::add(int32_t slot, std::string_view key)
{
    if (key.size() > 255)
        key = key.substr(0, 255);
    const uint32_t text = pool_.add(key);
    if (collation_->isFast(key)) {
        if (fast_.empty()) {
            shared_ = key.size();
            ranked_ = 0;
        } else {
            // Equal bytes have equal ranks: skip them a word at a time.
            const char* first = pool_.data() + fast_.front().text + 1;
            const uint8_t* ranks = collation_->ranks();
            const size_t n = std::min(shared_, key.size());
            size_t i = 0;
            while (i < n) {
                if (i + 8 <= n) {
                    uint64_t a, b;
                    std::memcpy(&a, first + i, 8);
                    std::memcpy(&b, key.data() + i, 8);
                    if (a == b) {
                        i += 8;
                        continue;
                    }
                    i += size_t(__builtin_ctzll(a ^ b)) / 8; // little-endian: the first byte that differs
                }
                if (first[i] != key[i] &&
                    ranks[static_cast<unsigned char>(first[i])] != ranks[static_cast<unsigned char>(key[i])])
                    break;
                ++i;
            }
            if (i < shared_) {
                // The words so far start too far in: the first few keys are
                // loaded again now, many are left to the sort.
                shared_ = i;
                ranked_ = fast_.size() <= kRerank ? fast_.size() : 0;
                for (size_t k = 0; k < ranked_; ++k)
                    fast_[k].ranks = wordOf(fast_[k].text);
            }
        }
        // The word the sort starts from, while the key is at hand.
        ranked_ += ranked_ == fast_.size();
        fast_.push_back(FastItem{wordOf(text), text, uint32_t(slot)});
        return;
    }
    slow_.push_back(SlowItem{uint32_t(sortKeys_.size()), text, slot});
    collation_->appendSortKey(key, sortKeys_);
}

std::vector<int32_t> KeyBlocks::assign(KeyBuilder&& builder, TDuplicates handling, KeyBuilder* notTaken)
{
    clear();
    std::vector<int32_t> skipped;
    const bool accept = handling == dupAccept;
    pool_ = std::move(builder.pool_);
    auto& fast = builder.fast_;
    auto& slow = builder.slow_;
    const char* sortKeys = builder.sortKeys_.data();

    // The blocks' arena is the sort's scratch space first: a block's entries
    // and words take as many bytes as the items, and the memory is then
    // touched already.
    static_assert(sizeof(KeyBuilder::FastItem) == sizeof(Entry) + sizeof(uint64_t));
    static_assert(alignof(KeyBuilder::FastItem) <= alignof(std::max_align_t));
    const size_t total = fast.size() + slow.size();
    bulk_.reset((total + kFillBlock - 1) / kFillBlock * kFillBlock * (sizeof(Entry) + sizeof(uint64_t)));
    RankSort<KeyBuilder::FastItem>(pool_, *collation_, accept)
        .sort(fast, builder.shared_, builder.ranked_, reinterpret_cast<KeyBuilder::FastItem*>(bulk_.base));
    auto slotBefore = [accept](uint32_t a, uint32_t b) { return accept ? a > b : a < b; };
    std::sort(slow.begin(), slow.end(), [&](const KeyBuilder::SlowItem& a, const KeyBuilder::SlowItem& b) {
        const int c = std::strcmp(sortKeys + a.sortKey, sortKeys + b.sortKey);
        return c != 0 ? c < 0 : slotBefore(uint32_t(a.slot), uint32_t(b.slot));
    });

    // The two sorted runs merged: each slow key goes in front of the first
    // fast key that sorts after it. Blocks of kFillBlock entries, with their
    // words at the depth all fast keys share, from one arena.
    const auto depth = uint32_t(builder.shared_);
    blocks_.reserve((total + kFillBlock - 1) / kFillBlock);
    heads_.reserve(blocks_.capacity());
    auto newBlock = [&] {
        Block b;
        b.entries = decltype(b.entries)(memory::ArenaAllocator<Entry>(&bulk_));
        b.words = decltype(b.words)(memory::ArenaAllocator<uint64_t>(&bulk_));
        b.entries.reserve(kFillBlock);
        b.words.reserve(kFillBlock);
        b.depth = depth;
        return b;
    };
    Block block = newBlock();
    auto finishBlock = [&] {
        refreshFences(block);
        heads_.push_back(makeHead(block.entries[0].text));
        blocks_.push_back(std::move(block));
        block = newBlock();
    };
    const KeyBuilder::SlowItem* previousSlow = nullptr; // the key before, when slow
    uint32_t previousText = 0;
    bool first = true;
    auto skip = [&](uint32_t text, uint32_t slot) {
        skipped.push_back(int32_t(slot));
        if (notTaken)
            notTaken->add(int32_t(slot), textAt(text));
        garbage_ += 1 + pool_.lengthAt(text);
    };
    auto take = [&](uint32_t text, uint32_t slot, bool slowKey, bool equal, uint64_t word) {
        if (!accept && !first && equal) {
            skip(text, slot);
        } else {
            block.entries.push_back(Entry{text, slot | (slowKey ? kSlowKey : 0)});
            block.words.push_back(slowKey ? 0 : word);
            block.slowKeys += slowKey;
            if (block.size() == kFillBlock)
                finishBlock();
        }
        first = false;
        previousText = text;
    };
    auto takeFast = [&](const KeyBuilder::FastItem& f) {
        const uint32_t slot = f.slot & ~kEqualToPrevious;
        bool equal = false;
        if (!accept && !first)
            equal = previousSlow ? collation_->compare(textAt(previousText), textAt(f.text)) == 0
                                 : (f.slot & kEqualToPrevious) != 0;
        previousSlow = nullptr;
        take(f.text, slot, false, equal, f.ranks);
    };
    size_t i = 0;
    for (const auto& s : slow) {
        const std::string_view sText = textAt(s.text);
        const auto end =
            std::partition_point(fast.begin() + ptrdiff_t(i), fast.end(), [&](const KeyBuilder::FastItem& f) {
                const int c = collation_->compare(textAt(f.text), sText);
                return c < 0 || (c == 0 && slotBefore(f.slot & ~kEqualToPrevious, uint32_t(s.slot)));
            });
        for (const size_t stop = size_t(end - fast.begin()); i < stop; ++i)
            takeFast(fast[i]);
        bool equal = false;
        if (!accept && !first)
            equal = previousSlow ? std::strcmp(sortKeys + previousSlow->sortKey, sortKeys + s.sortKey) == 0
                                 : collation_->compare(textAt(previousText), sText) == 0;
        take(s.text, uint32_t(s.slot), true, equal, 0);
        previousSlow = &s;
    }
    if (previousSlow) {
        for (; i < fast.size(); ++i)
            takeFast(fast[i]);
    } else {
        // Fast keys after fast keys: the sort marked the equal ones.
        for (; i < fast.size(); ++i) {
            const KeyBuilder::FastItem& f = fast[i];
            const uint32_t slot = f.slot & ~kEqualToPrevious;
            if (!accept && slot != f.slot) {
                skip(f.text, slot);
                continue;
            }
            block.entries.push_back(Entry{f.text, slot});
            block.words.push_back(f.ranks);
            if (block.size() == kFillBlock)
                finishBlock();
        }
    }
    if (block.size() > 0)
        finishBlock();
    size_ = 0;
    for (auto& b : blocks_)
        size_ += int32_t(b.size());
    restart(0);
    decltype(builder.fast_)().swap(fast);
    std::vector<KeyBuilder::SlowItem>().swap(slow);
    std::string().swap(builder.sortKeys_);
    std::sort(skipped.begin(), skipped.end());
    return skipped;
}

// --- KeyIndex: the index as Tdata sees it ------------------------------------

KeyIndex::KeyIndex(const Collation& collation) : collation_(&collation), blocks_(std::make_unique<KeyBlocks>(collation))
{
}

KeyIndex::~KeyIndex() = default;

int32_t KeyIndex::size() const
{
    return blocks_->size();
}

std::string_view KeyIndex::keyAt(int32_t index) const
{
    return blocks_->keyAt(index);
}

int32_t KeyIndex::slotAt(int32_t index) const
{
    return blocks_->slotAt(index);
}

KeyIndex::Position KeyIndex::lowerBound(std::string_view key) const
{
    return blocks_->lowerBound(key);
}

int32_t KeyIndex::find(std::string_view key) const
{
    return blocks_->find(key);
}

void KeyIndex::insertAt(int32_t index, std::string_view key, int32_t slot)
{
    blocks_->insertAt(index, key, slot);
}

void KeyIndex::eraseAt(int32_t index)
{
    blocks_->eraseAt(index);
}

void KeyIndex::clear()
{
    blocks_->clear();
}

std::vector<int32_t> KeyIndex::assign(Keys&& keys, TDuplicates handling, Keys* notTaken)
{
    return blocks_->assign(std::move(*keys.builder_), handling, notTaken ? notTaken->builder_.get() : nullptr);
}

size_t KeyIndex::memoryBytes() const
{
    return blocks_->memoryBytes();
}

KeyIndex::Keys::Keys(const Collation& collation) : builder_(std::make_unique<KeyBuilder>(collation)) {}

KeyIndex::Keys::~Keys() = default;
KeyIndex::Keys::Keys(Keys&& other) noexcept = default;
KeyIndex::Keys& KeyIndex::Keys::operator=(Keys&& other) noexcept = default;

void KeyIndex::Keys::reserve(size_t keys, size_t maxChars)
{
    builder_->reserve(keys, maxChars);
}

void KeyIndex::Keys::add(int32_t slot, std::string_view key)
{
    builder_->add(slot, key);
}

size_t KeyIndex::Keys::size() const
{
    return builder_->size();
}

} // namespace catalogue
