// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "platform/Canvas.h"

#include <QString>
#include <array>

// The four description lines of a design, printed as they stand.
using DescriptionLines = std::array<QString, 4>;

// The pen of the cut line, and of the centre line.
inline constexpr int32_t OutlinePenWidth = 8;

namespace OutlinePage {

// One sheet of the full-size print: its label ("Page 3"), the outline at
// its position on this sheet, the description block, the red centre line,
// and, unless left out for a clean template, the construction lines and the
// row of hatching crosses.
void draw(Canvas& canvas, const Outline& printPoints, const QString& label, const DescriptionLines& description,
          bool constructionLines = true);

// The outline alone, in the cut line's black pen: drawn again over what
// was drawn across it, so that nothing hides the line to be cut.
void drawOutline(Canvas& canvas, const Outline& printPoints);

} // namespace OutlinePage
