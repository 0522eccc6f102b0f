// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/ComparisonLine.h"

ComparisonLine::ComparisonLine(const QWidget& beside, QWidget* parent) : QLabel(parent)
{
    setObjectName("CompareLabel");
    setGeometry(beside.x(), 0, beside.width(), 20); // placed by the window, below what shows above it
    hide();
}
