// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/KeyIndex.h"

#include "platform/Ansi.h"

#include <algorithm>
#include <tuple>

namespace catalogue {

// A key looked up: a fast key compares with fast keys by its ranks; any other
// comparison goes to ICU with both keys in UTF-16, this one decoded once.
class KeyIndex::Probe {
public:
    // Keeps a view of the caller's text, which must outlive the probe. For a key that is not fast,
    // ranks_ and headWords_ stay unset and may not be read.
    Probe(std::string_view key, const Collation& collation) : key_(key), collation_(collation)
    {
        // Stored keys are cut to 255 characters as well, so a longer text finds the entry made
        // from its first 255.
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
        // The first rank ends up in the top byte, so comparing two words as integers compares the
        // ranks from left to right. Ranks 5 and 7 with nothing after them give 0x0507000000000000.
        for (size_t k = 0; k < 8; ++k)
            w = w << 8 | (depth + k < key_.size() ? ranks_[depth + k] : 0);
        return w;
    }
    // entry <=> key
    int compareWith(std::string_view entry, bool entryFast)
    {
        if (fast_ && entryFast)
            return collation_.compareFast(entry, key_);
        // Decoded at the first comparison that needs ICU and kept for the later ones; a lookup
        // among fast keys never pays for it.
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
            // The end is tested by equality, so `from` must not lie past the end of either key. If
            // the entry ends first the result is -1, if both end together 0.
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

KeyIndex::KeyIndex(const Collation& collation) : collation_(&collation) {}

std::pair<size_t, size_t> KeyIndex::locate(int32_t index) const
{
    // The default index of -1 matches no valid position, so resetting located_ is enough to force
    // the search below. Any change to the entries must do so, or a stale block and offset would be
    // returned.
    if (index == located_.index)
        return {located_.block, located_.offset};
    // Finds the last block that starts at or before the index. With starts 0, 512 and 1024, index
    // 700 stops at 1024, which gives block 1 and offset 188.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), index);
    size_t b = size_t(it - starts_.begin()) - 1;
    return {b, size_t(index - starts_[b])};
}

std::string_view KeyIndex::keyAt(int32_t index) const
{
    auto [b, o] = locate(index);
    return textAt(blocks_[b].entries[o].text);
}

int32_t KeyIndex::slotAt(int32_t index) const
{
    auto [b, o] = locate(index);
    return int32_t(blocks_[b].entries[o].slot & ~kSlowKey);
}

KeyIndex::Entry KeyIndex::makeEntry(uint32_t text, int32_t slot) const
{
    // The slot shares its word with the kSlowKey bit, which is why slots must not be negative.
    return Entry{text, uint32_t(slot) | (collation_->isFast(textAt(text)) ? 0 : kSlowKey)};
}

uint64_t KeyIndex::wordAt(std::string_view key, size_t depth) const
{
    const uint8_t* r = collation_->ranks();
    uint64_t w = 0;
    for (size_t k = 0; k < 8; ++k)
        w = w << 8 | (depth + k < key.size() ? r[static_cast<unsigned char>(key[depth + k])] : 0);
    return w;
}

KeyIndex::Head KeyIndex::makeHead(uint32_t text) const
{
    Head h{};
    const std::string_view key = textAt(text);
    h.text = text;
    // A slow head keeps zero words and more = false; compareHead() turns to ICU before it would
    // read them.
    h.slow = !collation_->isFast(key);
    if (!h.slow) {
        for (size_t k = 0; k < kHeadRanks / 8; ++k)
            h.words[k] = wordAt(key, 8 * k);
        h.more = key.size() > kHeadRanks;
    }
    return h;
}

int KeyIndex::compareHead(const Head& head, Probe& key) const
{
    if (head.slow || !key.fast())
        return key.compareWith(textAt(head.text), !head.slow);
    // Most heads are decided here without reading the pool; the text is needed only when all 24
    // ranks agree and both keys go on.
    for (size_t k = 0; k < kHeadRanks / 8; ++k)
        if (head.words[k] != key.headWords()[k])
            return head.words[k] < key.headWords()[k] ? -1 : 1;
    // The same first ranks, and where one ends within them, so does the other.
    const bool keyMore = key.size() > kHeadRanks;
    if (head.more && keyMore)
        return key.compareFastFrom(textAt(head.text), kHeadRanks);
    // At most one of the two goes on past the held ranks, and the longer one is greater: a head of
    // 30 ranks against a key of 24 gives 1.
    return int(head.more) - int(keyMore);
}

KeyIndex::InBlock KeyIndex::lowerBoundIn(const Block& block, const Head& head, Probe& key) const
{
    const size_t end = block.size();
    const size_t depth = block.depth;
    // One slow key in the block rules this path out: its word is 0 and says nothing about its
    // place in the order.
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
                // Keeps only the shared ranks of a partly shared word. With depth 11, rest is 3
                // and the mask covers the top three bytes of words[1], which are ranks 8 to 10.
                const uint64_t mask = ~uint64_t(0) << (8 * (8 - rest));
                if ((head.words[depth / 8] ^ key.headWords()[depth / 8]) & mask)
                    return {end, -1};
            }
        } else {
            // The head holds no ranks beyond kHeadRanks, so the remaining shared ones are read
            // from the first key's text.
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
        // Stops at the first fence not less than w and searches the group before it, since a run
        // of equal words may begin there. With fences 10, 20, 30 and w = 20, group 0 is scanned;
        // if it holds no 20, i ends at 32, the entry of the second fence.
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
        // A zero low byte means that the key ends before depth + 8. The equal word then ends at
        // the same place, so no text has to be read.
        if ((w & 0xff) == 0)
            return {i, 1}; // both keys end within the same word
        // Equal words of keys that go on past them: the rest decides.
        for (; i < end && words[i] == w; ++i)
            if (const int c = key.compareFastFrom(textAt(block.entries[i].text), depth + 8); c >= 0)
                return {i, c == 0 ? 1 : 0};
        return {i, i == end ? -1 : 0};
    }
    // Mixed blocks are searched by full comparisons, through ICU wherever either key is slow.
    // Equality is left open, and lowerBound() settles it with one more comparison.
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

KeyIndex::Position KeyIndex::lowerBound(std::string_view text) const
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
    // No block starts below the key, so the answer is position 0, and only equality with the very
    // first key is left to find out.
    if (lo == 0)
        return {0, compareHead(heads_[0], key) == 0};
    // The last block whose first key is less than the key. If equal keys run over several blocks,
    // their first one is still in this block or heads the next.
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
        // Remembered so that a keyAt() or slotAt() for this index skips the search in locate().
        located_ = {starts_[b] + int32_t(i), b, i};
    } else {
        // The key lies after the whole block, so the position is the first of the next block,
        // whose head already holds what the comparison needs.
        found = b + 1 < heads_.size() && compareHead(heads_[b + 1], key) == 0;
    }
    return {starts_[b] + int32_t(i), found};
}

