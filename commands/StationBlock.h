// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/SliderStations.h"
#include "design/StationDesign.h"

#include <QString>
#include <cstdint>
#include <optional>

// A station outline in a design record's 52 reserved bytes (offset 216),
// in place of the tail's block: a 2-byte tag, then the design bit-packed
// with every length in 0.1 mm, then a CRC-32 over the seven slider fields
// and the block before it (188 to 263). A program that changes the sliders
// without knowing the block leaves one that no longer checks, and the
// design reads as the slider design its fields hold. The ends take only
// the bits their kinds need, so how many stations the record holds depends
// on the ends. The layout is written down in catalogue/FORMAT.md. Works on
// the record's bytes only.
namespace StationBlock {

inline constexpr int Version = 1;

// The most stations the record holds with `design`'s ends.
int capacity(const StationDesign& design);

// Why the record cannot hold `design`, in a sentence; empty when it can.
// Refused: a design StationOutline::make refuses, more stations than the
// record holds with these ends, a figure beyond what its bits hold, or a
// design no longer a board once rounded to its steps.
QString refusal(const StationDesign& design);

// `design` exactly as the record holds it: every figure rounded to its
// step (lengths to 0.1 mm, half-widths to 0.05 mm, the nose's roundness to
// 0.01, a taper to the nearest of 1023 slopes, at most 89.8 degrees). What
// comes back from a record is this.
StationDesign stored(const StationDesign& design);

// The station outline stored in `record` (268 bytes); none unless the
// reserved bytes hold a block that checks against the record's sliders
// and holds a design StationOutline::make draws.
std::optional<StationDesign> read(const uint8_t* record);

// Writes the block for `design` over the reserved bytes, checked against
// the slider fields as they are in `record` now; false, and the record as
// it was, when refusal(design) is not empty.
bool write(uint8_t* record, const StationDesign& design);

// The station outline of the slider design `shown`, as FromSliders draws
// it, with no more stations than the record holds with the ends it gives
// it: a design shown must be one that Save keeps whole.
SliderStations fromSliders(const Sliders& shown);

} // namespace StationBlock
