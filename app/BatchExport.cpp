#include "app/BatchExport.h"

#include "app/CommandLine.h"
#include "catalogue/DesignCatalogue.h"
#include "catalogue/Tdata.h"
#include "printing/EExportError.h"
#include "printing/ExportDrawing.h"
#include "printing/OutlineExport.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

// The stored design `name`, read from the catalogue as the main window
// shows it. An export only reads: it makes no catalogue, takes no lock (a
// window started meanwhile may store), and leaves a leftover journal where
// it is, reading the designs as its rollback will leave them.
BoardRecord storedDesign(const QString& name, const std::string& catalogueFilename)
{
    Tdata catalogue;
    DesignCatalogue::setUp(catalogue, catalogueFilename);
    catalogue.setReadOnly(true);
    const QString path = QString::fromStdString(catalogue.path());
    if (!QFileInfo::exists(path))
        throw EExportError(QStringLiteral("There is no catalogue %1 to take the design \"%2\" from.").arg(path, name));
    const QString closedBecause = DesignCatalogue::open(catalogue);
    if (!closedBecause.isEmpty())
        throw EExportError(QStringLiteral("The catalogue %1 was not read: %2.").arg(path, closedBecause));
    // What the rollback of a journal that cannot be read would leave is not
    // known; the window, which writes, deals with it.
    const JournalReport& journal = catalogue.journalReport();
    if (journal.found == catalogue::JournalFinding::Unreadable)
        throw EExportError(QStringLiteral("The catalogue %1 was not read: its rollback journal %2 could not be read "
                                          "(%3); start the program once to put the catalogue in order.")
                               .arg(path, QFile::decodeName(QByteArray::fromStdString(journal.path)),
                                    QString::fromLocal8Bit(std::strerror(journal.error))));
    std::optional<BoardRecord> design;
    try {
        design = DesignCatalogue::find(catalogue, name);
        catalogue.Close();
    } catch (const EInOutError& error) {
        throw EExportError(
            QStringLiteral("The catalogue %1 was not read: %2.").arg(path, QString::fromLocal8Bit(error.what())));
    }
    if (!design)
        throw EExportError(QStringLiteral("There is no design \"%1\" in %2.").arg(name, path));
    return *design;
}

} // namespace

int BatchExport::run(const QString& fileName, const std::optional<QString>& designName,
                     const std::string& catalogueFilename)
{
    try {
        // The default design is the window's at start-up: the sliders at
        // their defaults and no description.
        Sliders positions;
        DescriptionLines description;
        if (designName) {
            const BoardRecord design = storedDesign(*designName, catalogueFilename);
            // The shape the window shows for it: each position held to its slider's range.
            positions = ClampedToRanges(design.Positions());
            description = design.Descriptions();
        }
        OutlineExport::save(fileName, ExportDrawing(ComputeOutline(positions), description),
                            DesignCatalogue::files(catalogueFilename));
        return 0;
    } catch (const std::exception& error) {
        CommandLine::printError(QString::fromStdString(error.what()));
        return CommandLine::Failed;
    }
}