int32_t KeyIndex::find(std::string_view key) const
{
    Position p = lowerBound(key);
    return p.found ? p.index : -1;
}

void KeyIndex::shiftStarts(size_t fromBlock, int32_t by)
{
    for (size_t b = fromBlock; b < starts_.size(); ++b)
        starts_[b] += by;
}

void KeyIndex::restart(size_t fromBlock)
{
    starts_.resize(blocks_.size());
    // Builds on the start of the block before fromBlock, which must still be right.
    int32_t at = fromBlock == 0 ? 0 : starts_[fromBlock - 1] + int32_t(blocks_[fromBlock - 1].size());
    for (size_t b = fromBlock; b < blocks_.size(); ++b) {
        starts_[b] = at;
        at += int32_t(blocks_[b].size());
    }
}

void KeyIndex::refreshFences(Block& block)
{
    // Fences past the last used group keep old values; lowerBoundIn() stops at the number of
    // groups in use and does not read them.
    for (size_t g = 0; g * kGroup < block.size(); ++g)
        block.fences[g] = block.words[g * kGroup];
}

// The words count from the depth, so a new depth means loading each fast key's word again. Slow
// keys keep their 0.
void KeyIndex::setDepth(Block& block, size_t depth)
{
    block.depth = uint32_t(depth);
    for (size_t i = 0; i < block.size(); ++i)
        if ((block.entries[i].slot & kSlowKey) == 0)
            block.words[i] = wordAt(textAt(block.entries[i].text), depth);
    refreshFences(block);
}

