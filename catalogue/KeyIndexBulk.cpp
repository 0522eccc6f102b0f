// SPDX-License-Identifier: GPL-3.0-or-later
// KeyIndex::assign(): a whole index built at once from a KeyBuilder, its two
// sorted runs laid into blocks.
#include "catalogue/KeyIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace catalogue {

namespace {

constexpr uint32_t kEqualToPrevious = RankSort::kEqualToPrevious;

} // namespace

// Lays the sorted runs into blocks of kFillBlock entries from the arena, with
// their words at the depth all fast keys share: each slow key goes in front
// of the first fast key that sorts after it. Under dupError and dupIgnore a
// key equal to the key before it is left out.
class KeyIndex::BlockFill {
public:
    BlockFill(KeyIndex& index, const KeyBuilder& keys, bool accept, KeyBuilder* notTaken);
    void mergeRuns();
    // The last block finished; the slots left out, in ascending order.
    std::vector<int32_t> finish();

private:
    Block newBlock() const;
    void finishBlock();
    // Inline: it is the whole work of the loop over a million keys.
    void append(Entry entry, uint64_t word)
    {
        block_.entries.push_back(entry);
        block_.words.push_back(word);
        if (block_.size() == kFillBlock)
            finishBlock();
    }
    void skip(uint32_t text, uint32_t slot);
    void take(uint32_t text, uint32_t slot, bool slowKey, bool equal, uint64_t word);
    void takeFast(const RankItem& item);
    void takeSlow(const KeyBuilder::SlowItem& item);
    // The end of the fast keys from `from` on that go in front of `item`.
    size_t fastBefore(const KeyBuilder::SlowItem& item, size_t from) const;
    // With no slow keys: fast keys after fast keys, the equal ones marked by the sort.
    void takeFastRun();

    KeyIndex& index_;
    const KeyBuilder& keys_;
    const bool accept_;
    KeyBuilder* notTaken_;
    const uint32_t depth_;
    Block block_;
    std::vector<int32_t> skipped_;
    const KeyBuilder::SlowItem* previousSlow_ = nullptr; // the key before, when slow
    uint32_t previousText_ = 0;
    bool first_ = true;
};

KeyIndex::BlockFill::BlockFill(KeyIndex& index, const KeyBuilder& keys, bool accept, KeyBuilder* notTaken)
    : index_(index), keys_(keys), accept_(accept), notTaken_(notTaken), depth_(uint32_t(keys.shared_))
{
    index_.blocks_.reserve((keys.size() + kFillBlock - 1) / kFillBlock);
    index_.heads_.reserve(index_.blocks_.capacity());
    block_ = newBlock();
}

KeyIndex::Block KeyIndex::BlockFill::newBlock() const
{
    Block b;
    b.entries = decltype(b.entries)(memory::ArenaAllocator<Entry>(&index_.bulk_));
    b.words = decltype(b.words)(memory::ArenaAllocator<uint64_t>(&index_.bulk_));
    b.entries.reserve(kFillBlock);
    b.words.reserve(kFillBlock);
    b.depth = depth_;
    return b;
}

void KeyIndex::BlockFill::finishBlock()
{
    index_.refreshFences(block_);
    index_.heads_.push_back(index_.makeHead(block_.entries[0].text));
    index_.blocks_.push_back(std::move(block_));
    block_ = newBlock();
}

void KeyIndex::BlockFill::skip(uint32_t text, uint32_t slot)
{
    skipped_.push_back(int32_t(slot));
    if (notTaken_)
        notTaken_->add(int32_t(slot), index_.textAt(text));
    index_.garbage_ += 1 + index_.pool_.lengthAt(text);
}

void KeyIndex::BlockFill::take(uint32_t text, uint32_t slot, bool slowKey, bool equal, uint64_t word)
{
    if (!accept_ && !first_ && equal) {
        skip(text, slot);
    } else {
        block_.slowKeys += slowKey;
        append(Entry{text, slot | (slowKey ? kSlowKey : 0)}, slowKey ? 0 : word);
    }
    first_ = false;
    previousText_ = text;
}

