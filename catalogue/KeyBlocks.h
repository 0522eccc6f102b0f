// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the key index (KeyIndex.h), for the catalogue's own code and its
// tests: how the keys are held and how a whole index is built at once.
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
// compared by ICU. Bulk builds sort the fast keys by a radix sort on their
// ranks (see KeyBuilder).
//
// Large arrays (the pool, the entries of a bulk build, the builder's sort
// items) come from LargeMemory.

#include "catalogue/Collation.h"
#include "catalogue/KeyIndex.h"
#include "catalogue/LargeMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

class KeyBuilder;

class KeyBlocks {
public:
    explicit KeyBlocks(const Collation& collation);
    KeyBlocks(const KeyBlocks&) = delete;
    KeyBlocks& operator=(const KeyBlocks&) = delete;

    const Collation& collation() const { return *collation_; }
    int32_t size() const { return size_; }
    std::string_view keyAt(int32_t index) const; // valid until the next change
    int32_t slotAt(int32_t index) const;

    using Position = KeyIndex::Position;
    Position lowerBound(std::string_view key) const;
    // The first entry whose key equals `key`, or -1.
    int32_t find(std::string_view key) const;

    // `slot` >= 0.
    void insertAt(int32_t index, std::string_view key, int32_t slot);
    void eraseAt(int32_t index);
    void clear();

    // Key texts one after another, each a length byte and its characters.
    class Pool {
    public:
        Pool() = default;
        Pool(Pool&& other) noexcept { swap(other); }
        Pool& operator=(Pool&& other) noexcept
        {
            Pool(std::move(other)).swap(*this);
            return *this;
        }
        ~Pool() { memory::release(data_, capacity_); }

        // Bytes after the last key that may be read (not used): a key's
        // last characters can be read a word at a time.
        static constexpr size_t kSlack = 8;
        const char* data() const { return data_; }
        size_t size() const { return size_; }
        size_t capacity() const { return capacity_; }
        unsigned char lengthAt(uint32_t at) const { return static_cast<unsigned char>(data_[at]); }
        std::string_view textAt(uint32_t at) const { return {data_ + at + 1, lengthAt(at)}; }
        void reserve(size_t bytes);
        // The offset of the added key; `key` has at most 255 characters.
        uint32_t add(std::string_view key)
        {
            if (capacity_ - size_ < 1 + key.size() + kSlack)
                reserve(std::max(2 * capacity_, size_ + 1 + key.size() + kSlack));
            const auto at = uint32_t(size_);
            data_[size_] = static_cast<char>(key.size());
            copy(data_ + size_ + 1, key.data(), key.size());
            size_ += 1 + key.size();
            std::memset(data_ + size_, 0, kSlack);
            return at;
        }
        void swap(Pool& other) noexcept
        {
            std::swap(data_, other.data_);
            std::swap(size_, other.size_);
            std::swap(capacity_, other.capacity_);
        }

    private:
        // Keys are short: two overlapping words beat a string instruction.
        static void copy(char* to, const char* from, size_t n)
        {
            if (n >= 8 && n <= 16) {
                uint64_t a, b;
                std::memcpy(&a, from, 8);
                std::memcpy(&b, from + n - 8, 8);
                std::memcpy(to, &a, 8);
                std::memcpy(to + n - 8, &b, 8);
            } else if (n > 16 && n <= 32) {
                uint64_t w[4];
                std::memcpy(&w[0], from, 16);
                std::memcpy(&w[2], from + n - 16, 16);
                std::memcpy(to, &w[0], 16);
                std::memcpy(to + n - 16, &w[2], 16);
            } else {
                for (size_t i = 0; i < n; ++i)
                    to[i] = from[i];
            }
        }

        char* data_ = nullptr;
        size_t size_ = 0;
        size_t capacity_ = 0;
    };

    // Replaces the contents with the builder's keys, as inserting them one by
    // one in slot order would leave them under `handling`: under dupError and
    // dupIgnore only the lowest slot of equal keys is taken, under dupAccept
    // all are, each in front of the equal keys before it (highest slot first).
    // Returns the slots that were not taken; `notTaken`, if given, receives
    // their keys too.
    std::vector<int32_t> assign(KeyBuilder&& builder, TDuplicates handling, KeyBuilder* notTaken = nullptr);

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

    const Collation* collation_;
    memory::Arena bulk_; // the blocks of the last bulk build, until they grow
    std::vector<Block, memory::LargeAllocator<Block>> blocks_;
    std::vector<Head> heads_;     // the first key of each block
    std::vector<int32_t> starts_; // position of each block's first entry
    Pool pool_;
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

// Builds a whole index at once: keys are added in ascending slot order;
// assign() sorts them once. Fast keys (Collation::isFast) are sorted by a
// radix sort on their rank strings, read from the key texts, and need no
// sort key; the others are sorted by their ICU sort keys and merged in.
class KeyBuilder {
public:
    explicit KeyBuilder(const Collation& collation);
    // Room for `keys` keys of up to `maxChars` characters, reserved (not
    // touched) up front so that growing never copies.
    void reserve(size_t keys, size_t maxChars);
    void add(int32_t slot, std::string_view key);
    size_t size() const { return fast_.size() + slow_.size(); }

private:
    friend class KeyBlocks;
    struct FastItem {
        uint64_t ranks; // 8 ranks from the depth being sorted, big-endian, 0 past the end
        uint32_t text;  // offset of the key (length byte, characters) in pool_
        uint32_t slot;  // the slot; the top bit marks a key equal to the one before it
    };
    struct SlowItem {
        uint32_t sortKey; // offset of the ICU sort key in sortKeys_
        uint32_t text;
        int32_t slot;
    };
    static constexpr size_t kRerank = 64; // keys whose words are loaded anew when shared_ shrinks
    uint64_t wordOf(uint32_t text) const; // the ranks word at shared_ of the key at `text`
    const Collation* collation_;
    KeyBlocks::Pool pool_;
    std::vector<FastItem, memory::LargeAllocator<FastItem>> fast_;
    size_t shared_ = 0; // leading ranks that all fast keys share
    size_t ranked_ = 0; // leading fast keys whose ranks word starts at shared_
    std::vector<SlowItem> slow_;
    std::string sortKeys_;
};

} // namespace catalogue
