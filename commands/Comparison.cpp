// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/Comparison.h"

#include "design/DesignCurve.h"
#include "design/Measurements.h"

#include <QStringList>
#include <cmath>

namespace {

// Words the differences between two designs as one line of signed lengths. Both sets of slider
// positions are clamped to their ranges, built into a curve and measured the same way, then the
// pairs of measurements are subtracted and formatted.
Measurements measured(const Sliders& sliders)
{
    return Measure(DesignCurve(ClampedToRanges(sliders)));
}

// "+12.5 mm", "−1/4\"", "±0.0 mm": the sign of what is written.
QString signedDifference(double mm, Units units)
{
    const QString size = FormatWidth(std::abs(mm), units);
    // Compares the written texts, not the numbers: -0.04 mm, written to a tenth, reads the same as
    // 0 and so gets ± instead of a minus sign.
    if (size == FormatWidth(0, units))
        return QStringLiteral("±") + size;
    return (mm < 0 ? QStringLiteral("−") : QStringLiteral("+")) + size;
}

} // namespace

QString Comparison::differences(const Sliders& shown, Units units) const
{
    // The design shown is a and the stored one b, so a plus means the design shown is the larger.
    const Measurements a = measured(shown), b = measured(sliders);
    const auto difference = [units](double mm) { return signedDifference(mm, units); };
    const QStringList parts{
        QStringLiteral("length %1").arg(difference(a.length - b.length)),
        QStringLiteral("width %1").arg(difference(a.width - b.width)),
        QStringLiteral("widest place %1").arg(difference(a.widestFromMiddle() - b.widestFromMiddle())),
        QStringLiteral("12\" in from the nose %1").arg(difference(a.noseWidth12In() - b.noseWidth12In())),
        QStringLiteral("from the tail %1").arg(difference(a.tailWidth12In() - b.tailWidth12In())),
    };
    return QStringLiteral("Against \"%1\" (grey outline): %2").arg(name, parts.join(QStringLiteral(", ")));
}
