// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "design/Units.h"

#include <QString>

class Dialogs;

// An outline that is not the shape of a board (it crosses itself, is inside
// out or hooks at the corners) is still printed, exported and stored, but
// only once the user has been told and goes on.
namespace OutlineWarning {

// What is wrong with the outline of `shown`, in words; empty for a board.
QString faultsOf(const Sliders& shown, Units units);

// True at once for a board; otherwise the question, naming what is wrong
// and `going` on with it ("Print it anyway?"), and true when the user
// answers yes.
bool mayGoOn(Dialogs& dialogs, const Sliders& shown, const QString& going, Units units);

} // namespace OutlineWarning
