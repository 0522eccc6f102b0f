// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

class ExportDrawing;

namespace PdfExport {

// The drawing as a one-page PDF at true size, for a plotter or a print shop:
// the page is just large enough for the board and a margin all round, and
// holds the outline, the description lines and the red centre line as the
// printed pages draw them.
QByteArray encode(const ExportDrawing& drawing);

} // namespace PdfExport
