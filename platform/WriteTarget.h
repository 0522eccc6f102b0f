// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// Whether the program may put a file of its own at `fileName`: a new file,
// or a regular file that is none of `keep` (the catalogue and its journal),
// links followed to find out. A file written beside the target and renamed
// over it (QSaveFile) would otherwise replace whatever the path leads to:
// the catalogue itself through a link, a FIFO's reader, a device.
//
// Empty when it may; otherwise why not, for the user, ending in how the
// target was left (as it was).
QString RefusedWriteTarget(const QString& fileName, const QStringList& keep);
