// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// Colours as 0xRRGGBB.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0xFF0000;
constexpr TColor clBlue = 0x0000FF;