void KeyIndex::BlockFill::takeFast(const RankItem& item)
{
    const uint32_t slot = item.slot & ~kEqualToPrevious;
    bool equal = false;
    if (!accept_ && !first_)
        equal = previousSlow_ ? index_.collation_->compare(index_.textAt(previousText_), index_.textAt(item.text)) == 0
                              : (item.slot & kEqualToPrevious) != 0;
    previousSlow_ = nullptr;
    take(item.text, slot, false, equal, item.ranks);
}

void KeyIndex::BlockFill::takeSlow(const KeyBuilder::SlowItem& item)
{
    bool equal = false;
    if (!accept_ && !first_)
        equal = previousSlow_ ? std::strcmp(keys_.sortKeyOf(*previousSlow_), keys_.sortKeyOf(item)) == 0
                              : index_.collation_->compare(index_.textAt(previousText_), index_.textAt(item.text)) == 0;
    take(item.text, uint32_t(item.slot), true, equal, 0);
    previousSlow_ = &item;
}

size_t KeyIndex::BlockFill::fastBefore(const KeyBuilder::SlowItem& item, size_t from) const
{
    const std::string_view text = index_.textAt(item.text);
    const auto& fast = keys_.fast_;
    const auto end = std::partition_point(fast.begin() + ptrdiff_t(from), fast.end(), [&](const RankItem& f) {
        const int c = index_.collation_->compare(index_.textAt(f.text), text);
        return c < 0 || (c == 0 && KeyBuilder::slotBefore(f.slot & ~kEqualToPrevious, uint32_t(item.slot), accept_));
    });
    return size_t(end - fast.begin());
}

void KeyIndex::BlockFill::takeFastRun()
{
    for (const RankItem& f : keys_.fast_) {
        const uint32_t slot = f.slot & ~kEqualToPrevious;
        if (!accept_ && slot != f.slot) {
            skip(f.text, slot);
            continue;
        }
        append(Entry{f.text, slot}, f.ranks);
    }
}

void KeyIndex::BlockFill::mergeRuns()
{
    if (keys_.slow_.empty()) {
        takeFastRun();
        return;
    }
    const auto& fast = keys_.fast_;
    size_t i = 0;
    for (const KeyBuilder::SlowItem& s : keys_.slow_) {
        for (const size_t stop = fastBefore(s, i); i < stop; ++i)
            takeFast(fast[i]);
        takeSlow(s);
    }
    for (; i < fast.size(); ++i)
        takeFast(fast[i]);
}

std::vector<int32_t> KeyIndex::BlockFill::finish()
{
    if (block_.size() > 0)
        finishBlock();
    std::sort(skipped_.begin(), skipped_.end());
    return std::move(skipped_);
}

RankItem* KeyIndex::prepareArena(size_t keys)
{
    // A block's entries and words take as many bytes as the sort's items,
    // and the memory is then touched already.
    static_assert(sizeof(RankItem) == sizeof(Entry) + sizeof(uint64_t));
    static_assert(alignof(RankItem) <= alignof(std::max_align_t));
    bulk_.reset((keys + kFillBlock - 1) / kFillBlock * kFillBlock * (sizeof(Entry) + sizeof(uint64_t)));
    return reinterpret_cast<RankItem*>(bulk_.base);
}

void KeyIndex::countEntries()
{
    size_ = 0;
    for (auto& b : blocks_)
        size_ += int32_t(b.size());
    restart(0);
}

std::vector<int32_t> KeyIndex::assign(Keys&& keys, TDuplicates handling, Keys* notTaken)
{
    clear();
    const bool accept = handling == dupAccept;
    keys.sort(accept, prepareArena(keys.size()));
    pool_ = std::move(keys.pool_);
    BlockFill fill(*this, keys, accept, notTaken);
    fill.mergeRuns();
    std::vector<int32_t> skipped = fill.finish();
    countEntries();
    keys.release();
    return skipped;
}

} // namespace catalogue
