// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

class ExportDrawing;

namespace DxfExport {

// The largest distance, in mm, between the true outline and the polyline
// that stands for it in a DXF file.
constexpr double ToleranceMm = 0.01;

// The drawing as an ASCII DXF file (AutoCAD 2000), millimetres declared in
// the header: the outline as one closed polyline on layer OUTLINE, the
// centre line on CENTRELINE and the description lines on DESCRIPTION.
QByteArray encode(const ExportDrawing& drawing);

} // namespace DxfExport
