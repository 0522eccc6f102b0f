// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/FiguresDialog.h"

#include "forms/LayoutControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The tail shapes offered after "As the board has", in this order.
constexpr TailKind TailKinds[] = {TailKind::Round, TailKind::Pin, TailKind::Square, TailKind::Squash,
                                  TailKind::Swallow};
// Parallel to TailKinds: a name and its kind share an index, so both arrays must change together
// and in the same order. The combo box is filled from this one and read back through the other.
const char* const TailKindNames[] = {"Round", "Pin", "Square", "Squash", "Swallow"};

constexpr int FieldWidth = 120;

} // namespace

// Builds the rows, then the refusal label and buttons, and connects the signals last, once the
// fields that enableFields touches all exist. The widgets get this dialog as their parent, which
// deletes them.
FiguresDialog::FiguresDialog(Units units, QWidget* parent) : QDialog(parent), units_(units)
{
    setObjectName("FiguresDialog");
    setWindowTitle("New from measurements");
    auto* form = new QFormLayout;
    auto* page = new QVBoxLayout(this);
    auto* note = new QLabel("Leave a figure empty for what a board of these proportions has.", this);
    note->setWordWrap(true);
    page->addWidget(note);
    page->addLayout(form);

    const bool inches = units == Units::Inches;
    const QString lengthHint = inches ? QStringLiteral("feet and inches, such as 6' 2 1/2\"") : QStringLiteral("mm");
    const QString widthHint = inches ? QStringLiteral("inches, such as 19 1/2") : QStringLiteral("mm");
    // Adds one row and returns its edit. The caption is a plain QWidget because the waist row
    // passes a check box where the others pass a label.
    const auto row = [&](QWidget* caption, const char* name, const QString& hint) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setFixedWidth(FieldWidth);
        auto* line = new QHBoxLayout;
        line->addWidget(field);
        auto* hintLabel = new QLabel(hint, this);
        line->addWidget(hintLabel);
        line->addStretch();
        form->addRow(caption, line);
        // A check box has no buddy: its shortcut toggles it, while a label's shortcut moves the
        // focus to the field.
        if (auto* label = qobject_cast<QLabel*>(caption))
            label->setBuddy(field);
        // A label's or a check box's caption, without its shortcut mark.
        field->setAccessibleName(caption->property("text").toString().remove('&').remove(':'));
        field->setAccessibleDescription(hint);
        return field;
    };
    const auto caption = [this](const QString& text) { return new QLabel(text, this); };

    LengthEdit = row(caption("&Length:"), "LengthEdit", lengthHint);
    WidthEdit = row(caption("&Width:"), "WidthEdit", widthHint + QStringLiteral(", at the widest"));
    WaistCheck = new QCheckBox("Sides bow in, w&aist:", this);
    WaistCheck->setObjectName("WaistCheck");
    WaistEdit = row(WaistCheck, "WaistEdit", widthHint + QStringLiteral(", narrowest between two widest places"));
    NoseWidth12InEdit = row(caption("&Nose width at 12 in:"), "NoseWidth12InEdit", widthHint);
    TailWidth12InEdit = row(caption("Tail width at 1&2 in:"), "TailWidth12InEdit", widthHint);
    WidePointEdit = row(caption("Wide &point:"), "WidePointEdit",
                        (inches ? QStringLiteral("inches") : QStringLiteral("mm")) +
                            QStringLiteral(" from the middle, + towards the nose"));
    TailShapeBox = new QComboBox(this);
    TailShapeBox->setObjectName("TailShapeBox");
    TailShapeBox->setAccessibleName("Tail shape");
    // The entry at index 0 stands for no choice, which shifts the kinds by one: entry 1 is Round,
    // TailKinds[0], and entry 5 is Swallow, TailKinds[4].
    TailShapeBox->addItem("As the board has");
    for (const char* name : TailKindNames)
        TailShapeBox->addItem(name);
    auto* shapeCaption = caption("Tail &shape:");
    shapeCaption->setBuddy(TailShapeBox);
    form->addRow(shapeCaption, TailShapeBox);
    TailWidthEdit = row(caption("&Tail width:"), "TailWidthEdit", widthHint + QStringLiteral(", across its corners"));

    RefusalLabel = new QLabel(this);
    RefusalLabel->setObjectName("RefusalLabel");
    RefusalLabel->setAccessibleName("Why the board is refused");
    RefusalLabel->setWordWrap(true);
    showAsWarning(*RefusalLabel);
    page->addWidget(RefusalLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    page->addWidget(buttons);
    // OK arrives at the overridden accept, which closes the dialog only after the board has been
    // built.
    connect(buttons, &QDialogButtonBox::accepted, this, &FiguresDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FiguresDialog::reject);

    connect(LengthEdit, &QLineEdit::textChanged, this, &FiguresDialog::enableFields);
    connect(WaistCheck, &QCheckBox::toggled, this, &FiguresDialog::enableFields);
    connect(TailShapeBox, &QComboBox::currentIndexChanged, this, &FiguresDialog::enableFields);
    // Sets the starting state, since no signal has reached enableFields yet: the waist is off, as
    // its box starts unticked, and the wide point is on.
    enableFields();
}

