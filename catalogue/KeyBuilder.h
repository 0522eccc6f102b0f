// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of a whole key index, gathered to be sorted once by
// KeyIndex::assign(): added in ascending slot order, as Open reads them. Fast
// keys (Collation::isFast) are sorted by RankSort on their rank strings, read
// from the key texts, and need no sort key; the others are sorted by their
// ICU sort keys, and the index merges the two runs.

#include "catalogue/Collation.h"
#include "catalogue/KeyPool.h"
#include "catalogue/LargeMemory.h"
#include "catalogue/RankSort.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

class KeyBuilder {
public:
    explicit KeyBuilder(const Collation& collation);
    // Room for `keys` keys of up to `maxChars` characters, reserved (not
    // touched) up front so that growing never copies.
    void reserve(size_t keys, size_t maxChars);
    void add(int32_t slot, std::string_view key);
    size_t size() const { return fast_.size() + slow_.size(); }

private:
    friend class KeyIndex;
    struct SlowItem {
        uint32_t sortKey; // offset of the ICU sort key in sortKeys_
        uint32_t text;
        int32_t slot;
    };
    static constexpr size_t kRerank = 64; // keys whose words are loaded anew when shared_ shrinks
    uint64_t wordOf(uint32_t text) const; // the ranks word at shared_ of the key at `text`
    // Both runs in order, equal keys highest slot first if `highSlotFirst`;
    // `scratch` has room for the fast keys.
    void sort(bool highSlotFirst, RankItem* scratch);
    const char* sortKeyOf(const SlowItem& item) const { return sortKeys_.data() + item.sortKey; }
    // Of equal keys, the one with slot a goes first.
    static bool slotBefore(uint32_t a, uint32_t b, bool highSlotFirst) { return highSlotFirst ? a > b : a < b; }
    // Gives back the memory of the sorted runs, once they are laid out.
    void release();

    const Collation* collation_;
    KeyPool pool_;
    std::vector<RankItem, memory::LargeAllocator<RankItem>> fast_;
    size_t shared_ = 0; // leading ranks that all fast keys share
    size_t ranked_ = 0; // leading fast keys whose ranks word starts at shared_
    std::vector<SlowItem> slow_;
    std::string sortKeys_;
};

} // namespace catalogue
