// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/StationFigures.h"
#include "design/Units.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "New from measurements...": a board's figures as a shaper gives them,
// typed in millimetres or feet and inches as "Inches" says. A field left
// empty takes what a board of these proportions has. OK builds the board;
// figures no board can have keep the dialog open with the reason, naming
// the figure.
class FiguresDialog : public QDialog {
    Q_OBJECT

public:
    FiguresDialog(Units units, QWidget* parent = nullptr);

    // The board built once the user chose OK and it was accepted.
    const std::optional<StationDesign>& design() const { return design_; }

    void accept() override;

private:
    // A row of the form: its caption and field, with the units' hint beside.
    QLineEdit* addField(const char* name, const QString& caption, const QString& hint);
    // The widths 12 in from the ends only for a board long enough to have
    // them; a tail's width only for a tail with corners; the wide point only
    // where the sides do not bow in.
    void enableFields();
    // The figures typed; none, with the reason shown, when one cannot be read.
    std::optional<BoardFigures> typedFigures();
    // ParseLength, or ParseOffset for a figure with a sign.
    using Reader = std::optional<double> (*)(const QString&, Units);
    bool readField(QLineEdit* field, const QString& figure, std::optional<double>& into, Reader read = ParseLength);
    void refuse(const QString& reason);

    Units units_;
    QLineEdit* LengthEdit;
    QLineEdit* WidthEdit;
    QCheckBox* WaistCheck; // the sides bow in: a waist between two widest places
    QLineEdit* WaistEdit;
    QLineEdit* NoseWidth12InEdit;
    QLineEdit* TailWidth12InEdit;
    QLineEdit* WidePointEdit;
    QComboBox* TailShapeBox; // first "As the board has", then the kinds
    QLineEdit* TailWidthEdit;
    QLabel* RefusalLabel;
    std::optional<StationDesign> design_;
};
