// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

#include <cstdint>
#include <optional>

// The tail's own shape in a design record's 52 reserved bytes (offset 216),
// which programs that know nothing of it leave as they read them. The block
// holds a tag, a version, the tail's values and a CRC-32 that covers them
// and the seven slider fields at 188 to 215: a program that changes the
// sliders without knowing the block leaves one that no longer checks, and
// the design reads as one with its ends together. The layout is written
// down in catalogue/FORMAT.md. Works on the record's bytes only.
namespace TailBlock {

inline constexpr int SlidersOffset = 188; // the seven slider fields
inline constexpr int Offset = 216;
inline constexpr int Size = 52;
inline constexpr int RecordSize = Offset + Size;
inline constexpr int Version = 1;

// The tail stored in `record` (RecordSize bytes), with its ends apart; none
// when the reserved bytes hold anything but a block that checks against
// the record's sliders and holds values in their ranges.
std::optional<TailEnd> read(const uint8_t* record);

// Writes the block for `tail` over the reserved bytes, checked against the
// slider fields as they are in `record` now.
void write(uint8_t* record, const TailEnd& tail);

// Zeros the reserved bytes.
void clear(uint8_t* record);

// CRC-32 as zlib and PNG compute it (reflected, polynomial 0xEDB88320).
uint32_t crc32(const uint8_t* bytes, int size);

} // namespace TailBlock
