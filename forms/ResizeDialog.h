// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/StationDesign.h"
#include "design/Units.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

// "Resize...": a station design at a new length, a new width or both,
// typed in millimetres or feet and inches as "Inches" says. The fields
// start at the design's true length and width; one left as it is, or
// emptied, keeps that figure. A size no board can have keeps the dialog
// open with the reason.
class ResizeDialog : public QDialog {
    Q_OBJECT

public:
    // `design` must make an outline (StationOutline::make).
    ResizeDialog(const StationDesign& design, Units units, QWidget* parent = nullptr);

    // The design resized, once the user chose OK with a figure changed and
    // it was accepted.
    const std::optional<StationDesign>& design() const { return resized_; }

    void accept() override;

private:
    // The figure typed in `field`, or none where it is as it was or empty;
    // false, with the reason shown, where it cannot be read.
    bool readField(QLineEdit* field, const QString& figure, std::optional<double>& into);

    StationDesign design_;
    Units units_;
    QLineEdit* NewLengthEdit;
    QLineEdit* NewWidthEdit;
    QString lengthShown_, widthShown_; // as the fields started
    QLabel* RefusalLabel;
    std::optional<StationDesign> resized_;
};
