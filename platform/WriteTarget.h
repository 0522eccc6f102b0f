// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// Where a write to a path goes, and whether the program may put a file of
// its own there: a new file, or a regular file that is none of `keep` (the
// catalogue and its journal). A file written beside the target and renamed
// over it (QSaveFile) would otherwise replace whatever the path leads to:
// the catalogue itself through a link, a FIFO's reader, a device.
//
// The path is resolved once, by the kernel (realpath), and the write goes
// to what was resolved: QSaveFile's own reading of a link collapses ".."
// as text, so that "sub/../x" through a linked folder "sub" would be
// checked as one file and written as another.
struct WriteTarget {
    // The file to write: absolute, no link in it. A folder stays one, for
    // the writer to refuse in its own words.
    QString path;
    // Empty when it may be written; otherwise why not, for the user, ending
    // in how the target was left (as it was).
    QString refused;
};
WriteTarget ResolveWriteTarget(const QString& fileName, const QStringList& keep);

// Writes `bytes` as the file at `path`, a target ResolveWriteTarget let
// through, and returns only once they are on the disk: a temporary file
// beside it, synced, then renamed over it and the folder synced. A failure
// leaves no partial file and the old file, if any, untouched. Empty when
// written; otherwise the system's reason.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);
