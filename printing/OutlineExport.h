// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ExportDrawing;

namespace OutlineExport {

// A format of the export as a file dialog offers it.
struct FileType {
    QString nameFilter; // "SVG drawing (*.svg)"
    QString suffix;     // "svg"
};

// The three formats, SVG first.
QList<FileType> fileTypes();

// The drawing's bytes in the format named by its suffix ("svg", "dxf" or
// "pdf", in any letter case); none for another name.
std::optional<QByteArray> encode(const QString& suffix, const ExportDrawing& drawing);

// Exports the drawing to `fileName` in the format its extension names
// (.svg, .dxf or .pdf, in any letter case). A name without one of them is
// refused before anything is written, and so is a file of `keep` or one
// that is no regular file (ExportFile::write). Throws UserError.
void save(const QString& fileName, const ExportDrawing& drawing, const QStringList& keep = {});

} // namespace OutlineExport
