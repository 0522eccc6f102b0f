#pragma once
#include "design/Outline.h"
#include "platform/Canvas.h"

#include <QString>
#include <array>

// The four description lines of a design, printed as they stand.
using DescriptionLines = std::array<QString, 4>;

namespace OutlinePage {

// One sheet of the full-size print: its label "Page <number>", the outline
// at its position on this sheet, the description block, the red centre line,
// the construction lines and the row of hatching crosses.
void draw(Canvas& canvas, const Outline& printPoints, int pageNumber, const DescriptionLines& description);

} // namespace OutlinePage
