// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/BoardRecord.h"

#include "commands/StationBlock.h"
#include "commands/TailBlock.h"
#include "platform/Ansi.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr int NameOffset = 0;
constexpr int DescriptionOffset = 21;
constexpr int DescriptionField = 41;
constexpr int PositionsOffset = 188;

// A short string field: a length byte, then the characters. A stored length
// beyond the field's capacity is read as the capacity.
std::string ReadShortString(const uint8_t* field, int capacity)
{
    const int length = std::min<int>(field[0], capacity);
    return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void WriteShortString(uint8_t* field, int capacity, const QString& text)
{
    const std::string bytes = ansi::fromQString(text);
    const int length = std::min<int>(int(bytes.size()), capacity);
    field[0] = uint8_t(length);
    std::copy_n(bytes.begin(), length, field + 1);
}

static_assert(TailBlock::RecordSize == BoardRecord::Size);

} // namespace

std::string BoardRecord::Key() const
{
    return ReadShortString(bytes_.data() + NameOffset, NameCapacity);
}

QString BoardRecord::Name() const
{
    return ansi::toQString(Key());
}

void BoardRecord::SetName(const QString& name)
{
    WriteShortString(bytes_.data() + NameOffset, NameCapacity, name);
}

QString BoardRecord::Description(int line) const
{
    return ansi::toQString(
        ReadShortString(bytes_.data() + DescriptionOffset + line * DescriptionField, DescriptionCapacity));
}

void BoardRecord::SetDescription(int line, const QString& text)
{
    WriteShortString(bytes_.data() + DescriptionOffset + line * DescriptionField, DescriptionCapacity, text);
}

std::array<QString, BoardRecord::DescriptionLines> BoardRecord::Descriptions() const
{
    std::array<QString, DescriptionLines> lines;
    for (int line = 0; line < DescriptionLines; ++line)
        lines[line] = Description(line);
    return lines;
}

Sliders BoardRecord::Positions() const
{
    const uint8_t* p = bytes_.data() + PositionsOffset;
    const auto at = [p](int i) { return qFromLittleEndian<int32_t>(p + 4 * i); };
    Sliders s{at(0), at(1), at(2), at(3), at(4), at(5), at(6)};
    if (const std::optional<TailEnd> tail = TailBlock::read(bytes_.data()))
        s.Tail = *tail;
    else
        s.Stations = StationBlock::read(bytes_.data());
    return s;
}

void BoardRecord::SetPositions(const Sliders& s)
{
    // Only a block of this program's is taken away; anything else another
    // program left there stays as it was.
    const bool blockStored =
        TailBlock::read(bytes_.data()).has_value() || StationBlock::read(bytes_.data()).has_value();
    uint8_t* p = bytes_.data() + PositionsOffset;
    for (int32_t v : TrackBarOrder(s)) {
        qToLittleEndian<int32_t>(v, p);
        p += 4;
    }
    // A station design the record cannot hold (the window refuses such)
    // is stored as its sliders.
    if (s.Stations && StationBlock::write(bytes_.data(), *s.Stations))
        return;
    if (s.Tail.Apart)
        TailBlock::write(bytes_.data(), s.Tail);
    else if (blockStored)
        TailBlock::clear(bytes_.data());
}
