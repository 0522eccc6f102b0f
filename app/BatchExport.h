#pragma once
#include <QString>
#include <optional>

namespace BatchExport {

// `board --export FILE [--design NAME]`: the default design, or the one
// stored as `designName` in ./board2.TDA, exported to `fileName` without a
// window. A failure is one line on stderr. Returns the exit status.
int run(const QString& fileName, const std::optional<QString>& designName);

} // namespace BatchExport
