// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key index of Tdata (`keyList`): the key texts in the order of
// Collation (locale-aware, letter case ignored), each with the slot of its
// record, addressed by a 0-based position that moves when keys are inserted
// or removed before it.
//
// Entries are 8 bytes (offset of the key text in a pool, slot) kept in
// blocks of at most 1024, so inserting or removing a key moves at most a
// block, not the whole index; a position is found by a binary search over
// the blocks' first positions. The key texts live in one pool that is
// compacted when more than half of it is garbage.
//
// Lookups: the keys that take Collation's fast path (nearly all) compare by
// their ranks. Each block keeps an 8-byte word of ranks per fast key, and a
// fence of every 32nd word; the blocks' first keys are held as words of ranks
// in one small array. A lookup searches that array, one block's fences and
// one group of 32 words, and reads a single key text; other keys are
// compared by ICU. A whole index is built at once from a KeyBuilder
// (assign(), in KeyIndexBulk.cpp), whose fast keys RankSort sorts by a radix
// sort on their ranks.
//
// Large arrays (the pool, the entries of a bulk build, the builder's sort
// items) come from LargeMemory.

#include "catalogue/Collation.h"
#include "catalogue/KeyBuilder.h"
#include "catalogue/KeyPool.h"
#include "catalogue/LargeMemory.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

enum TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

namespace catalogue {

class KeyIndex {
public:
    explicit KeyIndex(const Collation& collation = Collation::catalogue());
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    const Collation& collation() const { return *collation_; }
    int32_t size() const { return size_; }
    std::string_view keyAt(int32_t index) const; // valid until the next change
    int32_t slotAt(int32_t index) const;

    struct Position {
        int32_t index; // first entry whose key is not less than the key looked up
        bool found;    // that entry's key equals it
    };
    Position lowerBound(std::string_view key) const;
    // The first entry whose key equals `key`, or -1.
    int32_t find(std::string_view key) const;

    // `slot` >= 0.
    void insertAt(int32_t index, std::string_view key, int32_t slot);
    void eraseAt(int32_t index);
    void clear();

    // The keys of a whole index, gathered to be sorted once by assign().
    using Keys = KeyBuilder;

    // Replaces the contents with `keys`, as inserting them one by one in
    // slot order would leave them under `handling`: under dupError and
    // dupIgnore only the lowest slot of equal keys is taken, under dupAccept
    // all are, each in front of the equal keys before it (highest slot
    // first). Returns the slots that were not taken; `notTaken`, if given,
    // receives their keys too.
    std::vector<int32_t> assign(Keys&& keys, TDuplicates handling, Keys* notTaken = nullptr);

    // Bytes held, for the benchmarks.
    size_t memoryBytes() const;

private:
    struct Entry {
        uint32_t text; // offset of the length byte in pool_
        uint32_t slot; // the slot; the top bit marks a key that is not fast
    };
    static constexpr uint32_t kSlowKey = 0x80000000u;
    static constexpr size_t kMaxBlock = 1024;
    static constexpr size_t kFillBlock = 512;
    static constexpr size_t kGroup = 32;     // entries per fence
    static constexpr size_t kHeadRanks = 24; // ranks of a block's first key held for the search among blocks

    // A lookup of a fast key in a block of fast keys touches the block's
    // fences, one group of its words and one key text: the 8-byte rank words
    // keep the search away from the texts, which lie all over the pool.
    struct Block {
        std::vector<Entry, memory::ArenaAllocator<Entry>> entries;
        // The 8 ranks of each fast key that follow the `depth` ranks that all
        // fast keys of the block share, big-endian, 0 past the end; 0 for the
        // keys that are not fast.
        std::vector<uint64_t, memory::ArenaAllocator<uint64_t>> words;
        uint32_t depth = 0;
        uint32_t slowKeys = 0;                     // keys that are not fast
        uint64_t fences[kMaxBlock / kGroup + 1]{}; // words[0], words[kGroup], ...
        size_t size() const { return entries.size(); }
    };
    // The first key of a block.
    struct Head {
        uint64_t words[kHeadRanks / 8]; // its first ranks, big-endian, 0 past the end
        bool more;                      // the key has more ranks than these
        bool slow;                      // not a fast key: compared by ICU
        uint32_t text;
    };
    class Probe;
    class BlockFill;

    Entry makeEntry(uint32_t text, int32_t slot) const;
    std::string_view textAt(uint32_t offset) const { return pool_.textAt(offset); }
    // The 8 ranks of a fast key from `depth`, big-endian, 0 past its end.
    uint64_t wordAt(std::string_view key, size_t depth) const;
    Head makeHead(uint32_t text) const;
    int compareHead(const Head& head, Probe& key) const; // head <=> key
    // The position in a block of the first key not less than `key`, which
    // lies after the block's first key, and whether the key there equals it:
    // 1 yes, 0 no, -1 not known without comparing.
    struct InBlock {
        size_t index;
        int equal;
    };
    InBlock lowerBoundIn(const Block& block, const Head& head, Probe& key) const;
    void setDepth(Block& block, size_t depth);
    void refreshFences(Block& block);
    // block and offset of position `index` (0 <= index < size_)
    std::pair<size_t, size_t> locate(int32_t index) const;
    void restart(size_t fromBlock); // counts the positions of blocks from fromBlock on anew
    // The blocks from fromBlock on moved by `by` positions; the block array
    // is large, the array of positions small.
    void shiftStarts(size_t fromBlock, int32_t by);
    void compactPool();
    // The steps of assign() around its BlockFill: the arena sized for the
    // blocks of `keys` keys, lent to the sort as its scratch space first;
    // then the entries counted and the blocks' positions set.
    RankItem* prepareArena(size_t keys);
    void countEntries();

    const Collation* collation_;
    memory::Arena bulk_; // the blocks of the last bulk build, until they grow
    std::vector<Block, memory::LargeAllocator<Block>> blocks_;
    std::vector<Head> heads_;     // the first key of each block
    std::vector<int32_t> starts_; // position of each block's first entry
    KeyPool pool_;
    size_t garbage_ = 0;
    int32_t size_ = 0;
    // The position the last lookup found, for the keyAt() that follows it;
    // forgotten at every change.
    struct Located {
        int32_t index = -1;
        size_t block = 0;
        size_t offset = 0;
    };
    mutable Located located_;
};

} // namespace catalogue
