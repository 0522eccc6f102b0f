#include "catalogue/KeyIndex.h"

#include "catalogue/Ansi.h"

#include <algorithm>
#include <cstring>

namespace catalogue {

namespace {

// A key decoded once for repeated comparisons.
struct Decoded {
    char16_t text[256];
    int32_t size;
    explicit Decoded(std::string_view key)
    {
        if (key.size() > 255)
            key = key.substr(0, 255);
        size = int32_t(ansi::decode(key, text));
    }
};

} // namespace

KeyIndex::KeyIndex(const Collation& collation) : collation_(&collation) {}

std::pair<size_t, size_t> KeyIndex::locate(int32_t index) const
{
    auto it = std::upper_bound(starts_.begin(), starts_.end(), index);
    size_t b = size_t(it - starts_.begin()) - 1;
    return {b, size_t(index - starts_[b])};
}

std::string_view KeyIndex::keyAt(int32_t index) const
{
    auto [b, o] = locate(index);
    return textAt(blocks_[b][o].text);
}

int32_t KeyIndex::slotAt(int32_t index) const
{
    auto [b, o] = locate(index);
    return blocks_[b][o].slot;
}

KeyIndex::Position KeyIndex::lowerBound(std::string_view key) const
{
    if (size_ == 0)
        return {0, false};
    const Decoded k(key);
    auto cmp = [&](const Entry& e) { // entry <=> key
        const Decoded d(textAt(e.text));
        return collation_->compare(d.text, d.size, k.text, k.size);
    };
    // first block whose last key is not less than the key
    size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (cmp(blocks_[mid].back()) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == blocks_.size())
        return {size_, false};
    const auto& block = blocks_[lo];
    size_t l = 0, h = block.size();
    while (l < h) {
        size_t mid = (l + h) / 2;
        if (cmp(block[mid]) < 0)
            l = mid + 1;
        else
            h = mid;
    }
    // l < block.size(): the block's last key is not less than the key
    return {starts_[lo] + int32_t(l), cmp(block[l]) == 0};
}

int32_t KeyIndex::find(std::string_view key) const
{
    Position p = lowerBound(key);
    return p.found ? p.index : -1;
}

void KeyIndex::restart(size_t fromBlock)
{
    starts_.resize(blocks_.size());
    int32_t at = fromBlock == 0 ? 0 : starts_[fromBlock - 1] + int32_t(blocks_[fromBlock - 1].size());
    for (size_t b = fromBlock; b < blocks_.size(); ++b) {
        starts_[b] = at;
        at += int32_t(blocks_[b].size());
    }
}

void KeyIndex::insertAt(int32_t index, std::string_view key, int32_t slot)
{
    if (key.size() > 255)
        key = key.substr(0, 255);
    auto text = uint32_t(pool_.size());
    pool_.push_back(static_cast<char>(key.size()));
    pool_.append(key);
    const Entry e{text, slot};
    if (blocks_.empty()) {
        blocks_.emplace_back(1, e);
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
    auto& block = blocks_[b];
    block.insert(block.begin() + ptrdiff_t(o), e);
    if (block.size() > kMaxBlock) {
        std::vector<Entry> upper(block.begin() + ptrdiff_t(block.size() / 2), block.end());
        block.resize(block.size() / 2);
        blocks_.insert(blocks_.begin() + ptrdiff_t(b) + 1, std::move(upper));
    }
    ++size_;
    restart(b);
}

void KeyIndex::eraseAt(int32_t index)
{
    auto [b, o] = locate(index);
    auto& block = blocks_[b];
    garbage_ += 1 + static_cast<unsigned char>(pool_[block[o].text]);
    block.erase(block.begin() + ptrdiff_t(o));
    if (block.empty())
        blocks_.erase(blocks_.begin() + ptrdiff_t(b));
    --size_;
    restart(b < blocks_.size() ? b : blocks_.size());
    if (size_ == 0) {
        clear();
    } else if (garbage_ > 4096 && garbage_ * 2 > pool_.size()) {
        compactPool();
    }
}

void KeyIndex::compactPool()
{
    std::string pool;
    pool.reserve(pool_.size() - garbage_);
    for (auto& block : blocks_)
        for (auto& e : block) {
            auto t = uint32_t(pool.size());
            pool.append(pool_, e.text, 1 + static_cast<unsigned char>(pool_[e.text]));
            e.text = t;
        }
    pool_ = std::move(pool);
    garbage_ = 0;
}

void KeyIndex::clear()
{
    blocks_.clear();
    blocks_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
    pool_.clear();
    pool_.shrink_to_fit();
    garbage_ = 0;
    size_ = 0;
}

size_t KeyIndex::memoryBytes() const
{
    size_t n =
        pool_.capacity() + starts_.capacity() * sizeof(int32_t) + blocks_.capacity() * sizeof(std::vector<Entry>);
    for (auto& block : blocks_)
        n += block.capacity() * sizeof(Entry);
    return n;
}

// --- bulk build -------------------------------------------------------------

KeyIndex::Builder::Builder(const Collation& collation) : collation_(&collation) {}

void KeyIndex::Builder::reserve(size_t keys, size_t maxChars)
{
    items_.reserve(keys);
    pool_.reserve(keys * (1 + std::min<size_t>(maxChars, 255)));
    sortKeys_.reserve(keys * (8 + 2 * std::min<size_t>(maxChars, 255)));
}

void KeyIndex::Builder::add(int32_t slot, std::string_view key)
{
    if (key.size() > 255)
        key = key.substr(0, 255);
    Item item{};
    item.slot = slot;
    item.text = uint32_t(pool_.size());
    pool_.push_back(static_cast<char>(key.size()));
    pool_.append(key);
    item.sortKey = uint32_t(sortKeys_.size());
    collation_->appendSortKey(key, sortKeys_);
    items_.push_back(item);
}

std::vector<int32_t> KeyIndex::assign(Builder&& builder, TDuplicates handling, Builder* notTaken)
{
    clear();
    std::vector<int32_t> skipped;
    auto& items = builder.items_;
    const char* keys = builder.sortKeys_.data();
    if (items.empty())
        return skipped;

    // Sort keys end in a zero byte and hold no other; skip the prefix that all
    // share and put the next 8 bytes into an integer, so that most
    // comparisons never leave the array being sorted.
    size_t common = std::strlen(keys + items[0].sortKey);
    for (const auto& it : items) {
        const char* a = keys + items[0].sortKey;
        const char* b = keys + it.sortKey;
        size_t n = 0;
        while (n < common && a[n] == b[n])
            ++n;
        common = n;
    }
    for (auto& it : items) {
        const char* k = keys + it.sortKey + common;
        uint64_t p = 0;
        int i = 0;
        for (; i < 8 && k[i]; ++i)
            p = p << 8 | static_cast<unsigned char>(k[i]);
        it.prefix = i == 0 ? 0 : p << (8 * (8 - i));
    }
    auto keyCompare = [&](const Builder::Item& a, const Builder::Item& b) -> int {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        if ((a.prefix & 0xff) == 0)
            return 0; // both ended inside the prefix
        return std::strcmp(keys + a.sortKey + common + 8, keys + b.sortKey + common + 8);
    };
    const bool accept = handling == dupAccept;
    std::sort(items.begin(), items.end(), [&](const Builder::Item& a, const Builder::Item& b) {
        int c = keyCompare(a, b);
        if (c != 0)
            return c < 0;
        return accept ? a.slot > b.slot : a.slot < b.slot;
    });

    pool_ = std::move(builder.pool_);
    std::vector<Entry> block;
    block.reserve(kFillBlock);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!accept && i > 0 && keyCompare(items[i - 1], items[i]) == 0) {
            skipped.push_back(items[i].slot);
            if (notTaken)
                notTaken->add(items[i].slot, textAt(items[i].text));
            garbage_ += 1 + static_cast<unsigned char>(pool_[items[i].text]);
            continue;
        }
        block.push_back(Entry{items[i].text, items[i].slot});
        if (block.size() == kFillBlock) {
            blocks_.push_back(std::move(block));
            block = {};
            block.reserve(kFillBlock);
        }
    }
    if (!block.empty())
        blocks_.push_back(std::move(block));
    size_ = 0;
    for (auto& b : blocks_)
        size_ += int32_t(b.size());
    restart(0);
    std::vector<Builder::Item>().swap(items);
    std::string().swap(builder.sortKeys_);
    std::sort(skipped.begin(), skipped.end());
    return skipped;
}

} // namespace catalogue
