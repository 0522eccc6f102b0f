#pragma once
#include <QString>
#include <optional>
#include <string>

namespace BatchExport {

// `board --export FILE [--design NAME]`: the default design, or the one
// stored as `designName` in the catalogue `catalogueFilename` names (a
// Filename as Tdata takes it), exported to `fileName` without a window. A
// failure is one line on stderr. Returns the exit status.
int run(const QString& fileName, const std::optional<QString>& designName, const std::string& catalogueFilename);

} // namespace BatchExport
