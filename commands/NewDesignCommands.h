// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/ExportCommands.h"
#include "design/StationFigures.h"
#include "design/Units.h"

#include <QString>
#include <optional>
#include <string>

// Station designs made on the command line and stored as "Add as..." stores
// them: under a name the catalogue's rules allow and that no stored design
// has, the catalogue locked as the window locks it and the record durable
// before the command ends. A failure raises UserError in one sentence;
// nothing is then stored, and no catalogue is made.
namespace NewDesignCommands {

// `board --new ... --add NAME`: the board FromFigures makes of `figures`,
// stored as `name` in the catalogue at `cataloguePath` (made when there is
// none). Returns its true figures as --measure writes them, in `units`.
ExportCommands::Measured addFromFigures(const BoardFigures& figures, const QString& name,
                                        const std::string& cataloguePath, Units units);

// `board --resize --design NAME ... --add NEW`: the design stored as
// `designName` (a slider design first as its station outline), at the
// length and width given, stored as `name`. Returns its true figures as
// addFromFigures does.
ExportCommands::Measured addResized(const QString& designName, std::optional<double> length,
                                    std::optional<double> width, const QString& name, const std::string& cataloguePath,
                                    Units units);

} // namespace NewDesignCommands
