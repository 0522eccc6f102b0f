// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ExportFile {

// Writes `bytes` as the file `fileName` and returns only once they are on
// the disk. The bytes go to a temporary file beside it, which replaces the
// file in one step when every byte is written and synced: a failure leaves
// no partial file and the old file, if any, untouched. Throws UserError
// naming the file and the system's reason.
//
// Only a new file, or a regular file that is none of `keep` (the catalogue
// and its journal), is written, links followed to find out: anything else
// (a FIFO, a device, a folder, a link to nothing or to one of `keep`) is
// refused before anything is opened, and left as it was. The path is
// resolved once (ResolveWriteTarget) and the file resolved is the one
// written.
void write(const QString& fileName, const QByteArray& bytes, const QStringList& keep = {});

} // namespace ExportFile