// Runs at every change of the length text, the waist box or the tail shape, and works out all the
// dependent fields afresh. A field switched off keeps its text, so the text counts again when the
// field is switched back on; until then readField passes over it.
void FiguresDialog::enableFields()
{
    const std::optional<double> length = ParseLength(LengthEdit->text(), units_);
    // A length that is empty or can't be read yet leaves both fields enabled, so they don't go
    // grey while the user is still typing. A length exactly at the limit keeps them too.
    const bool with12In = !length || *length >= ShortestWith12InWidthsMm;
    NoseWidth12InEdit->setEnabled(with12In);
    TailWidth12InEdit->setEnabled(with12In);
    WaistEdit->setEnabled(WaistCheck->isChecked());
    WidePointEdit->setEnabled(!WaistCheck->isChecked());
    const int shape = TailShapeBox->currentIndex();
    // Index 0 must be tested first, as shape - 1 would then be -1. With no shape chosen the width
    // stays open, because the tail may yet turn out to have corners.
    TailWidthEdit->setEnabled(shape == 0 || HasCorners(TailKinds[shape - 1]));
}

// Two kinds of refusal keep the dialog open: a text that can't be read, reported by typedFigures,
// and figures that make no board, reported by FromFigures. QDialog::accept is reached only past
// both.
void FiguresDialog::accept()
{
    // Dropped first, so that an attempt that is refused leaves design() empty.
    design_.reset();
    const std::optional<BoardFigures> figures = typedFigures();
    if (!figures)
        return;
    const StationResult made = FromFigures(*figures);
    if (!made) {
        refuse(made.refusal);
        return;
    }
    design_ = made.outline->design();
    RefusalLabel->clear();
    QDialog::accept();
}

// Reads the form into BoardFigures. Figures left out stay without a value, for FromFigures to
// fill; the length is the one that must be typed, so it is checked before the rest.
std::optional<BoardFigures> FiguresDialog::typedFigures()
{
    if (LengthEdit->text().trimmed().isEmpty()) {
        refuse("The length is needed.");
        LengthEdit->setFocus();
        return std::nullopt;
    }
    BoardFigures figures;
    // BoardFigures holds its length as a plain number, while readField reports through an
    // optional, hence the detour through this local.
    std::optional<double> length;
    // The && chain stops at the first field that can't be read, so the message and the focus
    // belong to the topmost mistake and no later field overwrites them.
    const bool read = readField(LengthEdit, "Length", length) && readField(WidthEdit, "Width", figures.width) &&
                      readField(WaistEdit, "Waist", figures.waist) &&
                      readField(NoseWidth12InEdit, "Nose width at 12 in", figures.noseWidth12In) &&
                      readField(TailWidth12InEdit, "Tail width at 12 in", figures.tailWidth12In) &&
                      readField(WidePointEdit, "Wide point", figures.widePoint, ParseOffset) &&
                      readField(TailWidthEdit, "Tail width", figures.tailWidth);
    if (!read)
        return std::nullopt;
    // Holds a value here: the length field is never disabled and was found not empty above, so
    // readField either filled it or returned false.
    figures.length = *length;
    // Index 0 leaves tailKind as BoardFigures starts it; index 4, for example, gives TailKinds[3],
    // Squash.
    if (const int shape = TailShapeBox->currentIndex(); shape > 0)
        figures.tailKind = TailKinds[shape - 1];
    return figures;
}

// A field that is disabled or empty is left out.
bool FiguresDialog::readField(QLineEdit* field, const QString& figure, std::optional<double>& into, Reader read)
{
    // Cleared up front, so true with `into` empty means the figure was left out, and true with a
    // value means it was read.
    into.reset();
    // Disabled counts as empty even when text remains: a waist typed before its box was unticked
    // is ignored, and can't cause a refusal either.
    if (!field->isEnabled() || field->text().trimmed().isEmpty())
        return true;
    // Read in the dialog's units by the parser passed in: ParseOffset for the wide point, which
    // may lie to either side of the middle, and ParseLength for the others.
    into = read(field->text(), units_);
    if (into)
        return true;
    const QString example = units_ == Units::Inches ? QStringLiteral("19 1/2, 19.5\" or 6' 2 1/2\"")
                                                    : QStringLiteral("495, 495.3 or 1880 mm");
    refuse(QStringLiteral("%1: \"%2\" is not a length; type it as %3.").arg(figure, field->text().trimmed(), example));
    // With the text focused and selected, the next key typed replaces the figure that was refused.
    field->setFocus();
    field->selectAll();
    return false;
}

// Shared by both kinds of refusal. The text stays up while the user edits, until another refusal
// replaces it or accept succeeds and clears it.
void FiguresDialog::refuse(const QString& reason)
{
    RefusalLabel->setText(reason);
}
