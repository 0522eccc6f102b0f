// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/OutlineWarning.h"

#include "design/DesignCurve.h"
#include "design/TrueFigures.h"
#include "platform/Dialogs.h"

// Measures the curve drawn from the sliders and words what its check found; mayGoOn puts those
// words before the caller's question.
QString OutlineWarning::faultsOf(const Sliders& shown, Units units)
{
    return FaultText(MeasureCurve(DesignCurve(shown)).check, units);
}

bool OutlineWarning::mayGoOn(Dialogs& dialogs, const Sliders& shown, const QString& going, Units units)
{
    const QString faults = faultsOf(shown, units);
    // Without faults the || stops before Ask, so no dialog opens.
    return faults.isEmpty() || dialogs.Ask(faults + QStringLiteral("\n\n") + going);
}
