// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/StationsPanel.h"

#include "commands/StationBlock.h"
#include "design/StationOutline.h"
#include "forms/LayoutControls.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Lets the user edit a station design through a table, keeping the design itself in design_ and
// treating the cells as text written from it. A typed cell, an added station and a removed one are
// each tried on a changed copy, which offer passes to StationOutline::make. An accepted copy
// replaces design_, is written to the table and is then signalled; a refused one leaves design_
// alone, and the cells are rewritten from it. filling_ tells the panel's own writing from typing,
// so writes to the cells belong in fill.
constexpr int RowHeight = 20, HeaderHeight = 24, TableWidth = 330, Inset = 10;
// Left of x = 850, where the zoom window, at its place on the screen, begins
// to cover the main window, as the measurements area.
constexpr int TextRight = 840;
// The values number the table's columns and also index the texts in fill, so their order must
// match the header labels.
enum Column { AtColumn, HalfWidthColumn };

} // namespace

StationsPanel::StationsPanel(const QWidget& beside, QWidget* parent) : QFrame(parent)
{
    setObjectName("StationsPanel");
    setAccessibleName("Stations");
    const int tableHeight = HeaderHeight + MaxStations * RowHeight + 4;
    setGeometry(beside.x(), 0, beside.width(), tableHeight + 2 * Inset); // placed by the window
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setPalette(beside.palette());
    setAutoFillBackground(true);

    StationTable = addControl<QTableWidget>(this, "StationTable", "Stations");
    StationTable->setGeometry(Inset, Inset, TableWidth, tableHeight);
    StationTable->setColumnCount(2);
    StationTable->setHorizontalHeaderLabels({"From the tail", "Half-width"});
    StationTable->horizontalHeader()->setFixedHeight(HeaderHeight);
    StationTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StationTable->verticalHeader()->setDefaultSectionSize(RowHeight);
    StationTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StationTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    StationTable->setSelectionMode(QAbstractItemView::SingleSelection);
    StationTable->setAccessibleDescription("The half-width of the board at each station, from the tail to the nose");

    const int left = 2 * Inset + TableWidth;
    AddStationButton = addButton(this, "AddStationButton", {left, Inset, 130, 28}, "Add station",
                                 "A station after the one chosen, where the outline already runs");
    RemoveStationButton =
        addButton(this, "RemoveStationButton", {left, Inset + 36, 130, 28}, "Remove station", "The station chosen");
    StationsNote = addLabel(this, "StationsNote", {left, Inset + 76}, {});
    StationsNote->setWordWrap(false);
    StationRefusalLabel = addLabel(this, "StationRefusalLabel", {left, Inset + 120}, {});
    StationRefusalLabel->setAccessibleName("Why the change is refused");
    StationRefusalLabel->setWordWrap(true);
    StationRefusalLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With left at 2 * 10 + 330 = 350, the label is 840 - 350 - 20 = 470 wide and four rows, 80,
    // high; a wider reason wraps.
    StationRefusalLabel->setGeometry(left, Inset + 120, TextRight - left - 2 * Inset, 4 * RowHeight);
    showAsWarning(*StationRefusalLabel);

    // F2 edits the cell, as in every table, before the window's F2 renames.
    StationTable->installEventFilter(this);
    connect(StationTable, &QTableWidget::itemChanged, this, &StationsPanel::cellEdited);
    connect(AddStationButton, &QPushButton::clicked, this, &StationsPanel::addStation);
    connect(RemoveStationButton, &QPushButton::clicked, this, &StationsPanel::removeStation);
    hide();
}

bool StationsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride to the focused widget before it looks for a shortcut; accepting it
    // makes F2 arrive as an ordinary key press, which the table takes to start editing.
    if (watched == StationTable && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        event->accept();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void StationsPanel::showDesign(const StationDesign& design, Units units)
{
    design_ = design;
    units_ = units;
    // The record holds fewer stations where the ends take more of its bits.
    StationsNote->setText(QStringLiteral("Stations run from the tail (the left end) to the nose; the half-width\n"
                                         "is from the centre line to the rail. At most %1 stations.")
                              .arg(StationBlock::capacity(design)));
    StationsNote->adjustSize();
    StationRefusalLabel->clear();
    fill();
}

// The cells are written again rather than made anew: a change typed into
// one arrives here while the table still works on that cell.
void StationsPanel::fill()
{
    // setItem and setText make the table emit itemChanged, as typing does; without the flag
    // cellEdited would take these writes for edits and offer them back.
    filling_ = true;
    const int rows = int(design_.stations.size());
    // Rows past the end go with their cells, and added rows start without any, which is why item
    // can be null below.
    StationTable->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const Station& station = design_.stations[row];
        const QString texts[] = {FormatLength(station.at, units_), FormatWidth(station.halfWidth, units_)};
        for (int column : {AtColumn, HalfWidthColumn}) {
            QTableWidgetItem* cell = StationTable->item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                StationTable->setItem(row, column, cell);
            }
            cell->setText(texts[column]);
        }
    }
    filling_ = false;
}

