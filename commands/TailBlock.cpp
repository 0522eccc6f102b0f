// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/TailBlock.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace {

// Where each field lies inside the block.
constexpr uint8_t Tag[4] = {'T', 'A', 'I', 'L'};
constexpr int VersionAt = 4;  // uint16
constexpr int FlagsAt = 6;    // uint16, bit 0: ends apart, the only bit used
constexpr int ValuesAt = 8;   // four int32: WidthExtra, EndRadius, EndBezier, WidePoint
constexpr int PaddingAt = 24; // zeros up to the checksum
constexpr int ChecksumAt = 48;
constexpr uint16_t ApartFlag = 1;

// The order here is the order of the values in the block. read and write both index by it, so
// moving an entry changes the meaning of blocks already stored.
constexpr std::array<int, 4> ValueControls{TailWidthSlider, TailRadiusSlider, TailBezierSlider, WidePointSlider};

// What the checksum covers: the slider fields and the block before it.
uint32_t checksum(const uint8_t* record)
{
    return TailBlock::crc32(record + TailBlock::SlidersOffset,
                            TailBlock::Offset + ChecksumAt - TailBlock::SlidersOffset);
}

} // namespace

uint32_t TailBlock::crc32(const uint8_t* bytes, int size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::optional<TailEnd> TailBlock::read(const uint8_t* record)
{
    const uint8_t* block = record + Offset;
    if (!std::equal(std::begin(Tag), std::end(Tag), block))
        return std::nullopt;
    // The flags must equal ApartFlag exactly; a block with any further bit set is refused, not
    // read in part.
    if (qFromLittleEndian<uint16_t>(block + VersionAt) != Version ||
        qFromLittleEndian<uint16_t>(block + FlagsAt) != ApartFlag)
        return std::nullopt;
    if (!std::all_of(block + PaddingAt, block + ChecksumAt, [](uint8_t b) { return b == 0; }))
        return std::nullopt;
    if (qFromLittleEndian<uint32_t>(block + ChecksumAt) != checksum(record))
        return std::nullopt;
    Sliders s;
    s.Tail.Apart = true;
    for (size_t i = 0; i < ValueControls.size(); ++i) {
        const int32_t value = qFromLittleEndian<int32_t>(block + ValuesAt + 4 * int(i));
        const SliderRange range = ControlRange(ValueControls[i]);
        // One value outside its control's range discards the whole tail, even though the checksum
        // matched.
        if (value < range.minimum || value > range.maximum)
            return std::nullopt;
        s = WithControl(s, ValueControls[i], value);
    }
    return s.Tail;
}

void TailBlock::write(uint8_t* record, const TailEnd& tail)
{
    uint8_t* block = record + Offset;
    // Also provides the zero padding that read insists on.
    std::fill_n(block, Size, uint8_t(0));
    std::copy(std::begin(Tag), std::end(Tag), block);
    qToLittleEndian<uint16_t>(Version, block + VersionAt);
    qToLittleEndian<uint16_t>(ApartFlag, block + FlagsAt);
    Sliders s;
    s.Tail = tail;
    for (size_t i = 0; i < ValueControls.size(); ++i)
        qToLittleEndian<int32_t>(ControlPosition(s, ValueControls[i]), block + ValuesAt + 4 * int(i));
    // Written last, as it covers the tag, the values and the padding above as well as the slider
    // fields. Changing a slider field afterwards makes read refuse the block.
    qToLittleEndian<uint32_t>(checksum(record), block + ChecksumAt);
}

void TailBlock::clear(uint8_t* record)
{
    // With the tag gone, read finds no tail here, and StationBlock::read finds no stations.
    std::fill_n(record + Offset, Size, uint8_t(0));
}
