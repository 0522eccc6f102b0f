// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ExportCommands.h"

#include "catalogue/Tdata.h"
#include "commands/BoardRecord.h"
#include "commands/DesignCatalogue.h"
#include "commands/DesignSession.h"
#include "design/DesignCurve.h"
#include "platform/UserError.h"
#include "printing/ExportDrawing.h"
#include "printing/ExportFile.h"
#include "printing/OffsetsTable.h"
#include "printing/OutlineExport.h"

namespace {

// Opens the catalogue at `cataloguePath` only for reading, as the exports
// read it; `missing` is what to say when there is no catalogue there.
void openForReading(Tdata& catalogue, const std::string& cataloguePath, const QString& missing)
{
    DesignCatalogue::setUp(catalogue, cataloguePath);
    // An empty text means the catalogue is open; anything else is the whole message for the user,
    // so callers go on only with a catalogue they can read.
    if (const QString refused = DesignCatalogue::openForReading(catalogue, missing); !refused.isEmpty())
        throw UserError(refused);
}

// The stored design `name`, read from the catalogue as the main window
// shows it.
BoardRecord storedDesign(const QString& name, const std::string& cataloguePath)
{
    Tdata catalogue;
    const QString path = DesignCatalogue::pathText(cataloguePath);
    openForReading(catalogue, cataloguePath,
                   QStringLiteral("There is no catalogue %1 to take the design \"%2\" from.").arg(path, name));
    const std::optional<BoardRecord> design = DesignCatalogue::find(catalogue, name);
    // The record was copied out by find, so the catalogue can be closed before the answer is
    // judged. A failed close is reported ahead of a missing name, because a search in a file that
    // could not be read properly proves nothing about the name.
    if (const TdataResult closed = catalogue.close(); !closed.ok())
        throw UserError(DesignCatalogue::notRead(catalogue, DesignCatalogue::fileError(closed)));
    if (!design)
        throw UserError(QStringLiteral("There is no design \"%1\" in %2.").arg(name, path));
    return *design;
}

// The design a command line names: the default design (the sliders at
// their defaults, as the window starts, and no description), or the one
// stored as `designName`, each position held to its slider's range as the
// window would show it.
struct NamedDesign {
    Sliders positions;
    DescriptionLines description;
};
NamedDesign namedDesign(const std::optional<QString>& designName, const std::string& cataloguePath)
{
    // Without a name the catalogue is not touched at all, so the default design can be exported
    // where no catalogue exists. An empty name is still a name and is looked up.
    if (!designName)
        return {};
    const BoardRecord design = storedDesign(*designName, cataloguePath);
    return {ClampedToRanges(design.Positions()), design.Descriptions()};
}

QByteArray offsetsCsv(const CurveChain& curve, double stepMm, Units units)
{
    // The step is in millimetres whatever `units` is; the units only reach the writing of the
    // table.
    return OffsetsTable::csv(OffsetsTable::stations(curve, stepMm), units);
}

// What is wrong with the outline of `design`, of either kind, in words.
QString faultsOf(const Sliders& design, Units units)
{
    return FaultText(MeasureCurve(DesignCurve(design)).check, units);
}

// A name or description line as one line of the list: a backslash, a tab,
// a line break or any other control character another program stored is
// written as its escape, so that a script still reads one design a line.
QString listed(const QString& text)
{
    QString line;
    // Only a starting size: each escape makes the line longer than the text.
    line.reserve(text.size());
    for (const QChar c : text) {
        // The backslash needs its own escape, or a stored backslash followed by "t" would read the
        // same as a tab. The named escapes are tested before the category, since tab and line
        // break are control characters too and would otherwise come out as \x09 and \x0a. The rest
        // get at least two hexadecimal digits, padded with a zero: a carriage return becomes \x0d.
        if (c == u'\\')
            line += QStringLiteral("\\\\");
        else if (c == u'\n')
            line += QStringLiteral("\\n");
        else if (c == u'\t')
            line += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            line += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            line += c;
    }
    return line;
}

} // namespace

QString ExportCommands::offeredFileName(const QString& designName, const QString& ending)
{
    // Trimming comes before the test for an empty name, so a name of nothing but spaces also
    // becomes "board".
    QString name = designName.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("board");
    // Each character is replaced in place, one for one, so different names can give the same file
    // name: "a/b" and "a:b" both become "a_b".
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = '_';
    }
    // For example, " .fish/2 " with ".svg" is trimmed to ".fish/2", becomes ".fish_2" in the loop
    // and "_fish_2" here, and is offered as "_fish_2.svg". The ending is added last and unchecked,
    // so its own dot stays.
    if (name.startsWith('.'))
        name[0] = '_';
    return name + ending;
}

QList<OutlineExport::FileType> ExportCommands::fileTypes()
{
    return OutlineExport::fileTypes();
}