// The order is not checked here: the caller must pass a position that keeps the index sorted, such
// as the one lowerBound() returns.
void KeyIndex::insertAt(int32_t index, std::string_view key, int32_t slot)
{
    if (key.size() > 255)
        key = key.substr(0, 255);
    located_ = {};
    const Entry e = makeEntry(pool_.add(key), slot);
    const bool fast = (e.slot & kSlowKey) == 0;
    if (blocks_.empty()) {
        Block block;
        block.entries.push_back(e);
        // A single key shares all its ranks with itself, so nothing follows the depth and its word
        // is 0. Later keys shorten the depth.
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
        // One fast neighbour is enough, because it shares the block's depth with all the other
        // fast keys. For o = 5 the entries tried are 4, 5, 3, 6 and so on.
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
        // The depth must shrink before the new word is computed below. If the block shares 6 ranks
        // and the new key only 4 of them, the words are reloaded from rank 4; if it shares all 6,
        // they stay as they are.
        if (shared < block.depth)
            setDepth(block, shared);
        else if (!other)
            block.depth = uint32_t(shared);
    } else {
        ++block.slowKeys;
    }
    block.entries.insert(block.entries.begin() + ptrdiff_t(o), e);
    block.words.insert(block.words.begin() + ptrdiff_t(o), fast ? wordAt(key, block.depth) : 0);
    // At 1025 entries 512 stay and 513 move up. Both halves still share the old depth, so the
    // words are copied unchanged.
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
        // May move the blocks, after which `block` must not be used; the code below goes through
        // blocks_[b] again.
        blocks_.insert(blocks_.begin() + ptrdiff_t(b) + 1, std::move(upper));
        restart(b);
    } else {
        refreshFences(block);
        shiftStarts(b + 1, 1);
    }
    // Searches among blocks rely on heads_, so a new first key needs a new head.
    if (o == 0)
        heads_[b] = makeHead(blocks_[b].entries[0].text);
    ++size_;
}

void KeyIndex::eraseAt(int32_t index)
{
    // Located before the cached position is dropped, so that erasing the entry just looked up
    // costs no search.
    auto [b, o] = locate(index);
    located_ = {};
    Block& block = blocks_[b];
    const Entry e = block.entries[o];
    // The text stays in the pool as garbage until compaction: a key of 10 characters counts 11
    // bytes with its length byte.
    garbage_ += 1 + pool_.lengthAt(e.text);
    block.slowKeys -= (e.slot & kSlowKey) != 0;
    block.entries.erase(block.entries.begin() + ptrdiff_t(o));
    block.words.erase(block.words.begin() + ptrdiff_t(o));
    if (block.entries.empty()) {
        blocks_.erase(blocks_.begin() + ptrdiff_t(b));
        heads_.erase(heads_.begin() + ptrdiff_t(b));
        // Also shortens starts_ to the new number of blocks, even when the last block was the one
        // removed.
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

void KeyIndex::compactPool()
{
    KeyPool pool;
    pool.reserve(pool_.size() - garbage_ + KeyPool::kSlack);
    // Copies the live texts in index order, so neighbouring keys end up next to each other.
    // Offsets change in the entries and heads alike; words and fences hold ranks and stay valid,
    // while views from keyAt() do not.
    for (size_t b = 0; b < blocks_.size(); ++b) {
        for (auto& e : blocks_[b].entries)
            e.text = pool.add(pool_.textAt(e.text));
        heads_[b].text = blocks_[b].entries[0].text;
    }
    pool_ = std::move(pool);
    garbage_ = 0;
}

void KeyIndex::clear()
{
    located_ = {};
    // The blocks' arrays may lie in bulk_, so they have to be gone before the arena is reset.
    blocks_.clear();
    blocks_.shrink_to_fit();
    heads_.clear();
    heads_.shrink_to_fit();
    bulk_.reset(0);
    starts_.clear();
    starts_.shrink_to_fit();
    pool_ = KeyPool();
    garbage_ = 0;
    size_ = 0;
}

size_t KeyIndex::memoryBytes() const
{
    size_t n = pool_.capacity() + bulk_.size + starts_.capacity() * sizeof(int32_t) +
               blocks_.capacity() * sizeof(Block) + heads_.capacity() * sizeof(Head);
    for (auto& block : blocks_) {
        // Arrays still in the arena are already counted by bulk_.size; only those that have grown
        // out of it, or were never in it, are added.
        if (!bulk_.owns(block.entries.data()))
            n += block.entries.capacity() * sizeof(Entry);
        if (!bulk_.owns(block.words.data()))
            n += block.words.capacity() * sizeof(uint64_t);
    }
    return n;
}

} // namespace catalogue
