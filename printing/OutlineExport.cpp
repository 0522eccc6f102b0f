// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/OutlineExport.h"

#include "platform/UserError.h"
#include "printing/DxfExport.h"
#include "printing/ExportFile.h"
#include "printing/PdfExport.h"
#include "printing/SvgExport.h"

#include <QFileInfo>
#include <array>

namespace {

// One table drives the export: the list of file types and the choice of encoder both walk it, so a
// row added here reaches both. Saving encodes the whole drawing in memory first and only then
// hands the bytes to ExportFile.
struct Format {
    const char* suffix;
    const char* filter;
    QByteArray (*encode)(const ExportDrawing&);
};

// Rows are offered in this order; suffixes carry no dot, to match what QFileInfo::suffix returns.
const std::array<Format, 3> Formats{{
    {"svg", "SVG drawing (*.svg)", SvgExport::encode},
    {"dxf", "DXF drawing for CAD and CAM (*.dxf)", DxfExport::encode},
    {"pdf", "PDF sheet at full size (*.pdf)", PdfExport::encode},
}};

} // namespace

QList<OutlineExport::FileType> OutlineExport::fileTypes()
{
    QList<FileType> types;
    for (const Format& format : Formats)
        types.append({QString::fromLatin1(format.filter), QString::fromLatin1(format.suffix)});
    return types;
}

std::optional<QByteArray> OutlineExport::encode(const QString& suffix, const ExportDrawing& drawing)
{
    for (const Format& format : Formats) {
        if (suffix.compare(QLatin1String(format.suffix), Qt::CaseInsensitive) == 0)
            return format.encode(drawing);
    }
    return std::nullopt;
}

void OutlineExport::save(const QString& fileName, const ExportDrawing& drawing, const QStringList& keep)
{
    // Only the part after the last dot counts: "board.v2.SVG" gives "SVG" and is written as SVG,
    // while "board" gives an empty suffix, which matches no row.
    if (const std::optional<QByteArray> bytes = encode(QFileInfo(fileName).suffix(), drawing)) {
        ExportFile::write(fileName, *bytes, keep);
        return;
    }
    // These endings are spelled out by hand, so a change to Formats must be repeated here.
    throw UserError(QStringLiteral("The outline was not exported to \"%1\": the name must end in .svg, .dxf or "
                                   ".pdf, which chooses the format.")
                        .arg(fileName));
}
