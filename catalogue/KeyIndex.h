// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key index of Tdata (`keyList`): the key texts in the order of
// Collation (locale-aware, letter case ignored), each with the slot of its
// record, addressed by a 0-based position that moves when keys are inserted
// or removed before it. How the keys are held and sorted lies behind it, in
// KeyBlocks.h.

#include "catalogue/Collation.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

enum TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

namespace catalogue {

class KeyBlocks;
class KeyBuilder;

class KeyIndex {
public:
    explicit KeyIndex(const Collation& collation = Collation::catalogue());
    ~KeyIndex();
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    const Collation& collation() const { return *collation_; }
    int32_t size() const;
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

    // The keys of a whole index, gathered to be sorted once by assign():
    // added in ascending slot order, as Open reads them.
    class Keys {
    public:
        explicit Keys(const Collation& collation);
        ~Keys();
        Keys(Keys&& other) noexcept;
        Keys& operator=(Keys&& other) noexcept;
        // Room for `keys` keys of up to `maxChars` characters, reserved up
        // front so that growing never copies.
        void reserve(size_t keys, size_t maxChars);
        void add(int32_t slot, std::string_view key);
        size_t size() const;

    private:
        friend class KeyIndex;
        std::unique_ptr<KeyBuilder> builder_;
    };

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
    const Collation* collation_;
    std::unique_ptr<KeyBlocks> blocks_;
};

} // namespace catalogue
