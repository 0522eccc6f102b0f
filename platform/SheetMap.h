// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QScrollArea;

// How the sheets of a print lie together, shown above the print preview's
// pages: a line that says it, then a box for each sheet where it lies, rows
// top to bottom and pages left to right. A test finds the boxes as QLabel
// children named "Sheet" (row-major, top row first).
class SheetMap : public QWidget {
public:
    explicit SheetMap(QWidget* parent = nullptr);

    void setSheets(const QString& assembly, const QList<QStringList>& map);

private:
    QLabel* assembly_;
    QScrollArea* scroll_;
    QWidget* sheets_;
    QGridLayout* grid_;
};
