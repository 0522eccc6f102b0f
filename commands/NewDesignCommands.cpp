// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/NewDesignCommands.h"

#include "catalogue/Tdata.h"
#include "commands/BoardRecord.h"
#include "commands/CatalogueCommands.h"
#include "commands/DesignCatalogue.h"
#include "commands/StationBlock.h"
#include "design/DesignCurve.h"
#include "design/NearestSliders.h"
#include "design/SliderStations.h"
#include "design/TrueFigures.h"
#include "platform/UserError.h"

namespace {

// A station outline as a design: the sliders hold the nearest shape they
// can make, for a program that knows no station outline.
Sliders designOf(const StationOutline& outline)
{
    return WithStations(Sliders{}, outline.design());
}

Sliders made(const StationResult& result)
{
    if (!result)
        throw UserError(result.refusal);
    return designOf(*result.outline);
}

// Closes what a refused store opened; what the close reports matters less
// than why the store was refused.
[[noreturn]] void refuse(Tdata& catalogue, const QString& why)
{
    (void)catalogue.close();
    throw UserError(why);
}

// Returns the design as the record holds it, its figures to a tenth of a
// millimetre, as the window and --measure read it back.
Sliders storeAs(const Sliders& design, const QString& typedName, const std::string& cataloguePath)
{
    Tdata catalogue;
    DesignCatalogue::setUp(catalogue, cataloguePath);
    // The rules on names first, against the catalogue still closed: a name
    // no catalogue takes makes no catalogue either.
    if (const QString refused = CatalogueCommands::nameRefusal(catalogue, typedName, -1); !refused.isEmpty())
        throw UserError(refused);
    const QString name = typedName.trimmed();
    const QString notStored =
        QStringLiteral("The design \"%1\" was not stored in %2: ").arg(name, DesignCatalogue::pathText(cataloguePath));
    if (const QString closed = DesignCatalogue::open(catalogue, OpenMode::ReadWrite); !closed.isEmpty())
        throw UserError(notStored + closed + '.');
    if (const TdataResult access = catalogue.writeAccess(); !access.ok()) {
        if (access.status == TdataResult::HeldByAnotherCopy)
            refuse(catalogue, notStored + QStringLiteral("a running copy of the program holds the catalogue; store "
                                                         "it once that copy is closed."));
        refuse(catalogue, notStored + DesignCatalogue::reason(catalogue, access) + '.');
    }
    if (const QString refused = CatalogueCommands::nameRefusal(catalogue, name, -1); !refused.isEmpty())
        refuse(catalogue, refused);
    BoardRecord record;
    record.SetName(name);
    record.SetPositions(design);
    if (const TdataResult stored = catalogue.insert(record.data()); !stored.ok())
        refuse(catalogue, notStored + DesignCatalogue::reason(catalogue, stored) + '.');
    if (const TdataResult closed = catalogue.close(); !closed.ok())
        throw UserError(DesignCatalogue::fileError(closed));
    return record.Positions();
}

ExportCommands::Measured measured(const Sliders& design, Units units)
{
    const TrueFigures figures = MeasureCurve(DesignCurve(design));
    return {FigureLines(figures.measured, units), FaultText(figures.check, units)};
}

} // namespace

ExportCommands::Measured NewDesignCommands::addFromFigures(const BoardFigures& figures, const QString& name,
                                                           const std::string& cataloguePath, Units units)
{
    const Sliders design = made(FromFigures(figures));
    return measured(storeAs(design, name, cataloguePath), units);
}

ExportCommands::Measured NewDesignCommands::addResized(const QString& designName, std::optional<double> length,
                                                       std::optional<double> width, const QString& name,
                                                       const std::string& cataloguePath, Units units)
{
    const Sliders stored = ExportCommands::storedPositions(designName, cataloguePath);
    StationDesign stations;
    if (stored.Stations) {
        stations = *stored.Stations;
    } else {
        const SliderStations drawn = StationBlock::fromSliders(stored);
        if (!drawn.result)
            throw UserError(drawn.result.refusal);
        stations = drawn.result.outline->design();
    }
    const Sliders design = made(Resized(stations, length, width));
    return measured(storeAs(design, name, cataloguePath), units);
}