void StationsPanel::cellEdited(QTableWidgetItem* cell)
{
    if (filling_)
        return;
    const int row = cell->row();
    if (row < 0 || row >= int(design_.stations.size()))
        return;
    const QString typed = cell->text().trimmed();
    const std::optional<double> value = ParseLength(typed, units_);
    if (!value) {
        const QString example =
            units_ == Units::Inches ? QStringLiteral("11 1/4 or 3' 2 1/2\"") : QStringLiteral("285.8 or 285.8 mm");
        // Rows count from 0, the message from 1. The typed text and the example go in by one call,
        // so a "%3" typed by the user is shown as typed and not replaced.
        refuse(QStringLiteral("Station %1: \"%2\" is not a length; type it as %3.").arg(row + 1).arg(typed, example));
        return;
    }
    StationDesign candidate = design_;
    Station& station = candidate.stations[row];
    (cell->column() == AtColumn ? station.at : station.halfWidth) = *value;
    offer(candidate, QStringLiteral("Station %1").arg(row + 1));
}

void StationsPanel::addStation()
{
    const int count = int(design_.stations.size());
    const int most = StationBlock::capacity(design_);
    if (count >= most) {
        refuse(QStringLiteral("A design with these ends holds at most %1 stations: remove one first.").arg(most));
        return;
    }
    const StationResult now = StationOutline::make(design_);
    if (!now) {
        refuse(now.refusal);
        return;
    }
    // With stations at 300 and 900 on a length of 2000, choosing the first gives (300 + 900) / 2 =
    // 600, inserted as row 1; choosing the last gives (900 + 2000) / 2 = 1450. With no stations,
    // after is -1, so the span runs from 0 to the length and the insertion is at the front.
    const int after = chosenRow();
    const double from = after < 0 ? 0 : design_.stations[after].at;
    const double to = after + 1 < count ? design_.stations[after + 1].at : design_.length;
    const double at = (from + to) / 2;
    StationDesign candidate = design_;
    candidate.stations.insert(candidate.stations.begin() + (after + 1),
                              Station{at, now.outline->curve().halfWidthAt(at)});
    if (offer(candidate, QStringLiteral("Add station")))
        StationTable->selectRow(after + 1);
}

void StationsPanel::removeStation()
{
    const int row = chosenRow();
    if (row < 0)
        return;
    StationDesign candidate = design_;
    candidate.stations.erase(candidate.stations.begin() + row);
    // The next station moves up into the row and is selected; when the last of four, row 3, is
    // removed, min(3, 2) selects row 2.
    if (offer(candidate, QStringLiteral("Remove station %1").arg(row + 1)))
        StationTable->selectRow(std::min(row, int(candidate.stations.size()) - 1));
}

int StationsPanel::chosenRow() const
{
    const int current = StationTable->currentRow();
    // currentRow is -1 when no cell is current. The fallback is the last row, which is itself -1
    // when there are no stations, so callers must allow for that.
    return current >= 0 && current < int(design_.stations.size()) ? current : int(design_.stations.size()) - 1;
}

bool StationsPanel::offer(const StationDesign& candidate, const QString& step)
{
    const StationResult made = StationOutline::make(candidate);
    if (!made) {
        refuse(made.refusal);
        return false;
    }
    // Shown before it is signalled, so design() already gives the new design to whoever handles
    // changed. This also clears an earlier refusal.
    showDesign(candidate, units_);
    emit changed(candidate, step);
    return true;
}

void StationsPanel::refuse(const QString& reason)
{
    StationRefusalLabel->setText(reason);
    fill(); // the cell typed into as it was
}
