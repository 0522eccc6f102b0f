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

#include "catalogue/Collation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

namespace catalogue {

class KeyIndex {
public:
    explicit KeyIndex(const Collation& collation = Collation::forUser());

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

    void insertAt(int32_t index, std::string_view key, int32_t slot);
    void eraseAt(int32_t index);
    void clear();

    // Builds a whole index at once: keys are added in ascending slot order,
    // their sort keys computed as they come; finish() sorts once.
    class Builder {
    public:
        explicit Builder(const Collation& collation);
        // Room for `keys` keys of up to `maxChars` characters, reserved (not
        // touched) up front so that growing never copies.
        void reserve(size_t keys, size_t maxChars);
        void add(int32_t slot, std::string_view key);
        size_t size() const { return items_.size(); }

    private:
        friend class KeyIndex;
        struct Item {
            uint64_t prefix;  // 8 sort-key bytes after the common prefix, big-endian
            uint32_t sortKey; // offset of the sort key in sortKeys_
            uint32_t text;    // offset of the key (length byte, characters) in pool_
            int32_t slot;
        };
        const Collation* collation_;
        std::string pool_;
        std::string sortKeys_;
        std::vector<Item> items_;
    };

    // Replaces the contents with the builder's keys, as inserting them one by
    // one in slot order would leave them under `handling`: under dupError and
    // dupIgnore only the lowest slot of equal keys is taken, under dupAccept
    // all are, each in front of the equal keys before it (highest slot first).
    // Returns the slots that were not taken; `notTaken`, if given, receives
    // their keys too.
    std::vector<int32_t> assign(Builder&& builder, TDuplicates handling, Builder* notTaken = nullptr);

    // Bytes held, for the benchmarks.
    size_t memoryBytes() const;

private:
    struct Entry {
        uint32_t text; // offset of the length byte in pool_
        int32_t slot;
    };
    static constexpr size_t kMaxBlock = 1024;
    static constexpr size_t kFillBlock = 512;

    std::string_view textAt(uint32_t offset) const
    {
        return {pool_.data() + offset + 1, static_cast<unsigned char>(pool_[offset])};
    }
    // block and offset of position `index` (0 <= index < size_)
    std::pair<size_t, size_t> locate(int32_t index) const;
    void restart(size_t fromBlock);
    void compactPool();

    const Collation* collation_;
    std::vector<std::vector<Entry>> blocks_;
    std::vector<int32_t> starts_; // position of each block's first entry
    std::string pool_;
    size_t garbage_ = 0;
    int32_t size_ = 0;
};

} // namespace catalogue
