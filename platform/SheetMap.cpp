// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SheetMap.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

SheetMap::SheetMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SheetMap"));
    setAccessibleName(QStringLiteral("How the sheets lie together"));
    auto* layout = new QVBoxLayout(this);
    assembly_ = new QLabel(this);
    assembly_->setObjectName(QStringLiteral("Assembly"));
    assembly_->setWordWrap(true);
    layout->addWidget(assembly_);
    // A long job scrolls across rather than widening the preview.
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    sheets_ = new QWidget(scroll_);
    grid_ = new QGridLayout(sheets_);
    grid_->setSpacing(2);
    grid_->setContentsMargins(0, 0, 0, 0);
    // The grid is already installed on sheets_ at this point, as QScrollArea needs the widget's
    // layout in place before setWidget; the scroll area then owns sheets_.
    scroll_->setWidget(sheets_);
    layout->addWidget(scroll_);
}

// Replaces whatever an earlier call showed. Rows may differ in length, and an empty map leaves the
// grid without boxes.
void SheetMap::setSheets(const QString& assembly, const QList<QStringList>& map)
{
    assembly_->setText(assembly);
    // takeAt hands over only the layout item, not its label, so both are deleted. Taking index 0
    // until it returns null empties the grid.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int row = 0; row < map.size(); ++row) {
        for (int column = 0; column < map[row].size(); ++column) {
            auto* sheet = new QLabel(map[row][column], sheets_);
            sheet->setObjectName(QStringLiteral("Sheet"));
            sheet->setAlignment(Qt::AlignCenter);
            sheet->setFrameStyle(QFrame::Box | QFrame::Plain);
            sheet->setMargin(4);
            // Creating the boxes row by row gives the row-major child order: with rows of three,
            // map[1][0] is the fourth box.
            grid_->addWidget(sheet, row, column);
        }
    }
    // Tall enough for every row without scrolling down, and room for a bar.
    const int rowsHeight = sheets_->sizeHint().height();
    // A content height of 62, for example, fixes the area at 86.
    scroll_->setFixedHeight(rowsHeight + 24);
}
