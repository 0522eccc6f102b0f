// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/ResizeDialog.h"

#include "forms/LayoutControls.h"

#include "design/Measurements.h"
#include "design/StationOutline.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Lets the user give a station design a new length, width or both. The constructor measures the
// outline the design makes and fills the two fields with those figures, keeping the texts it
// showed. On OK, accept has readField compare each field with its kept text, passes just the
// figures that changed to Resized, and stores the result for design(). A text that can't be read
// or a refused size shows its reason and leaves the dialog open.
ResizeDialog::ResizeDialog(const StationDesign& design, Units units, QWidget* parent)
    : QDialog(parent), design_(design), units_(units)
{
    setObjectName("ResizeDialog");
    setWindowTitle("Resize");
    const StationResult made = StationOutline::make(design);
    // Without an outline there is nothing to measure, so the fields then start from a default
    // Measurements.
    const Measurements measured = made ? Measure(made.outline->curve()) : Measurements{};
    // Shown as the measurements area shows them; a field left so is not
    // read back, so rounding to 1/16" never moves a figure the user kept.
    lengthShown_ = FormatLength(measured.length, units);
    widthShown_ = FormatWidth(measured.width, units);

    auto* page = new QVBoxLayout(this);
    auto* note =
        new QLabel("The stations move with the length and widen with the width; the ends keep their shapes.", this);
    note->setWordWrap(true);
    page->addWidget(note);
    auto* form = new QFormLayout;
    page->addLayout(form);
    const auto field = [&](const char* name, const QString& caption, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        edit->setAccessibleName(QString(caption).remove('&').remove(':'));
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        return edit;
    };
    NewLengthEdit = field("NewLengthEdit", "New &length:", lengthShown_);
    NewWidthEdit = field("NewWidthEdit", "New &width:", widthShown_);

    RefusalLabel = new QLabel(this);
    RefusalLabel->setObjectName("RefusalLabel");
    RefusalLabel->setAccessibleName("Why the size is refused");
    RefusalLabel->setWordWrap(true);
    showAsWarning(*RefusalLabel);
    page->addWidget(RefusalLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    page->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ResizeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ResizeDialog::reject);
}

void ResizeDialog::accept()
{
    // Forgets the result of an earlier OK, so a refusal below leaves design() empty.
    resized_.reset();
    std::optional<double> length, width;
    // The length is read first, and a mistake in it returns before the width is looked at, so one
    // message shows at a time.
    if (!readField(NewLengthEdit, "Length", length) || !readField(NewWidthEdit, "Width", width))
        return;
    // With neither figure changed, the dialog still closes as accepted but design() stays empty;
    // callers must check it, not just the result of exec().
    if (length || width) {
        const StationResult made = Resized(design_, length, width);
        if (!made) {
            RefusalLabel->setText(made.refusal);
            return;
        }
        resized_ = made.outline->design();
    }
    RefusalLabel->clear();
    QDialog::accept();
}

bool ResizeDialog::readField(QLineEdit* field, const QString& figure, std::optional<double>& into)
{
    into.reset();
    const QString typed = field->text().trimmed();
    // Compared as text, not as a number: the same size typed in another form counts as a change
    // and is parsed.
    if (typed.isEmpty() || typed == (field == NewLengthEdit ? lengthShown_ : widthShown_))
        return true;
    into = ParseLength(typed, units_);
    if (into)
        return true;
    const QString example = units_ == Units::Inches ? QStringLiteral("22 1/2 or 9' 6\"") : QStringLiteral("2896 mm");
    RefusalLabel->setText(QStringLiteral("%1: \"%2\" is not a length; type it as %3.").arg(figure, typed, example));
    field->setFocus();
    field->selectAll();
    return false;
}
