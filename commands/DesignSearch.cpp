// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/DesignSearch.h"

#include "catalogue/LargeMemory.h"
#include "catalogue/Tdata.h"
#include "platform/Ansi.h"

#include <array>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace {

// Each Windows-1252 byte's case-folded form, where the code page holds it.
std::array<char, 256> makeFoldTable()
{
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char32_t folded = QChar::toCaseFolded(char32_t(ansi::toUnicode(uchar(b))));
        const char back = ansi::fromUnicode(folded);
        table[size_t(b)] = back == '?' && folded != U'?' ? char(b) : back;
    }
    return table;
}

const std::array<char, 256>& foldTable()
{
    static const std::array<char, 256> table = makeFoldTable();
    return table;
}

// The name and the four description lines, short strings one after another
// from the record's first byte.
constexpr int TextBytes =
    1 + BoardRecord::NameCapacity + BoardRecord::DescriptionLines * (1 + BoardRecord::DescriptionCapacity);

// File times are taken from a coarse clock (a tick of the kernel's, two
// seconds on FAT): a file written within this of its reading may be written
// again with the same times.
constexpr int64_t CoarseTimesNs = 2'000'000'000;

int64_t nanoseconds(const timespec& t)
{
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Arrays of a million designs in large pages: a first touch of each small
// page would cost more than the search itself.
template <class T>
using Array = std::vector<T, catalogue::memory::LargeAllocator<T>>;

} // namespace

struct DesignSearch::Lists {
    // The folded texts of every slot, one after another, each line ended by
    // a newline; slotAt[s] to slotAt[s + 1] is slot s, empty when free.
    catalogue::memory::Bytes texts;
    size_t textsRoom = 0;
    size_t textsUsed = 0;
    Array<uint32_t> slotAt;
    Array<int32_t> entrySlots; // the slot of each entry, in name order
    Array<int32_t> narrowed;   // what an earlier filter found, looked through anew
    Array<int32_t> found;

    void reserveTexts(size_t bytes)
    {
        if (bytes <= textsRoom)
            return;
        catalogue::memory::Bytes room = catalogue::memory::allocateBytes(bytes);
        if (textsUsed > 0)
            std::memcpy(room.get(), texts.get(), textsUsed);
        texts = std::move(room);
        textsRoom = bytes;
    }

    // The name and the description lines of `record`, folded, each ended by
    // a newline; nothing for a free slot, whose key is empty.
    void append(const uint8_t* record)
    {
        if (record[0] != 0) {
            if (textsUsed + TextBytes + 5 > textsRoom) // more records than entries: keys Open left out
                reserveTexts(std::max(textsUsed + TextBytes + 5, textsRoom + textsRoom / 2));
            const std::array<char, 256>& fold = foldTable();
            char* to = reinterpret_cast<char*>(texts.get()) + textsUsed;
            auto put = [&](const uint8_t* field, int capacity) {
                const int length = std::min<int>(field[0], capacity);
                for (int i = 1; i <= length; ++i)
                    *to++ = fold[field[i]];
                *to++ = '\n';
            };
            put(record, BoardRecord::NameCapacity);
            for (int line = 0; line < BoardRecord::DescriptionLines; ++line)
                put(record + 1 + BoardRecord::NameCapacity + line * (1 + BoardRecord::DescriptionCapacity),
                    BoardRecord::DescriptionCapacity);
            textsUsed = size_t(to - reinterpret_cast<char*>(texts.get()));
        }
        slotAt.push_back(uint32_t(textsUsed));
    }
};

DesignSearch::DesignSearch(const Tdata& catalogue) : catalogue_(catalogue), lists_(std::make_unique<Lists>()) {}

DesignSearch::~DesignSearch() = default;

int32_t DesignSearch::designs() const
{
    return int32_t(lists_->entrySlots.size());
}

int32_t DesignSearch::matches() const
{
    return int32_t(lists_->found.size());
}

int32_t DesignSearch::entryAt(int32_t row) const
{
    return lists_->found[size_t(row)];
}

std::optional<std::string> DesignSearch::folded(const QString& text)
{
    if (!ansi::unencodable(text).isEmpty())
        return std::nullopt;
    std::string bytes = ansi::fromQString(text);
    const std::array<char, 256>& fold = foldTable();
    for (char& c : bytes)
        c = fold[uchar(c)];
    return bytes;
}

