// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/TrueFigures.h"

#include <QFrame>
#include <array>

class QLabel;
class QLineEdit;

// "MeasurementsArea", below Panel1 and out of the zoom window's way: the
// true figures of the outline last drawn in read-only fields, what is wrong
// with an outline that is no board, where the board is widest while its ends
// differ, and why designs cannot be stored while they cannot.
class MeasurementsArea : public QFrame {
    Q_OBJECT

public:
    // At `topLeft` in `parent`, coloured as `colours`, its fields empty.
    MeasurementsArea(QPoint topLeft, const QPalette& colours, QWidget* parent);

    // TrueLength, TrueWidth, TrueWidth12In, TrueCornerWidth, TrueWaist, in
    // the order of FigureTexts: the window's tab order runs through them.
    const std::array<QLineEdit*, FigureCount>& fields() const { return fields_; }

    // The figures, the warning and the wide point, in `units`.
    void showFigures(const TrueFigures& figures, Units units);
    // The line on how the catalogue stands, below the others; the area grows
    // by it while it shows and gives the room back when it is empty.
    void showStanding(const QString& line);
    // The scale the drawing is at where it is not the slider outline's, in
    // a line of its own above the standing line while there is one.
    void showScale(const QString& line);

private:
    // The scale and standing lines below the others, the area as high as
    // what shows.
    void stackLines();

    std::array<QLineEdit*, FigureCount> fields_;
    QLabel* OutlineWarningLabel; // empty for a board
    QLabel* WidePointLabel;      // where the board is widest, while its ends differ
    QLabel* StandingLabel;       // why designs cannot be stored, while they cannot
    QLabel* ScaleLabel;          // the drawing's scale, while it is a station outline's
    int linesTop_ = 0;           // where the lines that come and go begin
};
