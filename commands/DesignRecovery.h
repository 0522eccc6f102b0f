// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/BoardRecord.h"

#include <QString>
#include <QStringList>
#include <optional>

// The design on screen, kept when the session ends under it (logout,
// SIGTERM) while it is changed and not stored, and offered at the next
// start. One file of the user's own, never in the catalogue: the design's
// 268-byte record in $XDG_STATE_HOME/board/ (~/.local/state/board/).
namespace DesignRecovery {

QString path();

// Writes `design` as every file the program writes is written: to a
// temporary file, synced and renamed over the place, only where that is a
// new or regular file and none of `catalogueFiles`. Empty when kept;
// otherwise why not.
QString keep(const BoardRecord& design, const QStringList& catalogueFiles);

// The design kept, when there is one: a regular file of one record.
std::optional<BoardRecord> kept();

// The design was stored or declined: nothing is offered again.
void forget();

} // namespace DesignRecovery
