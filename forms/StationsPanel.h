// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/StationDesign.h"
#include "design/Units.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// "StationsPanel", below Panel1 while a station design is shown: its
// stations in a table (how far from the tail, the half-width there), in
// millimetres or feet and inches as "Inches" says, typed as the figures
// dialog takes them. Rows are added and removed up to the most a design
// holds. Every change is checked as StationOutline::make checks a design:
// a refusal is told on the panel and the cell put back; an accepted one is
// signalled for the window to show as one step.
class StationsPanel : public QFrame {
    Q_OBJECT

public:
    // Hidden, as wide as `beside` and coloured as it, with no stations.
    StationsPanel(const QWidget& beside, QWidget* parent);

    // The stations of `design`, in `units`; the refusal last told cleared.
    void showDesign(const StationDesign& design, Units units);
    const StationDesign& design() const { return design_; }

signals:
    // A change accepted: the design it makes, and the step's name ("Station
    // 3", "Add station", "Remove station 3").
    void changed(const StationDesign& design, const QString& step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cellEdited(QTableWidgetItem* cell);
    // A station midway between the chosen one and the next (or the nose),
    // as wide as the outline is there, so that the outline barely moves.
    void addStation();
    // The chosen station, or the last.
    void removeStation();
    // `candidate` signalled and shown, or its refusal told.
    bool offer(const StationDesign& candidate, const QString& step);
    void refuse(const QString& reason);
    void fill();
    // The row chosen in the table, or the last.
    int chosenRow() const;

    QTableWidget* StationTable;
    QPushButton* AddStationButton;
    QPushButton* RemoveStationButton;
    QLabel* StationsNote;
    QLabel* StationRefusalLabel;
    StationDesign design_;
    Units units_ = Units::Millimetres;
    bool filling_ = false; // cells written by the panel, not typed
};