void ExportCommands::exportShown(const QString& fileName, const Sliders& shown, const DesignSession& session)
{
    // Only the description comes from the session's record; the shape is `shown`, whatever
    // positions the record holds.
    OutlineExport::save(fileName, ExportDrawing::of(shown, session.CurrentBoard.Descriptions()),
                        session.catalogueFiles());
}

QString ExportCommands::exportDesign(const QString& fileName, const std::optional<QString>& designName,
                                     const std::string& cataloguePath)
{
    // Read before anything is written, so an unknown design or an unreadable catalogue throws
    // while the target file is still untouched.
    const NamedDesign design = namedDesign(designName, cataloguePath);
    OutlineExport::save(fileName, ExportDrawing::of(design.positions, design.description),
                        DesignCatalogue::files(cataloguePath));
    // Faults do not stop the export: they are worked out once the file is saved and handed back as
    // a warning. With no units to choose from here, they are worded in millimetres.
    return faultsOf(design.positions, Units::Millimetres);
}

void ExportCommands::exportOffsetsShown(const QString& fileName, const Sliders& shown, const DesignSession& session,
                                        Units units)
{
    // `units` sets both the spacing of the stations and the figures written, unlike exportOffsets,
    // where the caller gives the step separately.
    ExportFile::write(fileName, offsetsCsv(DesignCurve(shown), OffsetsTable::defaultStepMm(units), units),
                      session.catalogueFiles());
}

QString ExportCommands::exportOffsets(const QString& fileName, const std::optional<QString>& designName,
                                      const std::string& cataloguePath, double stepMm, Units units)
{
    // The table is complete in memory before the file is written, and it comes from the same
    // function that serves standard output, so both hold the same bytes.
    const Encoded table = encodeOffsets(designName, cataloguePath, stepMm, units);
    ExportFile::write(fileName, table.bytes, DesignCatalogue::files(cataloguePath));
    return table.faults;
}

ExportCommands::Encoded ExportCommands::encodeDesign(const QString& format, const std::optional<QString>& designName,
                                                     const std::string& cataloguePath)
{
    const NamedDesign design = namedDesign(designName, cataloguePath);
    // An unknown format yields no bytes and falls through to the throw below. The design has been
    // read by then, so when both the name and the format are wrong, the name is the one reported.
    if (std::optional<QByteArray> bytes =
            OutlineExport::encode(format, ExportDrawing::of(design.positions, design.description)))
        return {std::move(*bytes), faultsOf(design.positions, Units::Millimetres)};
    throw UserError(QStringLiteral("The outline was not exported: there is no format \"%1\".").arg(format));
}

ExportCommands::Encoded ExportCommands::encodeOffsets(const std::optional<QString>& designName,
                                                      const std::string& cataloguePath, double stepMm, Units units)
{
    // One curve serves both the table and the check, so the faults returned belong to exactly the
    // outline in the table.
    const CurveChain curve = DesignCurve(namedDesign(designName, cataloguePath).positions);
    return {offsetsCsv(curve, stepMm, units), FaultText(MeasureCurve(curve).check, units)};
}

ExportCommands::Measured ExportCommands::measureDesign(const std::optional<QString>& designName,
                                                       const std::string& cataloguePath, Units units)
{
    // A single measuring gives the lines and the faults; `units` changes only how they are worded.
    const TrueFigures figures = MeasureCurve(DesignCurve(namedDesign(designName, cataloguePath).positions));
    return {FigureLines(figures.measured, units), FaultText(figures.check, units)};
}

Sliders ExportCommands::storedPositions(const QString& designName, const std::string& cataloguePath)
{
    // The name converts to a filled optional, so this takes the stored branch and throws when
    // there is no such design, never falling back to the default one.
    return namedDesign(designName, cataloguePath).positions;
}

QStringList ExportCommands::listDesigns(const std::string& cataloguePath)
{
    Tdata catalogue;
    openForReading(catalogue, cataloguePath,
                   QStringLiteral("There is no catalogue %1 to list.").arg(DesignCatalogue::pathText(cataloguePath)));
    QStringList lines;
    lines.reserve(catalogue.entries());
    // One record is the buffer for every entry; its name and line are turned into text of their
    // own before the next read overwrites it.
    BoardRecord design;
    for (int32_t entry = 0; entry < catalogue.entries(); ++entry) {
        // One unreadable record gives up the whole list, so a script does not take a partial list
        // for a complete one.
        if (const TdataResult read = catalogue.look(entry, design.data()); !read.ok())
            throw UserError(DesignCatalogue::notRead(catalogue, DesignCatalogue::fileError(read)));
        lines << listed(design.Name()) + ListSeparator + listed(design.Description(0));
    }
    // The lines are returned only after the close succeeds; a failure here discards them as well.
    if (const TdataResult closed = catalogue.close(); !closed.ok())
        throw UserError(DesignCatalogue::fileError(closed));
    return lines;
}
