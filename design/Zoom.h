// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "platform/Canvas.h"

// The zoom window shows a surface 200 mm wide and 400 mm high, panned along
// the board by ZoomPan percent of its client width.
namespace Zoom {

// The outline in zoom-window coordinates: scaled, panned, lowered by 60.
Outline computePoints(const Outline& outlinePoints, int clientWidth, int clientHeight, const Sliders& sliders);

// The outline in the current pen, then the five blue guide lines.
void draw(Canvas& canvas, const Outline& zoomPoints);

// Draws the previous zoom picture again in white.
void erase(Canvas& canvas, const Outline& zoomPoints);

} // namespace Zoom
