// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

class ExportDrawing;

namespace SvgExport {

// The drawing as an SVG document at true size: width and height in mm, a
// viewBox in millimetres with the left corners on x = 0 and the centre line
// on y = 0, and one group with an id for each of the outline (a closed path
// of the four cubic Beziers), the centre line and the description, which
// drawing programs show as layers.
QByteArray encode(const ExportDrawing& drawing);

} // namespace SvgExport
