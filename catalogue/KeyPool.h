// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key texts of the key index and of a bulk build, one after another in
// one allocation (from LargeMemory), each a length byte and its characters.

#include "catalogue/LargeMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace catalogue {

class KeyPool {
public:
    KeyPool() = default;
    KeyPool(KeyPool&& other) noexcept { swap(other); }
    KeyPool& operator=(KeyPool&& other) noexcept
    {
        KeyPool(std::move(other)).swap(*this);
        return *this;
    }
    ~KeyPool() { memory::release(data_, capacity_); }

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
    void swap(KeyPool& other) noexcept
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

// The 8 ranks from `depth` of the key whose length byte is at pool[at],
// big-endian, 0 past its end. Eight characters are read, some perhaps past
// the key (the pool's slack or the next key); their ranks are cut off.
inline uint64_t poolWord(const unsigned char* pool, const uint8_t* ranks, uint32_t at, size_t depth)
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

} // namespace catalogue
