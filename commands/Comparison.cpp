// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/Comparison.h"

#include "design/BoardCurve.h"
#include "design/Measurements.h"

#include <QStringList>

namespace {

Measurements measured(const Sliders& sliders)
{
    return Measure(BoardCurve(ComputeOutline(ClampedToRanges(sliders))));
}

QString signedMm(double mm)
{
    const QString number = QString::number(std::abs(mm), 'f', 1);
    if (number == QStringLiteral("0.0"))
        return QStringLiteral("±0.0 mm");
    return (mm < 0 ? QStringLiteral("−") : QStringLiteral("+")) + number + QStringLiteral(" mm");
}

} // namespace

QString Comparison::differences(const Sliders& shown) const
{
    const Measurements a = measured(shown), b = measured(sliders);
    const QStringList parts{
        QStringLiteral("length %1").arg(signedMm(a.length - b.length)),
        QStringLiteral("width %1").arg(signedMm(a.width - b.width)),
        QStringLiteral("widest place %1").arg(signedMm(a.widestFromMiddle() - b.widestFromMiddle())),
        QStringLiteral("12\" in from the left end %1").arg(signedMm(a.leftWidth12In - b.leftWidth12In)),
        QStringLiteral("from the right end %1").arg(signedMm(a.rightWidth12In - b.rightWidth12In)),
    };
    return QStringLiteral("Against \"%1\" (grey outline): %2").arg(name, parts.join(QStringLiteral(", ")));
}
