// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLabel>

// "CompareLabel", below Panel1 while a second design is drawn behind the
// one shown: how the two differ, one line.
class ComparisonLine : public QLabel {
    Q_OBJECT

public:
    // Hidden, as wide as `beside`.
    ComparisonLine(const QWidget& beside, QWidget* parent);

    void showDifferences(const QString& differences) { setText(differences); }
};
