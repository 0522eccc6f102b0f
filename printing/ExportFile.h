#pragma once
#include <QByteArray>
#include <QString>

namespace ExportFile {

// Writes `bytes` as the file `fileName` and returns only once they are on
// the disk. The bytes go to a temporary file beside it, which replaces the
// file in one step when every byte is written and synced: a failure leaves
// no partial file and the old file, if any, untouched. Throws EExportError
// naming the file and the system's reason.
void write(const QString& fileName, const QByteArray& bytes);

} // namespace ExportFile
