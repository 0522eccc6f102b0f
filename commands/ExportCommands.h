// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "design/TrueFigures.h"
#include "design/Units.h"
#include "printing/OutlineExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class DesignSession;

// What the exports take and where they may write: the outline at true size
// as an SVG, DXF or one-sheet PDF file, the format chosen by the file
// name's extension. Neither the catalogue nor its journal is ever written
// over. A failure raises UserError, whose message names the file and why.
namespace ExportCommands {

// The name a file dialog offers for a file of the design `designName`:
// the name as a file name on any system can keep it, then `ending` (".svg",
// " offsets.csv"). Spaces at either end are dropped; a character no file
// name may hold on some system (a control character or one of / \ : * ? "
// < > |) and a leading dot, which would hide the file, become '_'. An
// empty name is "board".
QString offeredFileName(const QString& designName, const QString& ending);

// The formats a file dialog offers, SVG first.
QList<OutlineExport::FileType> fileTypes();

// "Export outline..." (Ctrl+E): the shape the sliders show now, `shown`,
// with the description of the session's design as it is printed.
void exportShown(const QString& fileName, const Sliders& shown, const DesignSession& session);

// `board --export FILE [--design NAME]`, without a window: the default
// design (the sliders at their defaults, no description), or the design
// stored as `designName` in the catalogue at `cataloguePath`, each position
// held to its slider's range as the window would show it. The catalogue is
// only read: no lock is taken (a window started meanwhile may store), no
// catalogue is made, and a leftover journal stays where it is, the designs
// read as its rollback will leave them.
// Returns what is wrong with the outline exported, in words, for a warning
// where it is no board; empty for a board.
QString exportDesign(const QString& fileName, const std::optional<QString>& designName,
                     const std::string& cataloguePath);

// "Export offsets..." (Ctrl+Shift+E): the offsets table (OffsetsTable) of
// the shape the sliders show now, a station every 25 mm or every inch as
// `units` chooses, written where the exports write.
void exportOffsetsShown(const QString& fileName, const Sliders& shown, const DesignSession& session, Units units);

// `board --offsets FILE [--design NAME] [--step MM | --step-in INCHES]`:
// the offsets table of the design --export would export, a station every
// `stepMm`, in `units`. Returns what is wrong with its outline, as
// exportDesign.
QString exportOffsets(const QString& fileName, const std::optional<QString>& designName,
                      const std::string& cataloguePath, double stepMm, Units units);

// What a command writes to standard output instead of a file (`--export -
// --format FORMAT`, `--offsets -`): the bytes the file would hold, and what
// is wrong with the outline, as exportDesign.
struct Encoded {
    QByteArray bytes;
    QString faults;
};
// The outline exportDesign would export, in `format`: a suffix of
// fileTypes() ("svg", "dxf" or "pdf"), in any letter case.
Encoded encodeDesign(const QString& format, const std::optional<QString>& designName, const std::string& cataloguePath);
// The offsets table exportOffsets would write.
Encoded encodeOffsets(const std::optional<QString>& designName, const std::string& cataloguePath, double stepMm,
                      Units units);

// `board --measure [--design NAME] [--units mm|in]`: the true figures of
// the design --export would export, one a line as the window writes them
// ("length: 1881.0 mm"), and what is wrong with its outline, as
// exportDesign.
struct Measured {
    QStringList lines;
    QString faults;
};
Measured measureDesign(const std::optional<QString>& designName, const std::string& cataloguePath, Units units);
// The design stored as `designName`, read as --export reads it: each
// position held to its slider's range.
Sliders storedPositions(const QString& designName, const std::string& cataloguePath);
// Between a name and its first description line in listDesigns(): a tab,
// which listDesigns() never leaves in a name or a line.
inline const QString ListSeparator = QStringLiteral("\t");
// `board --list [--catalogue FILE]`: every stored design in name order, a
// line each, its name, ListSeparator and its first description line; read
// as exportDesign reads the catalogue. A backslash, tab, line break or other
// control character in them is written escaped: \\, \t, \n, \x1b.
QStringList listDesigns(const std::string& cataloguePath);

} // namespace ExportCommands