std::optional<DesignSearch::FileStamp> DesignSearch::stampOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileStamp{int64_t(st.st_dev), int64_t(st.st_ino), int64_t(st.st_size), nanoseconds(st.st_mtim),
                     nanoseconds(st.st_ctim)};
}

bool DesignSearch::changedUnderUs() const
{
    return catalogue_.isOpen() && (racy_ || stampOf(catalogue_.path()) != read_);
}

QString DesignSearch::load()
{
    // Stamped before the reading: a store during it shows as a change.
    read_ = stampOf(catalogue_.path());
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    racy_ = read_ && nanoseconds(now) - read_->modified < CoarseTimesNs;

    lists_->texts.reset();
    lists_->textsRoom = lists_->textsUsed = 0;
    lists_->slotAt.assign(1, 0);
    lists_->entrySlots.clear();
    // Room for the longest texts of every entry: only what is written is
    // touched, the rest stays address space.
    const size_t entries = size_t(std::max(0, catalogue_.entries()));
    lists_->reserveTexts(entries * (TextBytes + 5) + 1);
    lists_->slotAt.reserve(entries + 2);
    const TdataResult read =
        catalogue_.readFields(0, TextBytes, [this](int32_t, const uint8_t* field) { lists_->append(field); });
    if (read.ok()) {
        const catalogue::KeyIndex& keys = catalogue_.keyIndex();
        lists_->entrySlots.resize(size_t(keys.size()));
        for (int32_t e = 0; e < keys.size(); ++e)
            lists_->entrySlots[size_t(e)] = keys.slotAt(e);
    } else {
        lists_->textsUsed = 0;
        lists_->slotAt.assign(1, 0);
    }
    filter_.clear();
    needle_ = std::string();
    lists_->narrowed.clear();
    narrowing_ = false;
    next_ = 0;
    lists_->found.clear();
    if (read.ok() || read.status == TdataResult::Closed)
        return {};
    return QString::fromStdString(read.message);
}

void DesignSearch::setFilter(const QString& text)
{
    if (changedUnderUs())
        load(); // a failure leaves no designs, as at the first reading
    std::optional<std::string> needle = folded(text);
    // A line break would match where one line ends and the next begins;
    // no single line a user types holds one.
    if (needle && needle->find('\n') != std::string::npos)
        needle.reset();
    // Designs that hold the new text hold every part of it, the earlier
    // filter included: once that one has been looked through, only what it
    // found needs looking at again.
    const bool narrows = needle && needle_ && finished() && needle->find(*needle_) != std::string::npos;
    if (narrows)
        lists_->narrowed.swap(lists_->found);
    else
        lists_->narrowed.clear();
    narrowing_ = narrows;
    lists_->found.clear();
    filter_ = text;
    needle_ = std::move(needle);
    next_ = 0;
}

bool DesignSearch::holds(int32_t entry) const
{
    if (!needle_)
        return false;
    if (needle_->empty())
        return true;
    const int32_t slot = lists_->entrySlots[size_t(entry)];
    const char* text = reinterpret_cast<const char*>(lists_->texts.get()) + lists_->slotAt[size_t(slot)];
    const size_t length = lists_->slotAt[size_t(slot) + 1] - lists_->slotAt[size_t(slot)];
    return memmem(text, length, needle_->data(), needle_->size()) != nullptr;
}

int64_t DesignSearch::candidates() const
{
    return narrowing_ ? int64_t(lists_->narrowed.size()) : int64_t(lists_->entrySlots.size());
}

bool DesignSearch::advance(int64_t designs)
{
    const int64_t end = std::min<int64_t>(next_ + designs, candidates());
    for (; next_ < end; ++next_) {
        const int32_t entry = narrowing_ ? lists_->narrowed[size_t(next_)] : int32_t(next_);
        if (holds(entry))
            lists_->found.push_back(entry);
    }
    return finished();
}

void DesignSearch::findFirst(int32_t matches)
{
    constexpr int64_t Part = 4096;
    while (!finished() && this->matches() < matches)
        advance(Part);
}

std::optional<BoardRecord> DesignSearch::recordAt(int32_t row) const
{
    if (row < 0 || row >= matches())
        return std::nullopt;
    BoardRecord record;
    if (!catalogue_.look(entryAt(row), record.data()).ok())
        return std::nullopt;
    return record;
}

size_t DesignSearch::memoryBytes() const
{
    return lists_->textsUsed + 4 * (lists_->slotAt.capacity() + lists_->entrySlots.capacity() +
                                    lists_->narrowed.capacity() + lists_->found.capacity());
}
