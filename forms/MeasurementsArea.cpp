// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/MeasurementsArea.h"

#include "forms/LayoutControls.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

// Left of x = 850, where the zoom window, at its place on the screen, begins
// to cover the main window.
constexpr int AreaWidth = 840, Inset = 8, RowHeight = 26, LineHeight = 22;

} // namespace

MeasurementsArea::MeasurementsArea(QPoint topLeft, const QPalette& colours, QWidget* parent) : QFrame(parent)
{
    setObjectName("MeasurementsArea");
    setAccessibleName("Measurements");
    setGeometry(topLeft.x(), topLeft.y(), AreaWidth, 0);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setPalette(colours);
    setAutoFillBackground(true);
    const char* const names[] = {"TrueLength", "TrueWidth", "TrueWidth12In", "TrueCornerWidth", "TrueWaist"};
    const std::array<FigureText, FigureCount> texts = FigureTexts({}, Units::Millimetres);
    const std::array<FigureText, FigureCount> longest[] = {FigureTexts(LongestFigures(), Units::Millimetres),
                                                           FigureTexts(LongestFigures(), Units::Inches)};
    // Each caption and its field, as wide as the longest figure it can show
    // in either units, in a row; one that would reach past the area's right
    // edge begins the next row.
    int left = Inset, top = 6;
    for (int i = 0; i < FigureCount; ++i) {
        QLabel* caption = addLabel(this, "", {}, texts[i].caption + ':');
        caption->setObjectName(QStringLiteral("%1Label").arg(names[i]));
        QLineEdit* edit = addEdit(this, names[i], {}, {}, {});
        edit->setReadOnly(true);
        caption->setBuddy(edit);
        fields_[i] = edit;
        const int fieldWidth =
            std::max(widthToShow(*edit, longest[0][i].value), widthToShow(*edit, longest[1][i].value));
        const int width = caption->width() + 6 + fieldWidth;
        if (left > Inset && left + width > AreaWidth - Inset) {
            left = Inset;
            top += RowHeight;
        }
        caption->move(left, top + 3);
        edit->setGeometry(left + caption->width() + 6, top, fieldWidth, 21);
        left += width + 16;
    }
    top += RowHeight;
    OutlineWarningLabel = addLabel(this, "OutlineWarningLabel", {Inset, top}, {});
    OutlineWarningLabel->setAccessibleName("Outline warning");
    OutlineWarningLabel->setFixedWidth(AreaWidth - 2 * Inset);
    showAsWarning(*OutlineWarningLabel);
    WidePointLabel = addLabel(this, "WidePointLabel", {Inset, top + LineHeight}, {});
    WidePointLabel->setAccessibleName("Wide point");
    WidePointLabel->setFixedWidth(AreaWidth - 2 * Inset);
    // Why designs cannot be stored, and what to do: a row of its own below
    // the others, that the area grows by while it shows.
    const int areaHeight = top + 2 * LineHeight;
    StandingLabel = addLabel(this, "StandingLabel", {Inset, areaHeight}, {});
    StandingLabel->setAccessibleName("Catalogue");
    StandingLabel->setFixedWidth(AreaWidth - 2 * Inset);
    StandingLabel->setWordWrap(true);
    showAsWarning(*StandingLabel);
    StandingLabel->hide();
    ScaleLabel = addLabel(this, "ScaleLabel", {Inset, areaHeight}, {});
    ScaleLabel->setAccessibleName("Drawing scale");
    ScaleLabel->setFixedWidth(AreaWidth - 2 * Inset);
    ScaleLabel->hide();
    linesTop_ = areaHeight;
    resize(AreaWidth, areaHeight);
}

void MeasurementsArea::showFigures(const TrueFigures& figures, Units units)
{
    const std::array<FigureText, FigureCount> texts = FigureTexts(figures.measured, units);
    for (int i = 0; i < FigureCount; ++i) {
        QLineEdit* edit = fields_[i];
        edit->setText(texts[i].value);
        edit->setCursorPosition(0);
        edit->setAccessibleName(texts[i].caption);
        edit->setAccessibleDescription(texts[i].description);
        // A figure the board has none of (a short board's widths at 12 in)
        // leaves its field empty.
        edit->setToolTip(texts[i].value.isEmpty() ? texts[i].description
                                                  : texts[i].description + QStringLiteral(": ") + texts[i].value);
    }
    OutlineWarningLabel->setText(FaultText(figures.check, units));
    OutlineWarningLabel->setToolTip(OutlineWarningLabel->text());
    WidePointLabel->setText(WidePointText(figures.measured, units));
}

void MeasurementsArea::showStanding(const QString& line)
{
    StandingLabel->setText(line);
    StandingLabel->setVisible(!line.isEmpty());
    const int lineHeight = line.isEmpty() ? 0 : StandingLabel->heightForWidth(StandingLabel->width());
    StandingLabel->setFixedHeight(lineHeight);
    stackLines();
}

void MeasurementsArea::showScale(const QString& line)
{
    ScaleLabel->setText(line);
    ScaleLabel->setVisible(!line.isEmpty());
    stackLines();
}

void MeasurementsArea::stackLines()
{
    int top = linesTop_;
    if (!ScaleLabel->text().isEmpty()) {
        ScaleLabel->move(Inset, top);
        top += LineHeight;
    }
    StandingLabel->move(Inset, top);
    const bool standing = !StandingLabel->text().isEmpty();
    resize(width(), top + (standing ? StandingLabel->height() + 4 : 0));
}
