#include "commands/DesignSearch.h"

#include "catalogue/Tdata.h"
#include "platform/Ansi.h"

#include <array>
#include <cstring>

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

void appendFolded(std::string& to, const uint8_t* field, int capacity)
{
    const std::array<char, 256>& fold = foldTable();
    const int length = std::min<int>(field[0], capacity);
    for (int i = 1; i <= length; ++i)
        to.push_back(fold[field[i]]);
    to.push_back('\n');
}

} // namespace

DesignSearch::DesignSearch(const Tdata& catalogue) : catalogue_(catalogue) {}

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

QString DesignSearch::load()
{
    texts_.clear();
    slotAt_.assign(1, 0);
    entrySlots_.clear();
    all_.clear();
    const TdataResult read = catalogue_.readFields(0, TextBytes, [this](int32_t, const uint8_t* field) {
        appendFolded(texts_, field, BoardRecord::NameCapacity);
        for (int line = 0; line < BoardRecord::DescriptionLines; ++line)
            appendFolded(texts_, field + 1 + BoardRecord::NameCapacity + line * (1 + BoardRecord::DescriptionCapacity),
                         BoardRecord::DescriptionCapacity);
        slotAt_.push_back(uint32_t(texts_.size()));
    });
    if (read.ok()) {
        const catalogue::KeyIndex& keys = catalogue_.keyIndex();
        entrySlots_.resize(size_t(keys.size()));
        all_.resize(entrySlots_.size());
        for (int32_t e = 0; e < keys.size(); ++e) {
            entrySlots_[size_t(e)] = keys.slotAt(e);
            all_[size_t(e)] = e;
        }
    } else {
        texts_.clear();
        slotAt_.assign(1, 0);
    }
    texts_.shrink_to_fit();
    filter_.clear();
    needle_ = std::string();
    narrowed_.clear();
    candidates_ = &all_;
    next_ = 0;
    found_.clear();
    if (read.ok() || read.status == TdataResult::Closed)
        return {};
    return QString::fromStdString(read.message);
}

void DesignSearch::setFilter(const QString& text)
{
    std::optional<std::string> needle = folded(text);
    // A line break would match where one line ends and the next begins;
    // no single line a user types holds one.
    if (needle && needle->find('\n') != std::string::npos)
        needle.reset();
    // Designs that hold the new text hold every part of it, the earlier
    // filter included: once that one has been looked through, only what it
    // found needs looking at again.
    const bool narrows = needle && needle_ && finished() && needle->find(*needle_) != std::string::npos;
    if (narrows) {
        narrowed_.swap(found_);
        candidates_ = &narrowed_;
    } else {
        narrowed_.clear();
        candidates_ = &all_;
    }
    found_.clear();
    found_.reserve(std::min<size_t>(candidates_->size(), 1 << 16));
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
    const int32_t slot = entrySlots_[size_t(entry)];
    const char* text = texts_.data() + slotAt_[size_t(slot)];
    const size_t length = slotAt_[size_t(slot) + 1] - slotAt_[size_t(slot)];
    return memmem(text, length, needle_->data(), needle_->size()) != nullptr;
}

bool DesignSearch::advance(int64_t designs)
{
    const int64_t end = std::min<int64_t>(next_ + designs, int64_t(candidates_->size()));
    for (; next_ < end; ++next_) {
        const int32_t entry = (*candidates_)[size_t(next_)];
        if (holds(entry))
            found_.push_back(entry);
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
