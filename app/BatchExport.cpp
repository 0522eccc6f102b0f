#include "app/BatchExport.h"

#include "app/CommandLine.h"
#include "catalogue/DesignCatalogue.h"
#include "catalogue/Tdata.h"
#include "printing/EExportError.h"
#include "printing/ExportDrawing.h"
#include "printing/OutlineExport.h"

#include <QFileInfo>

namespace {

// The stored design `name`, read from the catalogue as the main window
// opens it. A missing catalogue is not made, as the window would make it:
// an export only reads.
BoardRecord storedDesign(const QString& name, const std::string& catalogueFilename)
{
    Tdata catalogue;
    DesignCatalogue::setUp(catalogue, catalogueFilename);
    const QString path = QString::fromStdString(catalogue.path());
    if (!QFileInfo::exists(path))
        throw EExportError(QStringLiteral("There is no catalogue %1 to take the design \"%2\" from.").arg(path, name));
    const QString closedBecause = DesignCatalogue::open(catalogue);
    if (!closedBecause.isEmpty())
        throw EExportError(QStringLiteral("The catalogue %1 was not read: %2.").arg(path, closedBecause));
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
        OutlineExport::save(fileName, ExportDrawing(ComputeOutline(positions), description));
        return 0;
    } catch (const std::exception& error) {
        CommandLine::printError(QString::fromStdString(error.what()));
        return CommandLine::Failed;
    }
}
