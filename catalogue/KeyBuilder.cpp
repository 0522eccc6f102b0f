// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/KeyBuilder.h"

#include <algorithm>
#include <cstring>

namespace catalogue {

// Only the address of the collation is kept, so it must outlive the builder.
KeyBuilder::KeyBuilder(const Collation& collation) : collation_(&collation) {}

void KeyBuilder::reserve(size_t keys, size_t maxChars)
{
    fast_.reserve(keys);
    // Each key takes its length byte and at most 255 characters, however large maxChars is: 1000
    // keys of up to 40 characters ask for 41000 bytes and the slack.
    pool_.reserve(keys * (1 + std::min<size_t>(maxChars, 255)) + KeyPool::kSlack);
}

uint64_t KeyBuilder::wordOf(uint32_t text) const
{
    return poolWord(reinterpret_cast<const unsigned char*>(pool_.data()), collation_->ranks(), text, shared_);
}

void KeyBuilder::add(int32_t slot, std::string_view key)
{
    if (key.size() > 255)
        key = key.substr(0, 255);
    // Added before any pointer into the pool is taken below, because adding may move the pool's
    // memory.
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
                    // Bytes that first differ at offset 3 have their lowest differing bit between
                    // 24 and 31, and 24 / 8 gives 3. The ranks there can still be equal, as for
                    // two cases of one letter, and then the loop goes on behind that byte.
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
                // With 10 keys all their words are reloaded and ranked_ is 10; with 100 it drops
                // to 0, and the sort must load the words itself.
                ranked_ = fast_.size() <= kRerank ? fast_.size() : 0;
                for (size_t k = 0; k < ranked_; ++k)
                    fast_[k].ranks = wordOf(fast_[k].text);
            }
        }
        // The word the sort starts from, while the key is at hand.
        ranked_ += ranked_ == fast_.size();
        fast_.push_back(RankItem{wordOf(text), text, uint32_t(slot)});
        return;
    }
    // The offset is the end of sortKeys_ now, so it has to be noted before the sort key is
    // appended.
    slow_.push_back(SlowItem{uint32_t(sortKeys_.size()), text, slot});
    collation_->appendSortKey(key, sortKeys_);
}

void KeyBuilder::sort(bool highSlotFirst, RankItem* scratch)
{
    RankSort(pool_, *collation_, highSlotFirst).sort(fast_.data(), fast_.size(), shared_, ranked_, scratch);
    const char* sortKeys = sortKeys_.data();
    std::sort(slow_.begin(), slow_.end(), [&](const SlowItem& a, const SlowItem& b) {
        const int c = std::strcmp(sortKeys + a.sortKey, sortKeys + b.sortKey);
        return c != 0 ? c < 0 : slotBefore(uint32_t(a.slot), uint32_t(b.slot), highSlotFirst);
    });
}

void KeyBuilder::release()
{
    // Swapping with an empty container frees the memory, where clear() would keep the capacity.
    decltype(fast_)().swap(fast_);
    std::vector<SlowItem>().swap(slow_);
    std::string().swap(sortKeys_);
}

} // namespace catalogue
